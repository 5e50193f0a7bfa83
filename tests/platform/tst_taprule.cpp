/*
 * Plays a table of presses and releases on a hand-moved clock, so the limits of time and distance
 * are hit exactly and without waiting. rules() takes one row, presses at a fixed point, moves the
 * clock by the held time and compares the verdict of the release. Two further tests cover a
 * cancelled press and where a rule gets its desktop flag from.
 */
#include "TapRule.h"

#include <QTest>

// The one tap rule of scene cards, course cards and menus: the touch rule
// (quick and still) and the desktop mouse rule (still, however slow).
class TestTapRule : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<int>("pointer");
        QTest::addColumn<bool>("checkDistance");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<QPointF>("releasedAt");
        QTest::addColumn<bool>("tap");

        // The pointer column is a plain int, a type QTest already handles; rules() casts it back
        // to TapRule::Pointer.
        const int touch = int(TapRule::Pointer::Touch);
        const int left = int(TapRule::Pointer::LeftMouse);
        const int other = int(TapRule::Pointer::OtherMouse);
        const QPointF still(100, 200);
        QTest::newRow("touch: quick and still")
            << false << touch << true << 120 << QPointF(104, 203) << true;
        // Both limits are exclusive: 199 ms taps and 200 ms does not, and further down 9 units tap
        // and 10 do not.
        QTest::newRow("touch: 199 ms") << false << touch << true << 199 << still << true;
        QTest::newRow("touch: 200 ms") << false << touch << true << 200 << still << false;
        QTest::newRow("touch: moved 9 units")
            << false << touch << true << 50 << QPointF(100, 209) << true;
        QTest::newRow("touch: moved 10 units")
            << false << touch << true << 50 << QPointF(110, 200) << false;
        QTest::newRow("touch: moved, distance not checked")
            << false << touch << false << 50 << QPointF(400, 200) << true;
        QTest::newRow("phone: a mouse follows the touch rule")
            << false << left << true << 900 << still << false;
        QTest::newRow("desktop: slow click") << true << left << true << 900 << still << true;
        QTest::newRow("desktop: quick click") << true << left << true << 20 << still << true;
        QTest::newRow("desktop: mouse drag of the list")
            << true << left << true << 150 << QPointF(100, 260) << false;
        QTest::newRow("desktop: moved 9 units")
            << true << left << true << 300 << QPointF(109, 200) << true;
        QTest::newRow("desktop: right button") << true << other << true << 20 << still << false;
        QTest::newRow("desktop: a touch screen keeps the touch rule")
            << true << touch << true << 300 << still << false;
    }

    void rules()
    {
        QFETCH(bool, desktop);
        QFETCH(int, pointer);
        QFETCH(bool, checkDistance);
        QFETCH(int, heldMs);
        QFETCH(QPointF, releasedAt);
        QFETCH(bool, tap);
        qint64 now = 1000;
        TapRule rule(checkDistance);
        // The lambda holds now by reference, so adding heldMs below moves the rule's clock; now is
        // declared before rule and outlives it.
        rule.setClock([&now] { return now; });
        rule.setDesktop(desktop);
        rule.press(QPointF(100, 200), TapRule::Pointer(pointer));
        now += heldMs;
        QCOMPARE(rule.release(releasedAt), tap);
        // A release without a press is nothing.
        QVERIFY(!rule.release(releasedAt));
    }

    void cancelledPressIsNoTap()
    {
        TapRule rule;
        rule.setDesktop(true);
        // Press and release share one point, which a desktop left click would turn into a tap, so
        // the false result comes from cancel().
        rule.press({}, TapRule::Pointer::LeftMouse);
        rule.cancel();
        QVERIFY(!rule.release({}));
    }

    void desktopIsTheHostsUnlessFixed()
    {
        const bool before = TapRule::isDesktopHost();
        TapRule rule;
        // The rule was built before the flag changes, so isDesktop() has to follow the static host
        // flag until setDesktop() gives the rule its own value.
        TapRule::setDesktopHost(true);
        QVERIFY(rule.isDesktop());
        TapRule::setDesktopHost(false);
        QVERIFY(!rule.isDesktop());
        rule.setDesktop(true);
        QVERIFY(rule.isDesktop());
        TapRule::setDesktopHost(before);
    }
};

QTEST_APPLESS_MAIN(TestTapRule)
#include "tst_taprule.moc"
