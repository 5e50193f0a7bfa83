/*
 * Checks the conversation's objects without any view: the hint popup's scaling, the signals and
 * state of single bubbles, and the list model that holds them. Bubbles are filled through
 * updateContent() with a map of named fields, then pressed or queried, with signal spies recording
 * what they raise. The last test follows the model from empty through three appended bubbles to
 * two clears, because the model deletes bubbles in two stages.
 */
#include "ConversationModel.h"
#include "QXAIRobot.h"
#include "RobotHintPanel.h"
#include "RobotItem.h"
#include "TeacherItem.h"
#include "UserItem.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// Teacher, robot and user bubbles and the conversation list that holds them.
class TestConversation : public QObject
{
    Q_OBJECT

    static QVariantMap line(const QString &voiceId, const QString &en, const QString &cn)
    {
        return {{QStringLiteral("voiceId"), voiceId},
                {QStringLiteral("en"), en},
                {QStringLiteral("cn"), cn}};
    }

private slots:
    // The hint popup: scaled by the view scale, its children with it, and
    // transparent and resizable from then on; a second scaling multiplies again.
    void hintPanelScalesWithTheView()
    {
        RobotHintPanel panel;
        QVERIFY(!panel.isOpen());
        QVERIFY(!panel.isTransparent());
        panel.updateSize(0.5);
        QVERIFY(panel.isTransparent() && panel.isResizable());
        // DesignSize and the design positions are the unscaled values, so after one call with 0.5
        // everything is half of them.
        QCOMPARE(panel.size(), RobotHintPanel::DesignSize * 0.5);
        QCOMPARE(panel.bubblePosition(), RobotHintPanel::DesignBubblePosition * 0.5);
        QCOMPARE(panel.robotPosition(), RobotHintPanel::DesignRobotPosition * 0.5);
        QCOMPARE(panel.bubbleScale(), 0.5);
        QCOMPARE(panel.robotScale(), 0.5);
        // Scales multiply: 0.5 times 0.5 leaves 0.25, not 0.5.
        panel.updateSize(0.5);
        QCOMPARE(panel.robotScale(), 0.25);
        QCOMPARE(panel.viewScale(), 0.25);
        // The scale of a window without a size yet changes nothing.
        panel.updateSize(0.0);
        // Dividing by a zero width or height gives infinity or NaN. Because the scale is
        // cumulative, one such factor, or a zero, would spoil it for good, so these calls have to
        // be ignored.
        panel.updateSize(qInf());
        panel.updateSize(qQNaN());
        QCOMPARE(panel.viewScale(), 0.25);
        QCOMPARE(panel.size(), RobotHintPanel::DesignSize * 0.25);
        QVERIFY(panel.bubble() && panel.robot());
        QVERIFY(!panel.isOpen());
    }

    void translateToggle()
    {
        RobotItem robot;
        robot.updateContent(line(QStringLiteral("S#1#5"), QStringLiteral("I'd like a coffee."),
                                 QStringLiteral("正在翻译...")));
        QSignalSpy requested(&robot, &LineItem::translate_button_clicked);
        QVERIFY(!robot.translationShown());
        robot.pressTranslate();
        QVERIFY(robot.translationShown());
        robot.pressTranslate();
        QVERIFY(!robot.translationShown());
        // Both presses raise the signal, the one that hides the translation too; its arguments are
        // the English text and then the voice id.
        QCOMPARE(requested.size(), 2);
        QCOMPARE(requested.at(1).at(0).toString(), QStringLiteral("I'd like a coffee."));
        QCOMPARE(requested.at(1).at(1).toString(), QStringLiteral("S#1#5"));
    }

    void playShowsTheWaitingIndicatorFirst()
    {
        TeacherItem teacher;
        teacher.updateContent(
            line(QStringLiteral("Hello."), QStringLiteral("Hello."), QStringLiteral("你好。")));
        bool waitingWhenRaised = false;
        // The state is read inside the slot, which runs during the emit. Reading it after
        // pressPlay() could not show whether the indicator came up before the signal or after it.
        connect(&teacher, &TeacherItem::teacher_item_play, this,
                [&](const QString &) { waitingWhenRaised = teacher.isWaiting(); });
        QSignalSpy played(&teacher, &TeacherItem::teacher_item_play);
        teacher.pressPlay();
        QCOMPARE(played.size(), 1);
        QCOMPARE(played.first().first().toString(), QStringLiteral("Hello."));
        QVERIFY(waitingWhenRaised);
        teacher.hideWait();
        QVERIFY(!teacher.isWaiting());
    }

    void userBadge_data()
    {
        QTest::addColumn<double>("fluency");
        QTest::addColumn<double>("pronunciation");
        QTest::addColumn<bool>("tryFlag");
        QTest::addColumn<int>("badge");
        using B = UserItem::Badge;
        // The badge follows the unrounded mean of the two scores: (70 + 89) / 2 = 79.5 stays Good,
        // and 80 is Perfect. Likewise 60 is Good while 59.5 falls below it, which gives TryAgain
        // with tryFlag set and no badge without it.
        QTest::newRow("mean 79.5") << 70.0 << 89.0 << true << int(B::Good);
        QTest::newRow("mean 80") << 70.0 << 90.0 << true << int(B::Perfect);
        QTest::newRow("mean 60") << 60.0 << 60.0 << true << int(B::Good);
        QTest::newRow("mean 59.5") << 59.0 << 60.0 << true << int(B::TryAgain);
        QTest::newRow("mean 59.5, free talk") << 59.0 << 60.0 << false << int(B::None);
        QTest::newRow("free talk perfect") << 100.0 << 100.0 << false << int(B::Perfect);
    }

