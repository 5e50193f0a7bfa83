#include "PressRig.h"

#include "ScreenCatalog.h"
#include "WindowTour.h"

#include <QQuickWindow>
#include <QTest>

using Reply = ScriptedHttpServer::Reply;

QByteArray PressRig::textScene(const QString &scId, const QString &title, bool favorite,
                               const QString &reportId)
{
    return QStringLiteral(R"({"scId":"%1","title":"%2","type":"TEXT","isFavorite":%3,)"
                          R"("text":"A: Hello.\nB: Hi.","reportId":"%4","difficult":3,"times":5,)"
                          R"("roles":["Waiter","Guest"]})")
        .arg(scId, title, favorite ? QStringLiteral("true") : QStringLiteral("false"), reportId)
        .toUtf8();
}

PressRig::PressRig(bool tested, const QStringList &failOnce)
{
    if (!server.start()) {
        m_why = QStringLiteral("the scripted server did not start");
        return;
    }
    script(tested, failOnce);
    conf.setDataDirectory(dataDir.path());
    conf.setQXLogicServerUrl(server.baseUrl().toString());
    conf.setQXUserId(Learner);
    conf.updateViewport(QSizeF(600, 1067));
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
        m_window = nullptr;
        return;
    }
    hand = std::make_unique<Hand>(m_window);
    // The record of the learner is in before the first press.
    if (!settle([this] { return conf.hasUserInfo(); })) {
        m_why = QStringLiteral("the learner's record did not come");
        m_window = nullptr;
    }
}

PressRig::~PressRig()
{
    hand.reset();
    // The views go before the screens they show.
    const auto roots = engine.rootObjects();
    for (QObject *root : roots) {
        delete root;
    }
    router.reset();
}

void PressRig::script(bool tested, const QStringList &failOnce)
{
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
    server.setHandler("/logic/content/getRecommendScene", [](const ScriptedHttpServer::Request &r) {
        const bool own = r.json().value("type").toString() == QLatin1String("user");
        const bool first = r.json().value("start").toInt() == 0;
        QByteArray items;
        if (first) {
            items = own ? textScene("u1", "我的机场对话") : textScene("s1", "餐厅点餐");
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
    server.setReply(
        "/logic/content/getSceneInfo",
        Reply::json(
            R"({"retCode":0,"sceneInfo":{"scId":"u1","type":"DIALOG","contentItems":[)"
            R"({"en":"Hello.","cn":"你好。","role":"A"},{"en":"Hi.","cn":"嗨。","role":"B"}]}})"));
    server.setReply("/logic/content/getPracticeInfoById", Reply::hold());
    server.setReply("/logic/api/getFirstQAPair", Reply::hold());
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

bool PressRig::settle(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool PressRig::open(const QString &route)
{
    const QStringList steps = route.split(QLatin1Char('>'));
    for (const QString &step : steps) {
        if (step.isEmpty()) {
            continue;
        }
        // The control may still be on its way (a list page, a view made).
        if (!settle([&] { return hand->find(step) != nullptr; })) {
            m_why = step + QStringLiteral(": not in view on ") + current();
            return false;
        }
        const QString before = current();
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
