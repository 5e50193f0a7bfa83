#include "ContentItems.h"
#include "ContentSelector.h"
#include "ImageContainer.h"
#include "ImageTranImageContainer.h"
#include "ImageTrans.h"
#include "ImageTrim.h"
#include "PhotoRig.h"
#include "QXTextBlock.h"
#include "SelectPanel.h"
#include "ViewRenderer.h"

#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

// The three photo screens' views with content in them load without a QML
// warning and draw it: the crop frame where its controller puts it, every
// row of the selector, the tapped block's focus frame. With
// KOUTOU_VIEW_SHOTS set to a folder, each rendering is saved there.
class TestPhotoViews : public QObject
{
    Q_OBJECT

    QXConstants m_constants;
    QXClientConf m_conf;
    QQmlEngine m_engine;
    QList<QQmlError> m_warnings;

    QImage render(const QString &view, QObject *controller, const QString &shot)
    {
        return renderView(m_engine, view, controller, QSize(1200, 1800),
                          ViewSettle::AnimationsEnded, shot);
    }

private slots:
    void initTestCase()
    {
        // One unit a pixel, 1800 units high.
        m_conf.setQXScele(1.0);
        m_conf.setQXScreenHeight(1800);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        connect(&m_engine, &QQmlEngine::warnings, this,
                [this](const QList<QQmlError> &w) { m_warnings += w; });
    }

    void cleanup()
    {
        if (!m_warnings.isEmpty()) {
            const QString first = m_warnings.constFirst().toString();
            m_warnings.clear();
            QFAIL(qPrintable(first));
        }
    }

    void cropFrameOverThePhoto()
    {
        ImageTrim trim(nullptr, &m_conf);
        trim._editImage(PhotoRig::imageInfo(PhotoRig::jpeg(400, 300), "WORD", false, 0));
        trim.selectPanel()->updateRect(QPointF(300, 200), QSizeF(500, 400));
        const QImage image =
            render(QStringLiteral("qrc:/Koutou/photo/ImageTrimView.qml"), &trim, "trim");
        QVERIFY(!image.isNull());
        // Inside the frame the photo is clear (its light half), outside dimmed.
        QVERIFY(qGray(image.pixel(700, 400)) > 200);
        QVERIFY(qGray(image.pixel(1000, 100)) < 150);
        // The action panel below the image area (from y 1138).
        QCOMPARE(QColor(image.pixel(20, 1200)), QColor(Qt::white));
    }

    void everyRowOfTheSelector()
    {
        ContentSelector selector(nullptr, &m_conf);
        QVariantList photos{PhotoRig::jpeg(), PhotoRig::jpeg()};
        const QJsonObject content{
            {"contentItems",
             QJsonArray{QJsonArray{QJsonArray{"Tom", "Hi, Amy!"}, QJsonArray{"Amy", "Hello, Tom."}},
                        QJsonArray{QJsonArray{"Tom", "How are you?"}}}},
            {"imagesURLs", QJsonArray{}}};
        selector.updateContent({{"Content", QVariant::fromValue(content)},
                                {"CameraMode", "DIALOG"},
                                {"ImageItems", photos}});
        selector.items()->setRowChecked(2, false);
        const QImage image = render(QStringLiteral("qrc:/Koutou/photo/ContentSelectorView.qml"),
                                    &selector, "selector");
        QVERIFY(!image.isNull());
        QCOMPARE(selector.items()->rowCount(), 5);
    }

    void tappedBlockIsFramed()
    {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        m_conf.setQXLogicServerUrl(server.baseUrl().toString());
        ImageTrans screen(nullptr, &m_conf);
        ImageTrans *trans = &screen;
        server.setReply(PhotoRig::TransPath, PhotoRig::Reply::json(R"({"retCode":0,"tboxList":[
                                {"bbox_2d":[100,100,300,150],"text_content":"Hello","CN":"你好"},
                                {"bbox_2d":[100,200,300,250],"text_content":"Bye","CN":"再见"}]})"));
        trans->transImage({{"ImageData", PhotoRig::jpeg(1200, 1138)}, {"CameraMode", "TRANSLATE"}});
        QVERIFY(QTest::qWaitFor([trans] { return !trans->isWaiting(); }, 10000));
        trans->imageContainer()->block(1)->press();
        const QImage image =
            render(QStringLiteral("qrc:/Koutou/photo/ImageTransView.qml"), trans, "translate");
        QVERIFY(!image.isNull());
        // The focus frame of the second block, orange; the first one's is not.
        const QColor focus(image.pixel(100 + 50, 200 - 4));
        QVERIFY2(focus.red() > 200 && focus.blue() < 100, qPrintable(focus.name()));
        const QColor plain(image.pixel(100 + 50, 100 - 3));
        QVERIFY2(plain.red() < 100, qPrintable(plain.name()));
    }
};

QTEST_MAIN(TestPhotoViews)
#include "tst_photoviews.moc"