    void userBadge()
    {
        QFETCH(double, fluency);
        QFETCH(double, pronunciation);
        QFETCH(bool, tryFlag);
        QFETCH(int, badge);
        UserItem user;
        user.updateContent(
            {{QStringLiteral("voiceId"), QStringLiteral("S#1#1")},
             {QStringLiteral("fluScore"), fluency},
             {QStringLiteral("pronScore"), pronunciation},
             {QStringLiteral("displayText"), QStringLiteral("[color=#00ac73]Hi[/color]")}},
            tryFlag);
        QCOMPARE(int(user.badge()), badge);
    }

    void userScores()
    {
        UserItem user;
        QSignalSpy played(&user, &UserItem::user_item_play);
        user.updateContent(
            {{QStringLiteral("voiceId"), QStringLiteral("S#1#1")},
             {QStringLiteral("en"), QStringLiteral("hi there")},
             {QStringLiteral("fluScore"), 85.5},
             {QStringLiteral("pronScore"), 90},
             {QStringLiteral("displayText"), QStringLiteral("[color=#00ac73]Hi[/color] there")}});
        // The integer getter cuts 85.5 down to 85 instead of rounding up, while the text form
        // keeps the half and shows a whole score without decimals.
        QCOMPARE(user.getFluScore(), 85);
        QCOMPARE(user.getPronScore(), 90);
        QCOMPARE(user.fluScoreText(), QStringLiteral("85.5"));
        QCOMPARE(user.pronScoreText(), QStringLiteral("90"));
        // getEnString() gives the coloured display text; the plain recognised sentence comes from
        // recognisedText().
        QCOMPARE(user.getEnString(), QStringLiteral("[color=#00ac73]Hi[/color] there"));
        QCOMPARE(user.recognisedText(), QStringLiteral("hi there"));
        user.pressPlay();
        QCOMPARE(played.first().first().toString(), QStringLiteral("S#1#1"));
    }

    void listKeepsTheEndPanelLast()
    {
        ConversationModel model;
        // Attached before the first append, the tester watches each insertion and removal and
        // turns a broken model signal or index into a test failure.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The end panel is a row but not an item: an empty model has one row, yet lastItem() is
        // null.
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0), ConversationModel::KindRole).toString(),
                 QStringLiteral("EndPanel"));
        QVERIFY(!model.lastItem());

        auto *teacher = new TeacherItem;
        teacher->updateContent(line(QStringLiteral("Hi."), QStringLiteral("Hi."), QString()));
        auto *robot = new RobotItem;
        robot->updateContent(line(QStringLiteral("S#1#1"), QStringLiteral("Hello."), QString()));
        auto *user = new UserItem;
        user->updateContent({{QStringLiteral("voiceId"), QStringLiteral("S#1#1")}});
        // The model takes the bubbles over, so the test never deletes them; the clears at the end
        // do.
        model.appendItem(teacher);
        model.appendItem(robot);
        model.appendItem(user);

        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.data(model.index(3), ConversationModel::KindRole).toString(),
                 QStringLiteral("EndPanel"));
        QCOMPARE(model.data(model.index(1), ConversationModel::KindRole).toString(),
                 QStringLiteral("RobotItem"));
        QCOMPARE(model.lastItem(), user);
        // itemsOf() selects by type: of the three bubbles two match LineItem and one matches
        // UserItem.
        QCOMPARE(model.itemsOf<LineItem>().size(), 2);
        QCOMPARE(model.itemsOf<UserItem>().size(), 1);

        // Robot and user share the voice id S#1#1, so one call updates both and returns 2; the
        // teacher has another id and keeps its empty translation.
        QCOMPARE(model.updateCnTextFor(QStringLiteral("S#1#1"), QStringLiteral("你好。")), 2);
        QCOMPARE(robot->chineseText(), QStringLiteral("你好。"));
        QCOMPARE(user->chineseText(), QStringLiteral("你好。"));
        QCOMPARE(teacher->chineseText(), QString());

        // A QPointer turns null when its object is deleted, which makes the moment of deletion
        // visible.
        QPointer<ConversationItem> gone = teacher;
        model.clear();
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(!model.lastItem());
        // Removed bubbles live until the next clear, so no view binding sees them vanish.
        QVERIFY(!gone.isNull());
        // The list is already empty here, but this clear still has work: it deletes the bubbles
        // the previous one took out.
        model.clear();
        QVERIFY(gone.isNull());
    }
};

// Runs with a core application and no GUI, so the items and the panel must be constructible
// without one.
QTEST_GUILESS_MAIN(TestConversation)
#include "tst_conversation.moc"
