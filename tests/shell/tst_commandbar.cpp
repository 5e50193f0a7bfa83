/*
 * Presses tabs on a command bar and reads the result back through its button model, as a view
 * would, then resizes the viewport and checks where the bar sits. The look cases need no
 * configuration and pass null; the position case links the bar to one and changes only the
 * configuration.
 */
#include "CommandBar.h"
#include "CommandBarButtonModel.h"
#include "QXClientConf.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The tab bar's look and where it sits.
class TestCommandBar : public QObject
{
    Q_OBJECT

    struct Look
    {
        QString image;
        // The label has a bold and a normal variant, and the test expects exactly one of them to
        // be visible in each row.
        bool bold;
        bool normal;
    };
    static Look lookOf(const CommandBar &bar, int row)
    {
        const QModelIndex index = bar.buttons()->index(row);
        return {index.data(CommandBarButtonModel::ImageRole).toString(),
                index.data(CommandBarButtonModel::BoldLabelVisibleRole).toBool(),
                index.data(CommandBarButtonModel::NormalLabelVisibleRole).toBool()};
    }

private slots:
    void pressingATabChangesTheLook_data()
    {
        QTest::addColumn<QList<int>>("presses");
        QTest::addColumn<int>("active");
        QTest::newRow("at creation") << QList<int>{} << int(CommandBar::HOME);
        QTest::newRow("course") << QList<int>{2} << int(CommandBar::COURSE);
        QTest::newRow("mine then scene") << QList<int>{3, 1} << int(CommandBar::SCENE);
        QTest::newRow("same twice") << QList<int>{3, 3} << int(CommandBar::MINE);
        // Valid tabs run from 0 to 3, so 4 and -1 leave the earlier press of 1 in force.
        QTest::newRow("out of range ignored") << QList<int>{1, 4, -1} << int(CommandBar::SCENE);
    }

    void pressingATabChangesTheLook()
    {
        QFETCH(QList<int>, presses);
        QFETCH(int, active);

        CommandBar bar(nullptr);
        // The tester watches the model's signals from here on, so it has to exist before the first
        // press to check the changes that presses cause.
        QAbstractItemModelTester tester(bar.buttons(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy pressed(&bar, &CommandBar::tabPressed);
        for (int tab : presses) {
            bar.pressTab(tab);
        }
        QCOMPARE(int(bar.activeScene()), active);
        // The order must match both the model rows and the enum values, since a row number is
        // compared with the active scene. After a press of 2, row 2 shows course_focus.svg and row
        // 0 shows home.svg.
        const QStringList icons{"home", "scene", "course", "mine"};
        for (int row = 0; row < 4; ++row) {
            const Look look = lookOf(bar, row);
            const bool isActive = row == active;
            QCOMPARE(look.bold, isActive);
            QCOMPARE(look.normal, !isActive);
            QCOMPARE(look.image, QStringLiteral("qrc:/Koutou/assets/tabbar/%1%2.svg")
                                     .arg(icons.at(row), isActive ? "_focus" : ""));
        }
        // Without a press there is no signal, and last() must not be called on an empty list.
        if (!pressed.isEmpty()) {
            QCOMPARE(pressed.last().at(0).toString(),
                     CommandBar::sceneNameOf(static_cast<CommandBar::ACTIVE_MAIN_SCENE>(active)));
        }
    }

    void labelsAndFocus()
    {
        CommandBar bar(nullptr);
        QStringList labels;
        for (int row = 0; row < bar.buttons()->rowCount(); ++row) {
            labels.append(
                bar.buttons()->index(row).data(CommandBarButtonModel::LabelRole).toString());
        }
        // The extra parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(labels, (QStringList{"首页", "场景", "课程", "我的"}));
        QVERIFY(bar.buttons()->index(0).data(CommandBarButtonModel::InitialFocusRole).toBool());
        QVERIFY(!bar.buttons()->index(1).data(CommandBarButtonModel::InitialFocusRole).toBool());
    }

    void sitsAtTheBottom()
    {
        // Declared before the bar, the configuration is destroyed after it, so the bar's pointer
        // stays valid.
        QXClientConf conf;
        CommandBar bar(&conf);
        QSignalSpy moved(&bar, &CommandBar::topChanged);
        conf.updateViewport(QSizeF(600, 1000)); // 2000 units high
        QCOMPARE(bar.top(), 2000.0 - 288.0);
        conf.updateViewport(QSizeF(720, 1280)); // 2133.3 units high
        // The scale is now 720 / 1200 = 0.6. The height is left as a division because 2133.3 is
        // rounded.
        QCOMPARE(bar.top(), 1280.0 / 0.6 - 288.0);
        // One signal per resize, counted from after the bar was built.
        QCOMPARE(moved.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestCommandBar)
#include "tst_commandbar.moc"
