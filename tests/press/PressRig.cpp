#include "PressRig.h"

#include "AppPluginRegistry.h"
#include "ScreenCatalog.h"
#include "WindowTour.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>
#include <cmath>

using Reply = ScriptedHttpServer::Reply;

// The favourite flag goes in without quotes, so it arrives as a JSON boolean. All four values are
// filled in one pass, so a percent sign in a title is not replaced again; they are not escaped, so
// they must not contain quotes or backslashes.
QByteArray PressRig::textScene(const QString &scId, const QString &title, bool favorite,
                               const QString &reportId)
{
    return QStringLiteral(R"({"scId":"%1","title":"%2","type":"TEXT","isFavorite":%3,)"
                          R"("text":"A: Hello.\nB: Hi.","reportId":"%4","difficult":3,"times":5,)"
                          R"("roles":["Waiter","Guest"]})")
        .arg(scId, title, favorite ? QStringLiteral("true") : QStringLiteral("false"), reportId)
        .toUtf8();
}

// The scene id also names the picture: "p1" gives /pic/p1.png below the given base address.
QByteArray PressRig::pictureScene(const QString &scId, const QString &title, const QUrl &base)
{
    return QStringLiteral(R"({"scId":"%1","title":"%2","type":"DIALOG","isFavorite":false,)"
                          R"("imageURLs":["%3/pic/%1.png"],"difficult":2,"times":1,)"
                          R"("roles":["Tom","Amy"]})")
        .arg(scId, title, base.toString())
        .toUtf8();
}

// A light page with one dark bar from (100, 200) to (700, 260). That is the same box as "bbox_2d"
// in the scripted translation, so the translated block lies on the bar.
QByteArray PressRig::photo()
{
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor(245, 245, 240));
    // The painter is a temporary and ends with this statement, so the drawing is finished before
    // the image is saved.
    QPainter(&image).fillRect(100, 200, 600, 60, QColor(30, 30, 30));
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPEG");
    return jpeg;
}

PressRig::PressRig(bool tested, const QStringList &failOnce)
{
    if (!server.start()) {
        m_why = QStringLiteral("the scripted server did not start");
        return;
    }
    // Must come after start(), as the picture addresses contain the server's own address, and
    // before the router starts, which asks for the learner's record at once.
    script(tested, failOnce);
    // The settings are complete before the router receives them: a data directory of the rig's
    // own, the local server and a known user.
    conf.setDataDirectory(dataDir.path());
    conf.setQXLogicServerUrl(server.baseUrl().toString());
    conf.setQXUserId(Learner);
    conf.updateViewport(QSizeF(600, 1067));
    // The photo screens ask the registry for the host, as on a phone.
    AppPluginRegistry::registerPlugin(&host);
    // A second of a voice for the first recording a press starts.
    QByteArray speech(16000 * 2, Qt::Uninitialized);
    // Fills all 32000 bytes: 16000 samples of 16 bits, a 220 Hz tone at 16000 samples a second.
    // The low byte goes first, so 8000 (0x1F40) is stored as 40 1F.
    for (int i = 0; i < 16000; ++i) {
        const auto sample = qint16(8000 * std::sin(2 * M_PI * 220 * i / 16000.0));
        speech[2 * i] = char(sample & 0xff);
        speech[2 * i + 1] = char((sample >> 8) & 0xff);
    }
    host.enqueueSpeech(speech);
    // The router gets plain pointers to the settings, host and constants, so these members have to
    // outlive it.
    router = std::make_unique<appmain>(&conf, &host, ScreenCatalog::screens(), &constants);
    router->start();
    m_window = loadMainWindow(engine, router.get());
    if (!m_window) {
        m_why = QStringLiteral("the main view did not load");
        return;
    }
    m_window->resize(600, 1067);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window, 10000)) {
        m_why = QStringLiteral("the window was not exposed");
        // Cleared so that the rig counts as not ready, as in the branch where the window did not
        // load.
        m_window = nullptr;
        return;
    }
    // Made only now, because presses need a window that is on screen.
    hand = std::make_unique<Hand>(m_window);
    // The record of the learner is in before the first press.
    if (!settle([this] { return conf.hasUserInfo(); })) {
        m_why = QStringLiteral("the learner's record did not come");
        m_window = nullptr;
    }
}

