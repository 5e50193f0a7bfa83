#include "ActionPanel.h"
#include "ContentItems.h"
#include "ContentSelector.h"
#include "ServerRig.h"
#include "ImageButtonList.h"
#include "ImageTranImageContainer.h"
#include "ImageTrans.h"
#include "ImageTrim.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXSceneModel.h"
#include "QXTextBlock.h"
#include "ReadAfterScene.h"
#include "SelectPanel.h"
#include "TextPageRenderer.h"
#include "TransInfoPanel.h"

#include <QTest>

// Photos of a printed page through the app and the real koutou-server: a
// page becomes parsed sentences, the learner picks some, the server stores
// the scene and its practice starts; in translate mode the page's text
// blocks get frames and a tapped one shows its Chinese.
class TestPhotoE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerRig> m_rig;

    // A page of a textbook as a camera would deliver it.
    static QByteArray page()
    {
        koutou::testing::TextPageRenderer renderer(1000, 420);
        renderer.addLines({"Tom gets up at seven every morning. He has",
                           "bread and milk for breakfast. Then he goes",
                           "to school by bike. His school is not far", "from his home."},
                          60, 60);
        const std::vector<std::uint8_t> jpeg = renderer.jpeg(90);
        return QByteArray(reinterpret_cast<const char *>(jpeg.data()), qsizetype(jpeg.size()));
    }

private slots:
    void init()
    {
        m_rig = std::make_unique<ServerRig>();
        QVERIFY(m_rig->start());
        m_rig->router->start();
    }

    void cleanup() { m_rig.reset(); }

    void pageToPractice()
    {
        auto *readAfter =
            qobject_cast<ReadAfterScene *>(m_rig->router->getSceneNodeByName("ReadAfterScene"));
        m_rig->silence(readAfter->avatar()->player());
        m_rig->silence(readAfter->robot()->player());
        m_rig->silence(readAfter->actionPanel()->echoPlayer());

        m_rig->host.raise("QXGetImageDone", {{"ImageData", page()},
                                             {"CameraMode", "SENTENCE"},
                                             {"isMultiSelectMode", false},
                                             {"ImageNum", 0}});
        auto *trim = qobject_cast<ImageTrim *>(m_rig->router->currentScreen());
        QVERIFY(trim);
        // The frame over the whole photo, then confirmed.
        trim->selectPanel()->updateRect(QPointF(0, 0), QSizeF(1200, trim->areaHeight()));
        trim->pressConfirm();
        QVERIFY(trim->isWaiting());
        QVERIFY(m_rig->settle(
            [this] { return m_rig->router->currentDisplayName() == "ContentSelector"; }));

        auto *selector = qobject_cast<ContentSelector *>(m_rig->router->currentScreen());
        QVERIFY(selector);
        const QStringList expected{
            "#全部", "Tom gets up at seven every morning.", "He has bread and milk for breakfast.",
            "Then he goes to school by bike.", "His school is not far from his home."};
        QCOMPARE(selector->items()->shownOrder(), expected);
        QVERIFY(selector->imageButtons()->isShown(0));
        QCOMPARE(selector->imageUrls().size(), 1);

        // The learner leaves out the second sentence and confirms.
        selector->items()->setRowChecked(2, false);
        selector->pressConfirm();
        QVERIFY(m_rig->settle([&] {
            return m_rig->router->currentDisplayName() == "ReadAfterScene" &&
                   readAfter->sentenceCount() == 3;
        }));
        QCOMPARE(readAfter->sceneType(), QStringLiteral("SENTENCE"));
        QCOMPARE(readAfter->model()->itemAt(0)->englishText, expected.at(1));
        QCOMPARE(readAfter->model()->itemAt(1)->englishText, expected.at(3));
        QCOMPARE(readAfter->backNodeName(), QStringLiteral("QxHome"));

        // The stored scene is the learner's own, with the photo.
        const QJsonArray own =
            m_rig
                ->call("/logic/content/getRecommendScene",
                       {{"userId", "13800138000"}, {"type", "user"}, {"start", 0}, {"count", 10}})
                .value("SceneInfoItems")
                .toArray();
        QVERIFY(!own.isEmpty());
    }

    void pageTranslated()
    {
        m_rig->host.raise("QXGetImageDone", {{"ImageData", page()}, {"CameraMode", "TRANSLATE"}});
        auto *trans = qobject_cast<ImageTrans *>(m_rig->router->currentScreen());
        QVERIFY(trans);
        m_rig->silence(trans->display()->transInfo()->robot()->player());
        QVERIFY(trans->isWaiting());
        QVERIFY(m_rig->settle([trans] { return !trans->isWaiting(); }));
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("ImageTrans"));
        const int blocks = trans->imageContainer()->blocks()->rowCount();
        QVERIFY(blocks >= 1);

        // The first block lies where the text was drawn: from x 60 of 1000
        // pixels, from y 60 of 420, in units of 1200 x A.
        QXTextBlock *first = trans->imageContainer()->block(0);
        const double sx = 1200.0 / 1000;
        const double sy = trans->areaHeight() / 420;
        QVERIFY(first->position().x() >= 50 * sx && first->position().x() <= 75 * sx);
        QVERIFY(first->position().y() >= 50 * sy && first->position().y() <= 80 * sy);
        QVERIFY(first->size().width() > 600 * sx);

        first->press();
        TransInfoPanel *info = trans->display()->transInfo();
        QVERIFY(trans->display()->isTransInfoVisible());
        QVERIFY(info->englishText().startsWith("Tom gets up"));
        QVERIFY(m_rig->settle([info] { return info->chineseText() != "翻译中..."; }, 60000));
        static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        QVERIFY2(info->chineseText().contains(chinese), qPrintable(info->chineseText()));

        // And the robot reads the English out.
        info->pressPlay();
        QVERIFY(m_rig->settle([info] { return !info->isSpeechWaiting(); }));
    }
};

QTEST_MAIN(TestPhotoE2e)
#include "tst_photo_e2e.moc"
