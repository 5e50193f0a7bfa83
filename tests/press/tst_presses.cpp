/*
 * Turns strings in test tables into presses in the app's window and checks one outcome for each. A
 * _data slot fills the table with a route, a control and an expectation, and its test slot passes
 * the row to pressRow. There a new PressRig walks the route, the server's and host's counts are
 * noted, the control is pressed, and a condition built from the expectation is awaited. The order
 * matters: the counts must come after the route and before the press. The drag test drives its rig
 * directly, because it must show that a press leads to nothing.
 */
#include "FreeTalkScene.h"
#include "LoadState.h"
#include "PressRig.h"
#include "SceneNode.h"
#include "TapRule.h"

#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

// Every control a learner can press, screen by screen, pressed in the app's
// real window by mouse and by touch. Each row names how the screen is reached
// ("我的>练习设置": the tab, then the control), what is pressed (a shown text,
// or "#name" for an icon), and what must follow:
//   request:/path          the server got a request of that path
//   sent:/path#key=value   ... whose body holds that value (key.key: inside
//                          an object of the body)
//   screen:Name            that screen is shown
//   host:operation         the host was asked for it
//   shows:text             that text is now in view (a popup, a panel)
//   hides:text             that text is no longer in view
//   state:a.b=value        the shown screen's property a.b has that value
// "<back>" presses the phone's back key.
class TestPresses : public QObject
{
    Q_OBJECT

private:
    // The names must match the QFETCH calls in pressRow, and the order must match the values that
    // row and keyRow stream. Qt Test needs the columns before the first row is added.
    static void columns()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("expect");
    }

    // A row of a key, not a pointer.
    static void keyRow(const char *name, const QString &route, const QString &expect)
    {
        // The name goes through "%s" because addRow takes a printf format. The "key" before the
        // bar keeps the expectation in the same shape as a pointer row's; pressRow picks the back
        // key by "<back>", not by this word.
        QTest::addRow("%s", name) << route << QStringLiteral("<back>")
                                  << QStringLiteral("key|") + expect;
    }

    // One row, pressed by mouse and again (in a new app) by a finger.
    static void row(const char *name, const QString &route, const QString &press,
                    const QString &expect)
    {
        // The input travels in front of the expectation, so no fourth column is needed:
        // "screen:Scene" becomes "mouse|screen:Scene" here and "touch|screen:Scene" in the next
        // row. Two rows also mean two apps, so the finger's press does not meet what the mouse's
        // press changed.
        QTest::addRow("%s, mouse", name) << route << press << QStringLiteral("mouse|") + expect;
        QTest::addRow("%s, touch", name) << route << press << QStringLiteral("touch|") + expect;
    }

    // serverGone: the server stops after the route and before the press.
    void pressRow(bool tested = true, const QStringList &failOnce = {}, bool serverGone = false)
    {
        // The values come from the current row of the calling slot. A failing QVERIFY2 returns
        // from this helper alone, so the slots call it as their last statement; code placed after
        // the call would still run after a failure.
        QFETCH(QString, route);
        QFETCH(QString, press);
        QFETCH(QString, expect);
        const QString input = expect.section(QLatin1Char('|'), 0, 0);
        // This takes everything after the first bar, so an outcome may hold a bar of its own.
        const QString outcome = expect.section(QLatin1Char('|'), 1);
        PressRig rig(tested, failOnce);
        QVERIFY2(rig.ready(), qPrintable(rig.why()));
        QVERIFY2(rig.open(route), qPrintable(rig.why()));
        const bool backKey = press == QLatin1String("<back>");
        // The back key has no control to look for, so the wait is skipped. Other presses wait,
        // since a screen can be current before its list or popup has filled.
        QVERIFY2(backKey || rig.settle([&] { return rig.hand->find(press) != nullptr; }),
                 qPrintable(press + QStringLiteral(" is not in view on ") + rig.current()));
        // Stopping this late lets the route load its screens from a working server and the control
        // come into view, so what fails is the request of the press itself.
        if (serverGone) {
            rig.server.stop();
        }

        // The kind ends at the first colon and the value keeps later ones.
        // "sent:/logic/content/getSceneInfo#scId=u1" gives kind "sent", value
        // "/logic/content/getSceneInfo#scId=u1" and path "/logic/content/getSceneInfo". The path
        // is cut out for all kinds, though just "request" and "sent" use it.
        const QString kind = outcome.section(QLatin1Char(':'), 0, 0);
        const QString value = outcome.section(QLatin1Char(':'), 1);
        const QByteArray path = value.section(QLatin1Char('#'), 0, 0).toUtf8();
        // The route may already have used the same path: the "own scenes" row presses 推荐场景 first,
        // which asks for getRecommendScene too. Comparing with the count before the press keeps
        // that request from passing for the awaited one.
        const int requestsBefore = rig.server.requestCount(path);
        const int callsBefore = rig.host.callCount(value);
        // A text that hides must be shown before the press.
        if (kind == QLatin1String("hides")) {
            // A text that never appeared would count as hidden at once, and the row would pass
            // without the press doing anything.
            QVERIFY(rig.settle([&] { return rig.hand->find(value) != nullptr; }));
        }

        if (backKey) {
            rig.hand->pressBack();
        } else {
            const bool pressed =
                input == QLatin1String("touch") ? rig.hand->tap(press) : rig.hand->click(press);
            QVERIFY2(pressed, qPrintable(rig.hand->why()));
        }

        // The condition stays empty when no kind below matches. The lambdas hold references to
        // locals of this method, which is fine as long as they are run by the settle at its end
        // and not kept longer.
        std::function<bool()> done;
        if (kind == QLatin1String("request")) {
            done = [&] { return rig.server.requestCount(path) > requestsBefore; };
        } else if (kind == QLatin1String("sent")) {
            // The key lies between the first '#' and the first '=', and the wanted value is all
            // that follows that '='. So "#voiceId=h1#1#1767000000" gives key "voiceId" and value
            // "h1#1#1767000000", with its '#' signs kept.
            const QString key = value.section(QLatin1Char('#'), 1).section(QLatin1Char('='), 0, 0);
            const QString wanted = value.section(QLatin1Char('='), 1);
            done = [&rig, path, key, wanted, requestsBefore] {
                const auto sent = rig.server.requests(path);
                // Until a new request arrives, the last one in the list is from the route, and its
                // body must not be compared.
                if (sent.size() <= requestsBefore) {
                    return false;
                }
                // The newest request is read again at each check. If the press sends several to
                // this path, the condition holds once the latest one carries the wanted value.
                QJsonValue held = sent.last().json();
                // Walks one level down per part. For "testItemInfo.result" the body gives the
                // object testItemInfo, and that gives result. A missing key gives an undefined
                // value, whose toObject() is empty, so the walk goes on without harm and ends in
                // an empty text.
                for (const QString &part : key.split(QLatin1Char('.'))) {
                    held = held.toObject().value(part);
                }
                // Comparing as text lets one row syntax serve strings and numbers: the JSON number
                // 100 becomes "100".
                return held.toVariant().toString() == wanted;
            };
        } else if (kind == QLatin1String("screen")) {
            done = [&] { return rig.current() == value; };
        } else if (kind == QLatin1String("host")) {
            done = [&] { return rig.host.callCount(value) > callsBefore; };
        } else if (kind == QLatin1String("shows")) {
            done = [&] { return rig.hand->find(value) != nullptr; };
        } else if (kind == QLatin1String("hides")) {
            done = [&] { return rig.hand->find(value) == nullptr; };
        } else if (kind == QLatin1String("state")) {
            const QStringList names = value.section(QLatin1Char('='), 0, 0).split(QLatin1Char('.'));
            const QString wanted = value.section(QLatin1Char('='), 1);
            // The current screen is looked up at each check rather than once, so the condition
            // follows a change of screen during the wait.
            done = [&rig, names, wanted] {
                // For "imageContainer.rotation=90" the screen's property imageContainer gives an
                // object, whose property rotation gives 90, compared as "90". The cast to QObject
                // makes the variant hold the type that the loop reads back. A step that is no
                // object leaves an invalid variant, which reads as an empty text.
                QVariant held = QVariant::fromValue<QObject *>(
                    static_cast<QObject *>(rig.router->currentScreen()));
                for (const QString &name : names) {
                    QObject *object = held.value<QObject *>();
                    held = object ? object->property(qPrintable(name)) : QVariant();
                }
                return held.toString() == wanted;
            };
        }
        // An empty std::function tests false, so a misspelt kind fails here with its row's outcome
        // instead of being called in settle, where it would throw.
        QVERIFY2(done, qPrintable(QStringLiteral("unknown expectation ") + outcome));
        // The wait is bounded by settle's default of 15000 ms. A condition that already holds ends
        // it early, so passing rows need not wait that long.
        QVERIFY2(rig.settle(done), qPrintable(QStringLiteral("pressing %1 on %2: no %3 (now on %4)")
                                                  .arg(press, route, outcome, rig.current())));
    }

