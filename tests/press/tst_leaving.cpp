#include "PressRig.h"
#include "QXConstants.h"
#include "SceneNodeModel.h"
#include "WeakSounds.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

// Leaving a screen in the app's real window: the back control of every
// screen sits at the same place, so the second press of a quick double
// press lands on the back control of the screen just shown. It leaves once.
class TestLeaving : public QObject
{
    Q_OBJECT

    static constexpr int DoublePressMs = 2000;

    // 我的 > 我的发音 > 练一练: a drill practice that goes back to 我的发音.
    static bool openDrill(PressRig &rig)
    {
        return rig.open(QStringLiteral("我的>我的发音>练一练")) && rig.settle([&] {
            return rig.current() == QXConstants::QXREADAFTERSCENE_SCENE_NAME;
        });
    }

    static bool press(PressRig &rig, const QString &input)
    {
        if (input == QLatin1String("key")) {
            rig.hand->pressBack();
            return true;
        }
        const QString back = QStringLiteral("#backButton");
        return input == QLatin1String("touch") ? rig.hand->tap(back) : rig.hand->click(back);
    }

private slots:
    void initTestCase()
    {
        // A double press's interval long enough that a busy machine presses
        // twice within it.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(DoublePressMs);
    }

    void doublePressLeavesOnce_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("touch") << "touch";
        QTest::newRow("back key") << "key";
    }

    void doublePressLeavesOnce()
    {
        QFETCH(QString, input);
        PressRig rig;
        QVERIFY2(rig.ready(), qPrintable(rig.why()));
        QVERIFY2(openDrill(rig), qPrintable(rig.why() + QStringLiteral(" on ") + rig.current()));

        QVERIFY2(press(rig, input), qPrintable(rig.hand->why()));
        QVERIFY(rig.settle([&] { return rig.current() == WeakSounds::SceneName; }));
        QVERIFY2(press(rig, input), qPrintable(rig.hand->why()));
        // The second press left nothing: 我的发音 stays, with its list.
        QTest::qWait(100);
        QCOMPARE(rig.current(), WeakSounds::SceneName);
        QVERIFY(rig.router->screens()->find(WeakSounds::SceneName));

        // A press after the double press's interval is a press of its own.
        QTest::qWait(DoublePressMs + 100);
        QVERIFY2(press(rig, input), qPrintable(rig.hand->why()));
        QVERIFY(rig.settle([&] { return rig.current() == QXConstants::QXMINE_SCENE_NAME; }));
    }
};

QTEST_MAIN(TestLeaving)
#include "tst_leaving.moc"