PressRig::~PressRig()
{
    // The hand works on the window, so it goes before the window is deleted.
    hand.reset();
    // The views go before the screens they show.
    const auto roots = engine.rootObjects();
    for (QObject *root : roots) {
        delete root;
    }
    // By now no view is left whose bindings could reach into the router's screens.
    router.reset();
    // The registry outlives the rig, so it must not keep a pointer to the host member that is
    // about to go.
    AppPluginRegistry::registerPlugin(nullptr);
}

// Sets a standing answer for the paths the screens use. Fixed replies serve where the request does
// not matter, handlers where the answer depends on it, and held replies where a press should stay
// waiting.
void PressRig::script(bool tested, const QStringList &failOnce)
{
    // Kept in a variable because the failOnce loop at the end sends the same record again.
    const QByteArray userInfo =
        QByteArrayLiteral(R"({"retCode":0,"userInfo":{"nickName":"小明","level":"A1",)"
                          R"("speed":"正常","isTested":)") +
        (tested ? "true" : "false") + "}}";
    server.setReply("/logic/user/getUserInfo", Reply::json(userInfo));
    server.setReply("/logic/user/getSettingInfo",
                    Reply::json(R"({"retCode":0,"settingInfo":{"level":"A1","speed":"正常"}})"));
    server.setReply("/logic/user/submitSettingInfo", Reply::json(R"({"retCode":0})"));
    server.setReply("/logic/user/updateNickName", Reply::json(R"({"retCode":0})"));
    server.setReply("/logic/user/getVerifyCode", Reply::json(R"({"retCode":0})"));
    server.setReply("/logic/user/loginByPhone", Reply::hold());
    server.setReply("/logic/content/deleteUser", Reply::json(R"({"retCode":0})"));
    // The library: own scenes, then the recommended ones.
    const QUrl base = server.baseUrl();
    // The base address is captured by value, as the handler is called long after this function has
    // returned. Only the page with start 0 has scenes; later pages are empty, so a list that loads
    // on while scrolling comes to an end.
    server.setHandler("/logic/content/getRecommendScene", [base](const ScriptedHttpServer::Request &r) {
        const bool own = r.json().value("type").toString() == QLatin1String("user");
        const bool first = r.json().value("start").toInt() == 0;
        QByteArray items;
        if (first) {
            // Two text scenes, then a picture scene in the second row.
            items = own ? textScene("u1", "我的机场对话")
                        : textScene("s1", "餐厅点餐") + "," + textScene("s2", "机场值机") + "," +
                              pictureScene("p1", "课本上的对话", base);
        }
        return Reply::json(R"({"retCode":0,"SceneInfoItems":[)" + items + "]}");
    });
    server.setReply("/logic/user/getWeakSounds",
                    Reply::json(R"({"retCode":0,"weakSounds":[{"issue":"th","name":"th 咬舌音",)"
                                R"("count":3,"practices":2,"lastAt":1767000000,"example":"with",)"
                                R"("tip":"","trend":"new","recentRate":0.1,"previousRate":null,)"
                                R"("drillId":"sound-drill-th"}]})"));
    server.setReply("/logic/user/getProgress",
                    Reply::json(R"({"retCode":0,"days":[{"date":"2027-01-03","practices":1,)"
                                R"("total":80,"pron":75,"flu":85}]})"));
    server.setReply("/logic/content/getFavoriteScene",
                    Reply::json(R"({"retCode":0,"SceneInfoItems":[)" +
                                textScene("f1", "收藏的场景", true) + "]}"));
    server.setHandler("/logic/content/getPracticeHistory",
                      [](const ScriptedHttpServer::Request &r) {
                          // Paged like the library. The scene carries the report id "r1", which
                          // ties it to a stored practice.
                          const QByteArray items = r.json().value("start").toInt() == 0
                                                       ? textScene("h1", "练过的场景", false, "r1")
                                                       : QByteArray();
                          return Reply::json(R"({"retCode":0,"SceneInfoItems":[)" + items + "]}");
                      });
    server.setReply("/logic/content/deleteScene", Reply::json(R"({"retCode":0})"));
    server.setReply("/logic/content/favoriteScene", Reply::json(R"({"retCode":0})"));
    server.setReply("/logic/content/unfavoriteScene", Reply::json(R"({"retCode":0})"));
    // Practices and the writing of scenes wait: the press is what is checked.
    server.setReply("/logic/content/createSceneByText", Reply::hold());
    // Every scene: two lines (the learner's is the second of a dialog).
    server.setHandler("/logic/content/getSceneInfo", [](const ScriptedHttpServer::Request &r) {
        const QString scId = r.json().value("scId").toString();
        // Ids such as "sound-drill-th", the one offered with the weak sounds above, give a list of
        // sentences; every other id gives a dialog.
        const bool drill = scId.startsWith(QLatin1String("sound-drill"));
        return Reply::json(
            QStringLiteral(R"({"retCode":0,"sceneInfo":{"scId":"%1","type":"%2","contentItems":[)"
                           R"({"en":"Hello.","cn":"你好。","role":"A"},)"
                           R"({"en":"Hi.","cn":"嗨。","role":"B"}]}})")
                .arg(scId, drill ? QStringLiteral("SENTENCE") : QStringLiteral("DIALOG"))
                .toUtf8());
    });
    // A recording scores 80; a stored practice has one sentence, whose
    // recording is fetched when played.
    server.setHandler("/logic/api/qxScore", [](const ScriptedHttpServer::Request &r) {
        // The voice id is sent back as it came, so the score can be matched to its recording.
        return Reply::json(QStringLiteral(R"({"retCode":0,"voiceId":"%1","evalResult":)"
                                          R"({"total":80,"pron":80,"flu":80,"text":"hi",)"
                                          R"("displayText":"Hi."}})")
                               .arg(r.json().value("voiceId").toString())
                               .toUtf8());
    });
    server.setReply("/logic/content/getAudioData", Reply::hold());
    server.setReply("/logic/content/addPracticeReport", Reply::json(R"({"retCode":0})"));
    server.setReply(
        "/logic/content/getPracticeInfoById",
        Reply::json(R"({"retCode":0,"ReportInfo":{"scId":"h1","scType":"DIALOG","reportInfo":)"
                    R"({"totalScore":73,"pronScore":70,"fluScore":76,"sentInfo":[)"
                    R"({"voiceId":"h1#1#1767000000","en":"Hello there.","score":73,)"
                    R"("cn":"你好。"}]}}})"));
    // The photo screens: a page read into two sentences, a translation
    // with one block; storing the scene and translating wait.
    server.setReply(
        "/logic/content/createSceneByImage",
        Reply::json(R"({"retCode":0,"imageId":"qx1","imagesURLs":["http://127.0.0.1/p0.jpg"],)"
                    R"("contentItems":[["Tom gets up.","He has bread."]],"type":"SENTENCE"})"));
    server.setReply("/logic/content/addScene", Reply::hold());
    server.setReply(
        "/logic/content/getImageTransInfo",
        Reply::json(R"({"retCode":0,"tboxList":[{"bbox_2d":[100,200,700,260],)"
                    R"("text_content":"Tom gets up.","CN":"汤姆起床了。"}]})"));
    server.setReply("/logic/contentGen/qxmt/realtime", Reply::hold());
    server.setReply("/logic/api/getFirstQAPair",
                    Reply::json(R"({"retCode":0,"firstPair":[["Teacher","Hello!"],["Student","Hi."]]})"));
    server.setReply("/logic/api/getNextQAPair", Reply::hold());
    // The course tab.
    const QByteArray course =
        R"({"id":"Lesson 1","title":"At school","titleTrans":"在学校","summary":"s",)"
        R"("image":"","studyState":0,"rank":"A1"})";
    server.setReply("/logic/course/getCourseList",
                    Reply::json(R"({"retCode":0,"courses":[)" + course + "]}"));
    server.setReply("/logic/course/getRecommendCourse",
                    Reply::json(R"({"retCode":0,"courses":)" + course + "}"));
    server.setReply("/logic/course/getCourseContent",
                    Reply::json(R"({"retCode":0,"content":{"summary":"Unit one","states":{}}})"));
    server.setReply(
        "/logic/course/getFirstTestItem",
        Reply::json(R"({"retCode":0,"testId":"t1","totalNum":10,"testItem":{"type":1,"seq":0,)"
                    R"("question":"你好","options":["A. Hello","B. Bye"],"answer":"A"}})"));
    server.setReply("/logic/course/getNextTestItem", Reply::hold());

    // Queued replies are used up before the standing one. A listed path thus fails once and then
    // answers normally, which lets a test press again after the failure. For the learner's record
    // the queue holds the good reply first and the error second.
    for (const QString &path : failOnce) {
        if (path == QLatin1String("/logic/user/getUserInfo")) {
            // The start's own request of the record is answered.
            server.enqueueReply(path.toUtf8(), Reply::json(userInfo));
        }
        // A gateway's error page: a failed transfer (a dropped connection
        // would be sent again by the network stack on a fresh one).
        server.enqueueReply(path.toUtf8(), Reply::text("<html>503</html>", 503));
    }
}