private slots:
    // Qt Test pairs this slot with tabBar by the _data suffix and runs it first, so the two names
    // must change together. An empty route presses on the screen the app starts on.
    void tabBar_data()
    {
        columns();
        row("library tab", "", "场景", "screen:Scene");
        row("course tab", "", "课程", "screen:CourseHome");
        row("personal tab", "", "我的", "screen:Mine");
        // The app starts on the home screen, so this row goes to 我的 first; otherwise the expected
        // screen would be there before the press.
        row("home tab", "我的", "首页", "screen:QxHome");
    }
    void tabBar() { pressRow(); }

    void home_data()
    {
        columns();
        row("topic card", "", "说个话题", "shows:说说你想练习的场景");
        row("camera card", "", "拍照学习", "host:getImagesByCamera");
        row("free talk card", "", "自由对话", "screen:FreeTalkScene");
        // The route opens the popup and the press closes it, so the text is in view beforehand, as
        // a "hides" row requires.
        row("topic popup: close", "说个话题", "#closeButton", "hides:说说你想练习的场景");
    }
    void home() { pressRow(); }

    void library_data()
    {
        columns();
        row("type a topic", "场景", "输入话题", "shows:说说你想练习的场景");
        row("take a photo", "场景", "拍照创建", "host:getImagesByCamera");
        // Both lists come from one path, and only the type in the body tells them apart, so these
        // two rows check the body and not just the path.
        row("recommended", "场景", "推荐场景", "sent:/logic/content/getRecommendScene#type=system");
        // The tab opens on the learner's own scenes, as the card rows below show, so the route
        // first switches to the recommended ones to make this press a real change.
        row("own scenes", "场景>推荐场景", "我的场景",
            "sent:/logic/content/getRecommendScene#type=user");
        row("own scene card", "场景", "我的机场对话", "sent:/logic/content/getSceneInfo#scId=u1");
        row("recommended card", "场景>推荐场景", "餐厅点餐",
            "sent:/logic/content/getSceneInfo#scId=s1");
        row("delete button", "场景", "#deleteButton", "shows:删除场景");
        // The delete button alone just opens the popup; the request is expected from the popup's
        // own 删除.
        row("delete popup: delete", "场景>#deleteButton", "删除",
            "sent:/logic/content/deleteScene#scId=u1");
        row("delete popup: cancel", "场景>#deleteButton", "取消", "hides:删除场景");
        row("favorite star", "场景>推荐场景", "#favoriteButton",
            "sent:/logic/content/favoriteScene#scId=p1");
        // Only the picture scenes stay: the text cards go from view, and the
        // picture card moves up into the first row.
        row("picture scenes", "场景>推荐场景", "图片场景", "hides:机场值机");
        row("picture scene card", "场景>推荐场景>图片场景", "课本上的对话",
            "sent:/logic/content/getSceneInfo#scId=p1");
    }
    void library() { pressRow(); }

    void course_data()
    {
        columns();
        row("level button", "课程", "A1等级", "screen:Setting");
        row("course card", "课程", "第 1 课  At school", "screen:CourseTask");
        row("recommended course", "课程", "开始学习", "screen:CourseTask");
        row("course task: back", "课程>开始学习", "#backButton", "screen:CourseHome");
    }
    void course() { pressRow(); }

    // These routes exist only for a learner without a finished level test, so the slot below
    // passes false to pressRow. With the default, the course tab offers 开始学习 instead of 开始测试.
    void untestedCourse_data()
    {
        columns();
        row("start the test", "课程", "开始测试", "screen:QXLevelTest");
        row("level test: back", "课程>开始测试", "#backButton", "screen:CourseHome");
        // No option is chosen on this route, and the next item is expected to be requested all the
        // same.
        row("level test: next", "课程>开始测试", "下一题", "request:/logic/course/getNextTestItem");
        // The option chosen is the answer sent (A is right).
        row("level test: right option", "课程>开始测试>A. Hello", "下一题",
            "sent:/logic/course/getNextTestItem#testItemInfo.result=100");
        row("level test: wrong option", "课程>开始测试>B. Bye", "下一题",
            "sent:/logic/course/getNextTestItem#testItemInfo.result=0");
    }
    void untestedCourse() { pressRow(false); }

    void mine_data()
    {
        columns();
        row("nickname", "我的", "修改", "shows:修改昵称");
        row("settings entry", "我的", "练习设置", "screen:Setting");
        row("history entry", "我的", "练习记录", "screen:UserHistory");
        row("favorites entry", "我的", "我的收藏", "screen:UserFavorite");
        row("weak sounds entry", "我的", "我的发音", "screen:WeakSounds");
        row("contact", "我的", "联系我们", "screen:ContactUs");
        row("about", "我的", "关于口头英语", "screen:AppInfo");
        row("agreement", "我的", "用户协议", "host:displayAgreementDocInMine");
        row("delete account", "我的", "注销账号", "shows:确认注销");
        // 确认注销 is the text that shows the popup is open, and in the next row it is also the text
        // pressed to confirm.
        row("delete popup: cancel", "我的>注销账号", "取消", "hides:确认注销");
        row("delete popup: confirm", "我的>注销账号", "确认注销",
            "request:/logic/content/deleteUser");
        row("level test", "我的", "英语水平测试", "screen:QXLevelTest");
        row("sign out", "我的", "退出登录", "screen:QXLogin");
    }
    void mine() { pressRow(); }

    void secondaryScreens_data()
    {
        columns();
        // A setting is sent as soon as it is pressed, with no save step, and the value in the body
        // is the label itself.
        row("settings: a level", "我的>练习设置", "B1",
            "sent:/logic/user/submitSettingInfo#level=B1");
        row("settings: a speed", "我的>练习设置", "快速",
            "sent:/logic/user/submitSettingInfo#speed=快速");
        row("settings: back", "我的>练习设置", "#backButton", "screen:Mine");
        row("favorites: card", "我的>我的收藏", "收藏的场景",
            "sent:/logic/content/getSceneInfo#scId=f1");
        row("favorites: back", "我的>我的收藏", "#backButton", "screen:Mine");
        row("history: card", "我的>练习记录", "练过的场景",
            "sent:/logic/content/getPracticeInfoById#reportId=r1");
        row("history: back", "我的>练习记录", "#backButton", "screen:Mine");
        // A sound's drill is fetched through the same path as an ordinary scene, with an id made
        // for the sound.
        row("weak sounds: drill", "我的>我的发音", "练一练",
            "sent:/logic/content/getSceneInfo#scId=sound-drill-th");
        // The label pressed is the whole shown text, both spaces and the play mark included, while
        // the request carries just the word.
        row("weak sounds: example word", "我的>我的发音", "例：with  ▶",
            "sent:/logic/contentGen/qxtts/realtime#data=with");
        row("weak sounds: back", "我的>我的发音", "#backButton", "screen:Mine");
        row("contact: back", "我的>联系我们", "#backButton", "screen:Mine");
        row("about: back", "我的>关于口头英语", "#backButton", "screen:Mine");
    }
    void secondaryScreens() { pressRow(); }

    void practiceScreens_data()
    {
        columns();
        // Back leads to the screen the practice was opened from: the library for this dialog, home
        // for the free talk below.
        row("dialog practice: back", "场景>我的机场对话", "#backButton", "screen:Scene");
        row("free talk: back", "自由对话", "#backButton", "screen:QxHome");
        row("course task: a task", "课程>开始学习", "开始", "screen:DialogScene");
        // A dialog's learner records, cancels or confirms (then it is scored).
        row("dialog: record", "场景>我的机场对话", "#recordButton", "host:startRecordAudio");
        // The route ends with the record button pressed, so a recording is running and its cancel
        // and confirm controls are in view.
        row("dialog: recording cancelled", "场景>我的机场对话>#recordButton", "#cancelRecording",
            "hides:正在录音，说完点击完成");
        row("dialog: recording done", "场景>我的机场对话>#recordButton", "#confirmRecording",
            "request:/logic/api/qxScore");
        row("free talk: record", "自由对话", "#recordButton", "host:startRecordAudio");
        // A finished answer here asks for the next question and answer pair, where a dialog's
        // recording goes to scoring.
        row("free talk: answer done", "自由对话>#recordButton", "#confirmRecording",
            "request:/logic/api/getNextQAPair");
        // Read-after (a sound's drill): the sentences, the teacher's voice, recording.
        const QString drill = QStringLiteral("我的>我的发音>练一练");
        row("read-after: next", drill, "#nextSentence", "state:currentIndex=1");
        // The practice starts at index 0, so the route moves to 1 first; the return to 0 is then a
        // change that the press must have made.
        row("read-after: previous", drill + ">#nextSentence", "#previousSentence",
            "state:currentIndex=0");
        row("read-after: the teacher's voice", drill, "#playOriginal",
            "sent:/logic/contentGen/qxtts/realtime#data=Hello.");
        row("read-after: record", drill, "#recordButton", "host:startRecordAudio");
        // The text sent for scoring is the first sentence, the same one the teacher's voice reads
        // in the row above.
        row("read-after: recording done", drill + ">#recordButton", "#confirmRecording",
            "sent:/logic/api/qxScore#text=Hello.");
    }
    void practiceScreens() { pressRow(); }

    // The report at a practice's end, and a stored practice from the history.
    void reports_data()
    {
        columns();
        // The first press of #nextSentence moves from index 0 to 1, and the second goes past the
        // last sentence to the report. Only the first sentence is recorded, so the report does not
        // depend on all of them being scored. A drill with more sentences in the fixture would
        // need more steps here.
        const QString report =
            QStringLiteral("我的>我的发音>练一练>#recordButton>#confirmRecording>#nextSentence>"
                           "#nextSentence");
        row("report: done", report, "完成", "screen:WeakSounds");
        // Back from the report is the practice again, from its first sentence.
        row("report: back", report, "#backButton", "screen:ReadAfterScene");
        const QString stored = QStringLiteral("我的>练习记录>练过的场景");
        row("stored practice: a recording", stored, "#playRecording",
            "sent:/logic/content/getAudioData#voiceId=h1#1#1767000000");
        // The history card is opened by its report's id (r1), but practising again asks for the
        // scene by its own id (h1).
        row("stored practice: again", stored, "再练一次", "sent:/logic/content/getSceneInfo#scId=h1");
        row("stored practice: back", stored, "#backButton", "screen:UserHistory");
    }
    void reports() { pressRow(); }

    // A photo from the camera: the crop, the chosen sentences, a translation.
    void photoScreens_data()
    {
        columns();
        row("crop: retake", "camera:SENTENCE", "重拍", "host:getImagesByCameraHistory");
        row("crop: rotate", "camera:SENTENCE", "旋转", "state:imageContainer.rotation=90");
        row("crop: confirm", "camera:SENTENCE", "确定",
            "request:/logic/content/createSceneByImage");
        const QString chosen = QStringLiteral("camera:SENTENCE>确定");
        row("selector: start", chosen, "开始练习", "request:/logic/content/addScene");
        // The sentences arrive already chosen, which is why the row above can start at once.
        // Pressing both here takes them out again, so nothing is left to practise and the notice
        // must appear. A third sentence in the fixture would need a third step.
        row("selector: nothing chosen", chosen + ">Tom gets up.>He has bread.", "开始练习",
            "shows:请至少选择一项内容");
        // The selector's camera button asks for a new photo by getImagesByCamera, whereas 重拍 on
        // the crop and translation screens uses getImagesByCameraHistory.
        row("selector: camera", chosen, "#cameraButton", "host:getImagesByCamera");
        row("selector: back", chosen, "#backButton", "screen:QxHome");
        row("translation: a block", "camera:TRANSLATE", "#textBlock", "shows:汤姆起床了。");
        row("translation: play", "camera:TRANSLATE>#textBlock", "#playTranslation",
            "sent:/logic/contentGen/qxtts/realtime#data=Tom gets up.");
        row("translation: retake", "camera:TRANSLATE", "重拍", "host:getImagesByCameraHistory");
    }
    void photoScreens() { pressRow(); }


    // The rig starts with a learner signed in, so the login screen is reached by signing out. The
    // nickname rows need no sign-out and begin on 我的.
    void signIn_data()
    {
        columns();
        row("service agreement", "我的>退出登录", "《用户服务协议》", "host:displayAgreementDoc");
        row("privacy policy", "我的>退出登录", "《隐私政策》", "host:displayPrivateDoc");
        row("get code unticked", "我的>退出登录", "获取验证码",
            "shows:请先阅读并勾选同意《用户服务协议》和《隐私政策》");
        // Asking for a code without the tick brings up the notice first; ticking the box must then
        // take it away.
        row("tick box", "我的>退出登录>获取验证码", "#agreementTickBox",
            "hides:请先阅读并勾选同意《用户服务协议》和《隐私政策》");
        // No step types a number: the login screen already holds the learner's, the same digits as
        // PressRig::Learner.
        row("get code ticked", "我的>退出登录>#agreementTickBox", "获取验证码",
            "sent:/logic/user/getVerifyCode#phoneNumber=13800138000");
        row("code screen: back", "我的>退出登录>#agreementTickBox>获取验证码", "#backButton",
            "screen:QXLogin");
        row("nickname popup: cancel", "我的>修改", "取消", "hides:修改昵称");
        // 修改 appears twice: the route's press opens the popup from 我的, and the press under test
        // must reach the popup's button of the same text.
        row("nickname popup: change", "我的>修改", "修改",
            "sent:/logic/user/updateNickName#nickName=小明");
    }
    void signIn() { pressRow(); }

    void backKey_data()
    {
        columns();
        // A tab has no screen to go back to inside the app, so the key is handed to the host. The
        // other rows expect the app itself to go back.
        keyRow("on a tab: the host's", "", "host:QXOnBack");
        keyRow("settings", "我的>练习设置", "screen:Mine");
        keyRow("favorites", "我的>我的收藏", "screen:Mine");
        keyRow("history", "我的>练习记录", "screen:Mine");
        keyRow("course task", "课程>开始学习", "screen:CourseHome");
        // Opened from 我的, the level test returns there; opened from the course tab, as in the
        // untestedCourse rows, it returns to the course tab.
        keyRow("level test", "我的>英语水平测试", "screen:Mine");
        keyRow("dialog practice", "场景>我的机场对话", "screen:Scene");
        keyRow("free talk", "自由对话", "screen:QxHome");
        keyRow("code screen", "我的>退出登录>#agreementTickBox>获取验证码", "screen:QXLogin");
    }
    void backKey() { pressRow(); }

    // A mouse or finger that drags the grid over a card starts no practice;
    // a click on the same card does, on the desktop's rule and the phone's.
    void draggingTheGridStartsNoPractice_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("desktop") << true;
        QTest::newRow("phone") << false;
    }
    void draggingTheGridStartsNoPractice()
    {
        QFETCH(bool, desktop);
        const bool before = TapRule::isDesktopHost();
        TapRule::setDesktopHost(desktop);
        // The rule is shared by the whole process, so it must be put back for later tests. The
        // guard does this even when a QVERIFY returns early, and because it is declared before the
        // rig, it runs after the rig is gone.
        const auto restore = qScopeGuard([before] { TapRule::setDesktopHost(before); });
        PressRig rig;
        QVERIFY2(rig.ready(), qPrintable(rig.why()));
        QVERIFY2(rig.open(QStringLiteral("场景")), qPrintable(rig.why()));
        const QString title = QStringLiteral("我的机场对话");
        QVERIFY(rig.settle([&] { return rig.hand->find(title) != nullptr; }));
        // A negative y drags upwards, here by 120 pixels, with the press starting on the card
        // itself.
        QVERIFY(rig.hand->drag(rig.hand->find(title), QPointF(0, -120)));
        // Nothing happening cannot be awaited as a condition, so a fixed pause gives a wrongly
        // started practice time to send its request before the count is checked.
        QTest::qWait(300);
        QCOMPARE(rig.server.requestCount("/logic/content/getSceneInfo"), 0);
        QCOMPARE(rig.current(), QStringLiteral("Scene"));
        // The card is looked up again because the drag may have moved it.
        QVERIFY(rig.settle([&] { return rig.hand->find(title) != nullptr; }));
        QVERIFY(rig.hand->click(title, 400)); // a slow click is still a click on the desktop
        if (desktop) {
            // The count was 0 after the drag, so exactly 1 shows that the click, and nothing
            // before it, asked for the scene.
            QVERIFY(rig.settle(
                [&] { return rig.server.requestCount("/logic/content/getSceneInfo") == 1; }));
        } else {
            // On the phone a press held 400 ms belongs to the list.
            QTest::qWait(300);
            QCOMPARE(rig.server.requestCount("/logic/content/getSceneInfo"), 0);
        }
    }

    // Each newly pressed control that sends a request, pressed after the
    // server went away: the learner is told what failed, nothing waits for
    // ever and no press is lost without a word.
    void pressedWithTheServerGone_data()
    {
        columns();
        // Taking the text from the constant keeps these rows in step with the app's wording. Rows
        // with a literal expect a message of their own, such as being asked to record again after
        // a failed scoring.
        const QString network = LoadState::NetworkFailedText;
        row("level test: next", "我的>英语水平测试>A. Hello", "下一题", "shows:" + network);
        row("dialog: recording done", "场景>我的机场对话>#recordButton", "#confirmRecording",
            "shows:评分失败，请再录一次");
        row("free talk: answer done", "自由对话>#recordButton", "#confirmRecording",
            "shows:" + FreeTalkScene::NetworkAgainText);
        row("read-after: recording done", "我的>我的发音>练一练>#recordButton",
            "#confirmRecording", "shows:评分失败，请再录一次");
        row("history: card", "我的>练习记录", "练过的场景", "shows:" + network);
        const QString stored = QStringLiteral("我的>练习记录>练过的场景");
        row("stored practice: a recording", stored, "#playRecording", "shows:" + network);
        row("stored practice: again", stored, "再练一次", "shows:" + network);
        row("crop: confirm", "camera:SENTENCE", "确定", "shows:服务器繁忙");
        row("selector: start", "camera:SENTENCE>确定", "开始练习", "shows:" + network);
    }
    // The earlier defaults are written out only to reach the third argument; no path is set to
    // fail, so the route's own requests are answered.
    void pressedWithTheServerGone() { pressRow(true, {}, true); }

    // "重试" after a failed load asks again (the second answer comes).
    void retry_data()
    {
        // This column is added before the shared three, so retryRow must stream the failing path
        // first.
        QTest::addColumn<QString>("failing");
        columns();
        const auto retryRow = [](const char *name, const QString &failing, const QString &route,
                                 const QString &path) {
            // row() streams just the three shared columns, so the mouse and touch pair is built
            // here, for example "mouse|request:/logic/course/getCourseList".
            for (const char *input : {"mouse", "touch"}) {
                QTest::addRow("%s, %s", name, input)
                    << failing << route << QStringLiteral("重试")
                    << QStringLiteral("%1|request:%2").arg(QLatin1String(input), path);
            }
        };
        retryRow("library", "/logic/content/getRecommendScene", "场景",
                 "/logic/content/getRecommendScene");
        // The course tab loads its list and its recommendation by separate requests. This row and
        // the next fail one each, so the 重试 in view belongs to the part that failed.
        retryRow("courses", "/logic/course/getCourseList", "课程", "/logic/course/getCourseList");
        retryRow("recommended course", "/logic/course/getRecommendCourse", "课程",
                 "/logic/course/getRecommendCourse");
        retryRow("course task", "/logic/course/getCourseContent", "课程>开始学习",
                 "/logic/course/getCourseContent");
        retryRow("personal record", "/logic/user/getUserInfo", "我的", "/logic/user/getUserInfo");
        retryRow("favorites", "/logic/content/getFavoriteScene", "我的>我的收藏",
                 "/logic/content/getFavoriteScene");
        retryRow("history", "/logic/content/getPracticeHistory", "我的>练习记录",
                 "/logic/content/getPracticeHistory");
        // Home's card asks for the weak sounds too: the screen's own list fails.
        retryRow("weak sounds", "/logic/user/getProgress", "我的>我的发音",
                 "/logic/user/getProgress");
        retryRow("level test", "/logic/course/getFirstTestItem", "我的>英语水平测试",
                 "/logic/course/getFirstTestItem");
        retryRow("settings", "/logic/user/getSettingInfo", "我的>练习设置",
                 "/logic/user/getSettingInfo");
    }
    void retry()
    {
        // Only the failing path is read here, because the rig needs it when it is built; pressRow
        // reads the other columns from the same row. The failure happens during the route, and the
        // press must then raise the request count.
        QFETCH(QString, failing);
        pressRow(true, {failing});
    }
};

// Creates the application object and runs the slots. The moc output is included below because a
// class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestPresses)
#include "tst_presses.moc"
