#include "ActionPanel.h"
#include "AlertPanel.h"
#include "AudioPanel.h"
#include "DialogSceneActionPanel.h"
#include "FakeAppPlugin.h"
#include "PhoneRecordPanel.h"
#include "QXProgressBar.h"
#include "RankPanel.h"
#include "ResultPanel.h"
#include "ShownView.h"
#include "ViewRenderer.h"
#include "WaitPanel.h"
#include "WaveformModel.h"

#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtEndian>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

// The panel views load without a QML warning and draw their controller's
// state: stars filled up to the rank, the progress bar's fill, the buttons
// or the waveform by mode, the feedback image. With KOUTOU_VIEW_SHOTS set
// to a folder, each rendering is also saved there as a PNG to look at.
class TestPanelViews : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    QList<QQmlError> m_warnings;

    // Lets the animations that start on show (fill, pop-in) run to their end.
    QImage render(const QString &view, QObject *controller, const QSize &size,
                  const QString &shotName)
    {
        return renderView(m_engine, view, controller, size, ViewSettle::AnimationsEnded, shotName);
    }

    // Every item under root of the given type.
    static QList<QQuickItem *> itemsOf(QQuickItem *root, const char *type)
    {
        return itemsUnder(root, [type](QQuickItem *item) { return item->inherits(type); });
    }

    static bool isGold(QRgb c) { return qRed(c) > 230 && qGreen(c) > 150 && qBlue(c) < 120; }
    static bool isGreen(QRgb c)
    {
        return qGreen(c) > 150 && qRed(c) < 60 && qBlue(c) > 80 && qBlue(c) < 170;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<AudioClip>();
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_engine.setOutputWarningsToStandardError(true);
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

    void rankStars()
    {
        RankPanel rank;
        rank.updateRank(3);
        const QImage image = render(QStringLiteral("qrc:/Koutou/scene/RankPanelView.qml"), &rank,
                                    QSize(400, 80), "rank3");
        QVERIFY(!image.isNull());
        // Stars are 60 wide, 12 apart: centres at 30, 102, 174, 246, 318.
        QVERIFY(isGold(image.pixel(30, 32)));
        QVERIFY(isGold(image.pixel(174, 32)));
        QVERIFY(!isGold(image.pixel(246, 32)));
        QVERIFY(!isGold(image.pixel(318, 32)));
    }

    void progressBarFill()
    {
        QXProgressBar bar;
        bar.updateBar(1, 4);
        const QImage image =
            render(QStringLiteral("qrc:/Koutou/component/QXProgressBar/QXProgressBarView.qml"),
                   &bar, QSize(960, 80), "progress");
        QVERIFY(!image.isNull());
        // 760 × 1/4 = 190 filled, green; the rest light.
        int y = 0;
        while (y < image.height() && !isGreen(image.pixel(100, y))) {
            ++y;
        }
        QVERIFY(y < image.height());
        QVERIFY(isGreen(image.pixel(170, y + 4)));
        QVERIFY(!isGreen(image.pixel(230, y + 4)));
        QVERIFY(!isGreen(image.pixel(400, y + 4)));
    }

    void readAfterPanelByMode()
    {
        FakeAppPlugin host;
        ActionPanel panel(nullptr, new PhoneRecordPanel(&host));
        panel.progressBar()->updateBar(2, 5);
        const QString view = QStringLiteral("qrc:/Koutou/practice/ActionPanelView.qml");
        const QImage buttons = render(view, &panel, QSize(1200, 640), "actionpanel_buttons");
        QVERIFY(!buttons.isNull());
        // The record button's green disc is in the middle of the buttons, 140
        // units below the progress bar's line.
        QVERIFY(isGreen(buttons.pixel(530, 140 + 20 + 110)));

        panel.audioPanel()->displayPlayWait();
        const QImage playWait = render(view, &panel, QSize(1200, 640), "actionpanel_playwait");
        panel.audioPanel()->hidePlayWait();
        // The play button (centred at x 250) turns into its busy look; the
        // echo button (at 950) stays as it was.
        const auto changedIn = [&](int centre) {
            int changed = 0;
            for (int x = centre - 80; x < centre + 80; ++x) {
                for (int y = 0; y < buttons.height(); ++y) {
                    changed += playWait.pixel(x, y) != buttons.pixel(x, y);
                }
            }
            return changed;
        };
        QVERIFY2(changedIn(250) > 500, qPrintable(QString::number(changedIn(250))));
        QCOMPARE(changedIn(950), 0);

        panel.audioPanel()->recordReleased();
        QByteArray loud(3200, '\0');
        for (int i = 0; i < 1600; ++i) {
            qToLittleEndian(qint16((i % 2 ? 1 : -1) * 9000), loud.data() + i * 2);
        }
        host.enqueueChunk(loud);
        QTRY_VERIFY(panel.recordPanel()->waveform()->bars().at(16).height() > 100.0);
        const QImage recording = render(view, &panel, QSize(1200, 640), "actionpanel_recording");
        // Bar 16 of the waveform: x = 184 + 26·16 .. +13, centred 150 below the
        // recording panel's top, 10 units below the action panel's.
        QVERIFY(isGreen(recording.pixel(184 + 26 * 16 + 6, 10 + 150)));
        panel.cancelRecord();
    }

    void dialogPanelWaiting()
    {
        FakeAppPlugin host;
        DialogSceneActionPanel panel(nullptr, new PhoneRecordPanel(&host));
        panel.progressBar()->updateBar(1, 2);
        const QString view = QStringLiteral("qrc:/Koutou/practice/DialogSceneActionPanelView.qml");
        QVERIFY(!render(view, &panel, QSize(1200, 640), "dialogpanel").isNull());
        panel.displayWait();
        const QImage waiting = render(view, &panel, QSize(1200, 640), "dialogpanel_waiting");
        // The waiting background (light green) covers where the button was.
        const QRgb c = waiting.pixel(600 - 200, 40 + 40 + 100);
        QVERIFY2(qGreen(c) > qRed(c) && qGreen(c) > 230, qPrintable(QString::number(c, 16)));
    }

    void feedbackImages_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("shot");
        QTest::addColumn<QString>("middle"); // what the badge shows below its centre
        QTest::newRow("try again") << 40.0 << "result_tryagain"
                                   << "orange disc";
        QTest::newRow("good") << 70.0 << "result_good"
                              << "white thumb";
        QTest::newRow("perfect") << 95.0 << "result_perfect"
                                 << "gold cup";
    }

    // Each score band shows its own badge, and nothing of the panel but the
    // round badge and its glow: the page shows around it.
    void feedbackImages()
    {
        QFETCH(double, score);
        QFETCH(QString, shot);
        QFETCH(QString, middle);
        ResultPanel result;
        result.displayScore(score);
        const QImage image = render(QStringLiteral("qrc:/Koutou/practice/ResultPanelView.qml"),
                                    &result, QSize(1200, 520), shot);
        QVERIFY(!image.isNull());
        // The badge (360 wide, drawn from a 400 unit picture) has its top at
        // 20 and its centre at x 600: its disc near the top, (200, 60) of the
        // picture, and the middle of its sign, (200, 220).
        const QColor disc = image.pixelColor(600, 74);
        const QColor sign = image.pixelColor(600, 218);
        const bool orangeDisc = disc.red() > 230 && disc.green() > 120 && disc.blue() < 90;
        const bool greenDisc = isGreen(disc.rgb());
        const bool whiteSign = sign.red() > 240 && sign.green() > 240 && sign.blue() > 240;
        const QString seen = orangeDisc                        ? QStringLiteral("orange disc")
                             : greenDisc && whiteSign          ? QStringLiteral("white thumb")
                             : greenDisc && isGold(sign.rgb()) ? QStringLiteral("gold cup")
                                                               : disc.name() + sign.name();
        QCOMPARE(seen, middle);
        // Corners of the badge's box, outside its round glow, are the page's.
        for (const QPoint &p :
             {QPoint(395, 15), QPoint(805, 15), QPoint(395, 480), QPoint(805, 480)}) {
            QVERIFY2(image.pixelColor(p) == QColor(Qt::white),
                     qPrintable(QStringLiteral("(%1, %2) is %3")
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(image.pixelColor(p).name())));
        }
    }

    // The banner's picture is drawn in the frame it first shows in, whether
    // it is up when the view is made or comes up later (it is not drawn
    // while the banner has never been up).
    void bannerDrawsItsPictureWhenItShows()
    {
        AlertPanel panel;
        panel.displayError(QStringLiteral("网络不给力"));
        ShownView shown(m_engine, QStringLiteral("qrc:/Koutou/AlertPanelView.qml"), &panel,
                        QSize(1200, 480));
        QVERIFY2(shown.item(), qPrintable(shown.errorString()));
        QQuickWindow &window = shown.window();
        // The error look's red disc (around 100, 82 in the picture, which is
        // centred, 60 in, on a panel below the header row), then the
        // notice's green one.
        const QPoint disc(60 + 75, int(AlertPanel::Top) + 82);
        const auto isRed = [](QRgb c) {
            return qRed(c) > 200 && qGreen(c) < 120 && qBlue(c) < 120;
        };
        QVERIFY(isRed(window.grabWindow().pixel(disc)));
        panel.displayWarning(QStringLiteral("请稍候"));
        QVERIFY(isGreen(window.grabWindow().pixel(disc)));
    }

    // A banner that never showed makes neither look (no picture, no text,
    // no font); each look is made when it first shows and kept.
    void bannerMakesALookWhenItShows()
    {
        AlertPanel panel;
        ShownView shown(m_engine, QStringLiteral("qrc:/Koutou/AlertPanelView.qml"), &panel,
                        QSize(1200, 480));
        QVERIFY2(shown.item(), qPrintable(shown.errorString()));
        QVERIFY(itemsOf(shown.item(), "QQuickText").isEmpty());
        QVERIFY(itemsOf(shown.item(), "QQuickImage").isEmpty());

        panel.displayWarning(QStringLiteral("请稍候"));
        QTRY_COMPARE_WITH_TIMEOUT(itemsOf(shown.item(), "QQuickText").size(), 1, 10000);
        QCOMPARE(itemsOf(shown.item(), "QQuickText").constFirst()->property("text").toString(),
                 QStringLiteral("请稍候"));
        panel.displayError(QStringLiteral("网络不给力"));
        QTRY_COMPARE_WITH_TIMEOUT(itemsOf(shown.item(), "QQuickText").size(), 2, 10000);
        panel.displayWarning(QStringLiteral("再试一次"));
        QCOMPARE(itemsOf(shown.item(), "QQuickText").size(), 2);
    }

    // The busy panel's ring and texts are made only once the panel first
    // shows: a screen's hidden panel costs its first frame nothing. Shown,
    // the ring is drawn (a point on it, whichever way it has turned).
    void busyPanelIsMadeWhenItShows()
    {
        WaitPanel panel;
        panel.setLabel1Text(QStringLiteral("AI 老师正在写对话"));
        ShownView shown(m_engine,
                        QStringLiteral("qrc:/Koutou/component/WaitPanel/WaitPanelView.qml"), &panel,
                        QSize(1200, 1000));
        QVERIFY2(shown.item(), qPrintable(shown.errorString()));
        QVERIFY(itemsOf(shown.item(), "QQuickImage").isEmpty());
        QVERIFY(itemsOf(shown.item(), "QQuickText").isEmpty());

        panel.setVisible(true);
        QTRY_COMPARE_WITH_TIMEOUT(itemsOf(shown.item(), "QQuickImage").size(), 1, 10000);
        QQuickItem *ring = itemsOf(shown.item(), "QQuickImage").constFirst();
        QTRY_COMPARE_WITH_TIMEOUT(ring->property("status").toInt(), 1 /* Image.Ready */, 10000);
        QCOMPARE(itemsOf(shown.item(), "QQuickText").constFirst()->property("text").toString(),
                 QStringLiteral("AI 老师正在写对话"));
        // The ring is 200 across at y 300, centred; its stroke runs 80 from the centre.
        const QColor onRing = shown.window().grabWindow().pixelColor(600, 320);
        QVERIFY2(onRing.lightness() < 245, qPrintable(onRing.name()));
        // Hidden again, it is kept.
        panel.setVisible(false);
        QCOMPARE(itemsOf(shown.item(), "QQuickImage").size(), 1);
    }
};

QTEST_MAIN(TestPanelViews)
#include "tst_panelviews.moc"
