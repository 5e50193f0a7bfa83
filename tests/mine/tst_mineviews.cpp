#include "DeleteUserPopupPanel.h"
#include "Mine.h"
#include "QXClientConf.h"
#include "UserNamePopuppanel.h"
#include "ViewRenderer.h"

#include <QImage>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

// The personal tab's view draws its popups over the screen when they are
// open, and nothing over it otherwise. With KOUTOU_VIEW_SHOTS set to a
// folder, each rendering is also saved there as a PNG to look at.
class TestMineViews : public QObject
{
    Q_OBJECT

    QXClientConf m_conf;
    QQmlEngine m_engine;

    static constexpr int Width = 1200;
    static constexpr int Height = 1800;

    static bool isBrand(QRgb c) { return qRed(c) < 20 && qGreen(c) > 160 && qBlue(c) > 100; }
    static bool isDimmedBrand(QRgb c)
    {
        return qRed(c) < 20 && qGreen(c) > 40 && qGreen(c) < 110 && qBlue(c) < 80;
    }
    static bool isWhite(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_conf.setQXLogicServerUrl(QStringLiteral("http://127.0.0.1:1"));
        m_conf.setQXUserId(QStringLiteral("13800138000"));
        m_conf.setQXScreenHeight(Height);
    }

    void popups_data()
    {
        QTest::addColumn<QString>("open");
        QTest::newRow("none") << "";
        QTest::newRow("nickname") << "nickname";
        QTest::newRow("deletion") << "deletion";
    }

    void popups()
    {
        QFETCH(QString, open);
        Mine mine;
        if (open == QLatin1String("nickname")) {
            mine.namePopup()->open();
        } else if (open == QLatin1String("deletion")) {
            mine.deletePopup()->open();
        }
        const QImage image =
            renderView(m_engine, QStringLiteral("qrc:/Koutou/mine/MineView.qml"), &mine,
                       QSize(Width, Height), ViewSettle::AnimationsEnded,
                       QStringLiteral("mine-popup-") + (open.isEmpty() ? "none" : open));
        QVERIFY(!image.isNull());
        // The learner's card at the top, dimmed behind an open popup.
        const QRgb top = image.pixel(600, 40);
        QVERIFY2(open.isEmpty() ? isBrand(top) : isDimmedBrand(top),
                 qPrintable(QString::number(top, 16)));
        // The popup's card over the lower part of the learner's card.
        const QRgb middle = image.pixel(100, 500);
        QCOMPARE(isWhite(middle), !open.isEmpty());
    }
};

QTEST_MAIN(TestMineViews)
#include "tst_mineviews.moc"