// Events are processed while waiting, so replies and animations go on. The result is false when
// the time runs out.
bool PressRig::settle(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// Steps are separated by ">" and taken in order; the first one that cannot be done stops the walk,
// with the reason in m_why. Empty steps are skipped, so an empty route succeeds and stays on the
// current screen.
bool PressRig::open(const QString &route)
{
    const QStringList steps = route.split(QLatin1Char('>'));
    for (const QString &step : steps) {
        if (step.isEmpty()) {
            continue;
        }
        // "camera:MODE": the host's camera delivers a photo taken in that mode.
        if (step.startsWith(QLatin1String("camera:"))) {
            // Drops the seven characters of "camera:", so "camera:TRANSLATE" leaves "TRANSLATE".
            const QString mode = step.mid(7);
            // Read before the photo is delivered; afterwards the screen may already have changed
            // and the wait below would miss it.
            const QString before = current();
            QVariantMap taken{{"ImageData", photo()}, {"CameraMode", mode}};
            // A photo to practise from comes with its place in a series.
            if (mode != QLatin1String("TRANSLATE")) {
                taken.insert(QStringLiteral("isMultiSelectMode"), false);
                taken.insert(QStringLiteral("ImageNum"), 0);
            }
            host.raise(QStringLiteral("QXGetImageDone"), taken);
            // The result is not used: if the screen stays the same, the next step reports that its
            // control is not in view.
            settle([&] { return current() != before; }, 5000);
            QTest::qWait(30);
            continue;
        }
        // The control may still be on its way (a list page, a view made).
        if (!settle([&] { return hand->find(step) != nullptr; })) {
            m_why = step + QStringLiteral(": not in view on ") + current();
            return false;
        }
        const QString before = current();
        // Being found is not enough; the hand may still refuse the press and then gives its own
        // reason.
        if (!hand->click(step)) {
            m_why = hand->why();
            return false;
        }
        // A screen opened: its view is made and laid out.
        settle([&] { return current() != before; }, 300);
        QTest::qWait(30);
    }
    return true;
}
