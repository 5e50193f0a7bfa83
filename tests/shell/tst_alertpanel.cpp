#include "AlertPanel.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "ScreenCatalog.h"
#include "appmain.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>

// The banner's three-second schedule, on a clock the test moves by hand.
class TestAlertPanel : public QObject
{
    Q_OBJECT

    // Tasks due at a time in ms; advance() runs them in time order.
    struct ManualClock
    {
        struct Task
        {
            qint64 due;
            std::function<void()> run;
        };
        qint64 now = 0;
        QList<Task> tasks;

        AlertPanel::Scheduler scheduler()
        {
            return [this](int ms, std::function<void()> task) {
                tasks.append({now + ms, std::move(task)});
            };
        }
        void advanceTo(qint64 time)
        {
            for (;;) {
                auto next =
                    std::min_element(tasks.begin(), tasks.end(),
                                     [](const Task &a, const Task &b) { return a.due < b.due; });
                if (next == tasks.end() || next->due > time) {
                    break;
                }
                now = next->due;
                const auto run = next->run;
                tasks.erase(next);
                run();
            }
            now = time;
        }
    };

private slots:
    void looks()
    {
        AlertPanel panel;
        ManualClock clock;
        panel.setScheduler(clock.scheduler());
        QVERIFY(!panel.isVisible());

        panel.displayWarning(QStringLiteral("网络异常"));
        QVERIFY(panel.isVisible());
        QVERIFY(panel.noticeVisible());
        QVERIFY(!panel.errorVisible());
        QCOMPARE(panel.noticeText(), QStringLiteral("网络异常"));

        panel.displayError(QStringLiteral("服务器异常"));
        QVERIFY(!panel.noticeVisible());
        QVERIFY(panel.errorVisible());
        QCOMPARE(panel.errorText(), QStringLiteral("服务器异常"));
        QCOMPARE(clock.tasks.size(), 1); // still the first showing's schedule
    }

    void schedule_data()
    {
        // Messages at times (ms); the banner's state checked at times.
        QTest::addColumn<QList<int>>("messages");
        QTest::addColumn<QList<int>>("checks");
        QTest::addColumn<QList<bool>>("visible");

        QTest::newRow("one message stays 3 s")
            << QList<int>{0} << QList<int>{2999, 3000} << QList<bool>{true, false};
        QTest::newRow("second while visible: no new schedule")
            << QList<int>{0, 2000} << QList<int>{2999, 3000, 5000}
            << QList<bool>{true, false, false};
        QTest::newRow("shown again after hiding: a new schedule")
            << QList<int>{0, 3500, 4000} << QList<int>{3000, 3500, 6499, 6500}
            << QList<bool>{false, true, true, false};
    }

    void schedule()
    {
        QFETCH(QList<int>, messages);
        QFETCH(QList<int>, checks);
        QFETCH(QList<bool>, visible);

        AlertPanel panel;
        ManualClock clock;
        panel.setScheduler(clock.scheduler());
        QList<QPair<int, int>> events; // (time, 0 = message, 1 = check index + 1)
        for (int t : messages) {
            events.append({t, 0});
        }
        for (int i = 0; i < checks.size(); ++i) {
            events.append({checks.at(i), i + 1});
        }
        std::stable_sort(events.begin(), events.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[time, what] : events) {
            clock.advanceTo(time);
            if (what == 0) {
                panel.displayWarning(QStringLiteral("第%1条").arg(time));
            } else {
                QVERIFY2(panel.isVisible() == visible.at(what - 1),
                         qPrintable(QStringLiteral("at %1 ms").arg(time)));
            }
        }
    }

    void leftOverScheduleAfterDisplay()
    {
        // A message hidden by display() leaves its schedule behind, which
        // then hides the next message early: two warnings 2 s apart around a
        // screen change, the second goes 1 s after it appeared.
        QXConstants constants;
        QXClientConf conf;
        appmain router(&conf, nullptr, ScreenCatalog::screens(), &constants);
        ManualClock clock;
        router.alertPanel()->setScheduler(clock.scheduler());

        router.displayWarning(QStringLiteral("先"));
        router.display(QXConstants::QXHOME_SCENE_NAME);
        QVERIFY(!router.alertPanel()->isVisible()); // raised before display: hidden at once

        clock.advanceTo(2000);
        router.displayWarning(QStringLiteral("后"));
        QVERIFY(router.alertPanel()->isVisible());
        clock.advanceTo(2999);
        QVERIFY(router.alertPanel()->isVisible());
        clock.advanceTo(3000);
        QVERIFY(!router.alertPanel()->isVisible());
        clock.advanceTo(5000);
        QVERIFY(!router.alertPanel()->isVisible());
    }

    // The default schedule is a single-shot timer of the display time per
    // showing; its firing (delivered here as the timer's own event, so the
    // test does not sit out the three seconds) hides the banner and ends it.
    void realTimerHidesTheBanner()
    {
        AlertPanel panel;
        QSignalSpy changed(&panel, &AlertPanel::visibleChanged);
        panel.displayError(QStringLiteral("服务器异常"));
        QCOMPARE(changed.size(), 1);
        const QList<QTimer *> timers = panel.findChildren<QTimer *>();
        QCOMPARE(timers.size(), 1);
        QTimer *timer = timers.constFirst();
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), AlertPanel::DisplayTimeMs);
        panel.displayWarning(QStringLiteral("再一条")); // no second schedule while visible
        QCOMPARE(panel.findChildren<QTimer *>().size(), 1);

        QPointer<QTimer> fired(timer);
        QTimerEvent due(timer->timerId());
        QCoreApplication::sendEvent(timer, &due);
        QVERIFY(!panel.isVisible());
        QCOMPARE(changed.size(), 2);
        QVERIFY(!timer->isActive());
        QTRY_VERIFY(fired.isNull()); // the timer of that showing goes
    }
};

QTEST_GUILESS_MAIN(TestAlertPanel)
#include "tst_alertpanel.moc"
