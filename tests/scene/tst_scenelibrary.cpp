/*
 * Drives the scene library as the app does: the router hands out the screen, its pager asks the
 * scripted server for pages of ten, and the replies become cards in the grid. Replies are scripted
 * before the screen is first fetched, because that sets off the first list request. Tests then
 * press, scroll or confirm, and compare cards, paging index, panels and the recorded requests. Two
 * tests load the QML view into a window to check scrolling and drawn pixels; the others work on
 * the controllers alone.
 */
#include "AlertPanel.h"
#include "ButtonsContainer.h"
#include "CommandBar.h"
#include "DeleteScenePanel.h"
#include "EndPanel.h"
#include "FakeAppPlugin.h"
#include "LoadState.h"
#include "Scene.h"
#include "SceneCard.h"
#include "SceneCardModel.h"
#include "SceneNode.h"
#include "ScenePager.h"
#include "SceneRig.h"
#include "TextTopicPopup.h"
#include "ViewRenderer.h"
#include "WaitPanel.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>

// Pulls the statically linked QML module into this program, so the engine can find the views under
// qrc:/Koutou.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

using Reply = ScriptedHttpServer::Reply;

namespace {
// Critical lines the scene screens log while a test runs (beside QtTest's
// own handling).
QStringList s_criticals;
// Whatever handler was active before keepCriticals; it has to be set while keepCriticals is
// installed, since each message is passed on through it. These are globals because a Qt message
// handler is a plain function and can carry no state of its own.
QtMessageHandler s_previousHandler = nullptr;
void keepCriticals(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only critical lines of the scene category are kept, so noise from Qt or other screens cannot
    // upset the exact comparison in createSceneByText.
    if (type == QtCriticalMsg && qstrcmp(context.category, "koutou.scene") == 0) {
        s_criticals.append(message);
    }
    // Passing every message on keeps QtTest's handler in play, which ignoreMessage() depends on.
    s_previousHandler(type, context, message);
}
} // namespace

// The scene library: paging, categories, the picture filter, deletion,
// stale replies and malformed ones.
class TestSceneLibrary : public QObject
{
    Q_OBJECT

    std::unique_ptr<SceneRig> m_rig;

    // The first call leads to the first list request, so replies and expected log lines must be
    // set before it. The reply itself is handled only when the event loop runs, which leaves time
    // to attach spies after the call.
    Scene *library()
    {
        return qobject_cast<Scene *>(m_rig->router->getSceneNodeByName(QStringLiteral("Scene")));
    }

    // The end panel coming into view at the bottom of the list.
    static void scrollToEnd(Scene *scene)
    {
        // Reports a position 40 units above the lower edge of the list, as if the panel had just
        // come into view there.
        scene->pager()->onScrollEndReached(scene->listTop() + scene->listHeight() - 40);
    }

    static QString path(const QByteArray &bytes) { return QString::fromLatin1(bytes); }

private slots:
    void init()
    {
        m_rig = std::make_unique<SceneRig>();
        QVERIFY(m_rig->start());
    }
    void cleanup() { m_rig.reset(); }

    // A page with fewer than ten scenes ends the list. Ten scenes leave it open, so "10 then 0"
    // needs a second request to learn that nothing follows. Each start is the sum of the pages
    // before it: 0, 10, 20.
    void paging_data()
    {
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QList<int>>("starts");
        QTest::newRow("3") << QList<int>{3} << QList<int>{0};
        QTest::newRow("10 then 0") << QList<int>{10, 0} << QList<int>{0, 10};
        QTest::newRow("10, 10, 5") << QList<int>{10, 10, 5} << QList<int>{0, 10, 20};
    }

    void paging()
    {
        QFETCH(QList<int>, pages);
        QFETCH(QList<int>, starts);
        // Grows with each page scripted, first as the number its scenes start from and in the end
        // as the total: 25 for the last row.
        int first = 0;
        for (int count : pages) {
            // Queued replies are used up in order, one for each request, so page i answers request
            // i.
            m_rig->server.enqueueReply(SceneRig::LibraryPath,
                                       SceneRig::ok(m_rig->page(count, first)));
            first += count;
        }
        Scene *scene = library();
        QSignalSpy received(scene->pager(), &ScenePager::page_received);
        for (int i = 0; i < pages.size(); ++i) {
            QTRY_COMPARE(received.count(), i + 1);
            // Only the last page of each row is a short one, so the list must count as complete
            // after it and not before.
            QCOMPARE(scene->pager()->isAllFetched(), i == pages.size() - 1);
            QVERIFY(!scene->pager()->endPanel()->isWaiting());
            // Also done after the last page, where it must ask for nothing; the list of starts
            // below would show an extra request.
            scrollToEnd(scene);
        }
        // Nothing more is asked once a short page came.
        QTest::qWait(100);
        QCOMPARE(m_rig->starts(SceneRig::LibraryPath), starts);
        QCOMPARE(scene->pager()->cards()->cardCount(), first);
        // The index counts the scenes fetched so far and is what the next request sends as
        // "start".
        QCOMPARE(scene->pager()->currentIndex(), first);
        QCOMPARE(scene->pager()->isEmptyPanelVisible(), first == 0);
        const QJsonObject body = m_rig->server.requests(SceneRig::LibraryPath).first().json();
        QCOMPARE(body.value("type").toString(), QStringLiteral("user"));
        QCOMPARE(body.value("count").toInt(), 10);
        QCOMPARE(body.value("userId").toString(), QStringLiteral("13800138000"));
    }

    // The end panel entering high up in a long list asks for nothing; near
    // the bottom or wholly inside the list it asks for the next page.
    void nextPageOnlyAtTheEnd()
    {
        m_rig->server.setReply(SceneRig::LibraryPath, SceneRig::ok(m_rig->page(10)));
        Scene *scene = library();
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 10);
        // A position 400 units above the top of the list. The first page has arrived by now, so it
        // is the position and not a running request that keeps the pager quiet.
        scene->pager()->onScrollEndReached(scene->listTop() - 400);
        // Gives a request sent by mistake the time to reach the server; without the wait the count
        // could still look right.
        QTest::qWait(50);
        QCOMPARE(m_rig->server.requestCount(SceneRig::LibraryPath), 1);
        scene->pager()->onScrollEndReached(scene->listTop() + 100);
        QVERIFY(m_rig->waitForRequests(SceneRig::LibraryPath, 2));
    }

    // The end panel still in view after a page (the page did not fill the
    // list) asks again on the next report.
    void endPanelStillInViewAsksAgain()
    {
        m_rig->server.setReply(SceneRig::LibraryPath, SceneRig::ok(m_rig->page(10)));
        Scene *scene = library();
        EndPanel *end = scene->pager()->endPanel();
        QSignalSpy reached(end, &EndPanel::scroll_end_reached);
        // Reported while the first page is still on its way. It emits the signal as well and is
        // the first of the two counted below.
        end->reportPosition(scene->listTop() + 200, true);
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 10);
        // The page has come in between, so the panel reports again although it never left the
        // view.
        end->reportPosition(scene->listTop() + 900, true);
        QCOMPARE(reached.count(), 2);
        // No page arrived since the last report, so moving by 5 units while still in view must not
        // emit a third signal.
        end->reportPosition(scene->listTop() + 905, true);
        QCOMPARE(reached.count(), 2);
    }

    void removalBetweenPages()
    {
        // Only one page is queued. The second is added after the removal, so a page asked for too
        // early would not get it.
        m_rig->server.enqueueReply(SceneRig::LibraryPath, SceneRig::ok(m_rig->page(10)));
        m_rig->server.setReply(SceneRig::DeletePath, Reply::json(R"({"retCode":0})"));
        Scene *scene = library();
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 10);
        SceneCard *card = scene->pager()->cards()->shownAt(3);
        // The library opens on the learner's own scenes, which can be deleted but not marked as
        // favorites.
        QVERIFY(card->isDeleteButtonVisible());
        QVERIFY(!card->isFavoriteButtonVisible());
        card->releaseDelete();
        DeleteScenePanel *popup = scene->deleteScenePanel();
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->sceneId(), QStringLiteral("s3"));
        popup->releaseConfirm();
        QTRY_VERIFY(!popup->isVisible());
        // The index goes down with the card because the server's list has shrunk too. The scene
        // that was at position 10 is now at 9; asking from 10 would skip it.
        QCOMPARE(scene->pager()->cards()->cardCount(), 9);
        QCOMPARE(scene->pager()->currentIndex(), 9);
        QCOMPARE(m_rig->server.requests(SceneRig::DeletePath).first().json().value("scId"),
                 QJsonValue("s3"));
        // Brings s10 and s11, so nine cards become eleven, and the second request must have
        // started at 9.
        m_rig->server.enqueueReply(SceneRig::LibraryPath, SceneRig::ok(m_rig->page(2, 10)));
        scrollToEnd(scene);
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 11);
        QCOMPARE(m_rig->starts(SceneRig::LibraryPath), (QList<int>{0, 9}));
    }

    // Cards and index are checked apart because they can differ: a refused deletion takes the card
    // away but leaves the index at 3, while a dropped connection changes neither. The "cancel" row
    // has a good reply ready, so a request sent by mistake would show up as a missing card.
    void deletePopup_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("cardsLeft");
        QTest::addColumn<int>("index");
        QTest::newRow("cancel") << false << Reply::json(R"({"retCode":0})") << 3 << 3;
        QTest::newRow("deleted") << true << Reply::json(R"({"retCode":0})") << 2 << 2;
        // The card goes whatever the server said; the index stays, as the
        // server's list still holds the scene.
        QTest::newRow("server error still removes")
            << true << Reply::json(R"({"retCode":3,"ErrorMsg":"只能删除自己创建的场景"})") << 2
            << 3;
        QTest::newRow("transfer failed keeps it") << true << Reply::drop() << 3 << 3;
    }

    void deletePopup()
    {
        QFETCH(bool, confirm);
        QFETCH(Reply, reply);
        QFETCH(int, cardsLeft);
        QFETCH(int, index);
        m_rig->server.setReply(SceneRig::LibraryPath, SceneRig::ok(m_rig->page(3)));
        m_rig->server.setReply(SceneRig::DeletePath, reply);
        Scene *scene = library();
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 3);
        scene->pager()->cards()->shownAt(0)->releaseDelete();
        DeleteScenePanel *popup = scene->deleteScenePanel();
        QVERIFY(popup->isVisible());
        if (confirm) {
            popup->releaseConfirm();
            // After a confirmation the popup stays until the request has ended, hence the wait;
            // cancelling closes it at once.
            QTRY_VERIFY(!popup->isVisible());
        } else {
            popup->releaseCancel();
            QVERIFY(!popup->isVisible());
            // Leaves time for a wrongly sent delete request to arrive before the count is checked.
            QTest::qWait(50);
        }
        // (The network stack sends a request once more when its connection
        // was dropped.)
        QCOMPARE(qMin(m_rig->server.requestCount(SceneRig::DeletePath), 1), confirm ? 1 : 0);
        QCOMPARE(scene->pager()->cards()->cardCount(), cardsLeft);
        QCOMPARE(scene->pager()->currentIndex(), index);
    }

    void deleteWhileDeleting()
    {
        m_rig->server.setReply(SceneRig::LibraryPath, SceneRig::ok(m_rig->page(3)));
        // The reply is held back so that the first deletion is still running when the second
        // confirmation comes.
        m_rig->server.setReply(SceneRig::DeletePath, Reply::hold());
        Scene *scene = library();
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 3);
        DeleteScenePanel *popup = scene->deleteScenePanel();
        // Opens the popup for a scene id directly, without going through a card's delete button.
        popup->deleteScene("s0");
        popup->releaseConfirm();
        QTest::ignoreMessage(QtCriticalMsg,
                             "##An error occurred in the delete scene HTTP request.");
        // The second confirmation is refused with a log line. It neither closes the popup nor
        // sends another request: one reply is held below, and only one card goes.
        popup->releaseConfirm();
        QVERIFY(popup->isVisible());
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        m_rig->server.releaseHeld(Reply::json(R"({"retCode":0})"));
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(scene->pager()->cards()->cardCount(), 2);
    }

    void categories()
    {
        // Answers by the type asked for and uses it as the id prefix: "user" gives user0 and
        // user1, "system" gives system0 to system3. The ids thus tell which category a card came
        // from.
        m_rig->server.setHandler(SceneRig::LibraryPath, [this](const auto &request) {
            const QString type = request.json().value("type").toString();
            return SceneRig::ok(m_rig->page(type == "user" ? 2 : 4, 0, type));
        });
        Scene *scene = library();
        QCOMPARE(scene->buttons()->highlighted(), ButtonsContainer::UserdefineButton);
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 2);
        QVERIFY(scene->pager()->cards()->shownAt(0)->isDeleteButtonVisible());

        scene->pressCategory(ButtonsContainer::RecommendButton);
        QCOMPARE(scene->buttons()->highlighted(), ButtonsContainer::RecommendButton);
        // The old cards go the moment the category is pressed, before any reply, so cards of two
        // categories never stand side by side here.
        QCOMPARE(scene->pager()->cards()->cardCount(), 0);
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 4);
        SceneCard *card = scene->pager()->cards()->shownAt(0);
        QCOMPARE(card->scId(), QStringLiteral("system0"));
        QVERIFY(card->isFavoriteButtonVisible());
        QVERIFY(!card->isDeleteButtonVisible());

        scene->pressCategory(ButtonsContainer::UserdefineButton);
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 2);
        QCOMPARE(scene->pager()->cards()->shownAt(0)->scId(), QStringLiteral("user0"));
        // Each switch starts over at 0, going back to the first category included; nothing is kept
        // from the earlier visit.
        QCOMPARE(m_rig->starts(SceneRig::LibraryPath), (QList<int>{0, 0, 0}));
    }

    // A learner without own scenes starts on the recommended ones; later
    // an empty list of own scenes stays what it is.
    void noOwnScenesStartsOnRecommended()
    {
        // No "user" scenes and four "system" ones, so the number of cards alone shows which
        // category ended up in the grid.
        m_rig->server.setHandler(SceneRig::LibraryPath, [this](const auto &request) {
            const QString type = request.json().value("type").toString();
            return SceneRig::ok(m_rig->page(type == "user" ? 0 : 4, 0, type));
        });
        Scene *scene = library();
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 4);
        QCOMPARE(scene->contentType(), QStringLiteral("system"));
        QCOMPARE(scene->buttons()->highlighted(), ButtonsContainer::RecommendButton);
        scene->pressCategory(ButtonsContainer::UserdefineButton);
        QTRY_VERIFY(scene->pager()->isEmptyPanelVisible());
        QTest::qWait(100);
        QCOMPARE(scene->contentType(), QStringLiteral("user"));
        // Three requests: the empty own list, the recommended list it gave way to, and the own
        // list once more. A fourth would mean that the screen had switched away again although the
        // learner chose this category.
        QCOMPARE(m_rig->server.requestCount(SceneRig::LibraryPath), 3);
    }

    // A page of the category left behind never reaches the grid: page 1 of
    // the category chosen is asked for instead.
    void staleReplyAcrossCategorySwitch()
    {
        // Holds the first request, for the learner's own scenes, so that the switch takes place
        // while it is still unanswered.
        m_rig->server.setReply(SceneRig::LibraryPath, Reply::hold());
        Scene *scene = library();
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        scene->pressCategory(ButtonsContainer::RecommendButton);
        // The press sends nothing yet. The pager waits for the running request to end and asks for
        // the new category only then, with the end panel still showing that it is busy.
        QCOMPARE(m_rig->server.requestCount(SceneRig::LibraryPath), 1);
        QVERIFY(scene->pager()->endPanel()->isWaiting());
        // Has to be set before the held reply is released, because that reply is what sets off the
        // next request.
        m_rig->server.setReply(SceneRig::LibraryPath,
                               SceneRig::ok(m_rig->page(10, 0, QStringLiteral("system"))));
        m_rig->server.releaseHeld(SceneRig::ok(m_rig->page(10, 0, QStringLiteral("user"))));
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 10);
        QCOMPARE(scene->pager()->cards()->shownAt(0)->scId(), QStringLiteral("system0"));
        QVERIFY(scene->pager()->cards()->shownAt(0)->isFavoriteButtonVisible());
        // The dropped page must not count: adding it would give 20, and the next page would then
        // skip ten scenes.
        QCOMPARE(scene->pager()->currentIndex(), 10);
        const auto requests = m_rig->server.requests(SceneRig::LibraryPath);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(1).json().value("type").toString(), QStringLiteral("system"));
        QCOMPARE(requests.at(1).json().value("start").toInt(), 0);
    }

    void pictureFilter()
    {
        // A picture scene here is one whose type is not "TEXT", so "a" (DIALOG) and "c" (WORD)
        // stay while "b" and "d" are hidden.
        QJsonArray items{m_rig->summary("a", "DIALOG"), m_rig->summary("b", "TEXT"),
                         m_rig->summary("c", "WORD"), m_rig->summary("d", "TEXT")};
        m_rig->server.setReply(
            SceneRig::LibraryPath,
            SceneRig::ok(
                QJsonDocument(QJsonObject{{"retCode", 0}, {"SceneInfoItems", items}}).toJson()));
        Scene *scene = library();
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 4);
        QCOMPARE(scene->pager()->cards()->shownAt(1)->kind(), QStringLiteral("text"));
        scene->pressCategory(ButtonsContainer::ImageButton);
        QCOMPARE(scene->buttons()->highlighted(), ButtonsContainer::ImageButton);
        // The row count is that of the shown cards, while cardCount() further down still counts
        // all four held by the model.
        QCOMPARE(scene->pager()->cards()->rowCount(), 2);
        QCOMPARE(scene->pager()->cards()->shownAt(0)->scId(), QStringLiteral("a"));
        QCOMPARE(scene->pager()->cards()->shownAt(1)->scId(), QStringLiteral("c"));
        QCOMPARE(scene->pager()->cards()->cardCount(), 4);
        QTest::qWait(50);
        // The filter works on the cards already loaded, so the first request remains the only one.
        QCOMPARE(m_rig->server.requestCount(SceneRig::LibraryPath), 1);
        // A reload shows every card again, text ones included.
        scene->pressCategory(ButtonsContainer::RecommendButton);
        QTRY_COMPARE(scene->pager()->cards()->rowCount(), 4);
    }

    void recommendedTextScenesInDetail()
    {
        // One scene is served for both categories, so only the category can decide the kind of
        // card: plain text among the learner's own scenes, detailed among the recommended ones.
        QJsonArray items{m_rig->summary("t", "TEXT")};
        m_rig->server.setReply(
            SceneRig::LibraryPath,
            SceneRig::ok(
                QJsonDocument(QJsonObject{{"retCode", 0}, {"SceneInfoItems", items}}).toJson()));
        Scene *scene = library();
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 1);
        QCOMPARE(scene->pager()->cards()->shownAt(0)->kind(), QStringLiteral("text"));
        scene->pressCategory(ButtonsContainer::RecommendButton);
        // Pressing a category empties the grid at once, so this waits for the new card and is not
        // satisfied by the old one.
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 1);
        QCOMPARE(scene->pager()->cards()->shownAt(0)->kind(), QStringLiteral("detailed"));
    }

    // Any reply that parses as JSON ends in the empty panel, even with keys missing or of the
    // wrong type; text that is not JSON does not. An empty log means that no critical line is
    // expected, and the malformed replies are logged with their body in full.
    void badListReplies_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("emptyPanel");
        QTest::addColumn<QString>("log");
        QTest::newRow("empty list")
            << SceneRig::ok(R"({"retCode":0,"SceneInfoItems":[]})") << true << QString();
        QTest::newRow("not JSON") << Reply::text("<html>") << false
                                  << "##unexcepted response in getRecommendScene request:<html>";
        QTest::newRow("no SceneInfoItems")
            << SceneRig::ok(R"({"retCode":0})") << true
            << R"(##unexcepted response in getRecommendScene request:{"retCode":0})";
        QTest::newRow("no retCode")
            << SceneRig::ok(R"({"SceneInfoItems":[]})") << true
            << R"(##unexcepted response in getRecommendScene request:{"SceneInfoItems":[]})";
        QTest::newRow("SceneInfoItems not a list")
            << SceneRig::ok(R"({"retCode":0,"SceneInfoItems":{}})") << true
            << R"(##unexcepted response in getRecommendScene request:{"retCode":0,"SceneInfoItems":{}})";
        // The list in this reply is well formed, but the non-zero retCode decides, and the log
        // shows the server's own message in place of the body.
        QTest::newRow("server failed")
            << SceneRig::ok(R"({"retCode":1,"ErrorMsg":"参数 type 无效","SceneInfoItems":[]})")
            << true << "##server failed to handle getRecommendScene request,error: 参数 type 无效";
    }

    void badListReplies()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, emptyPanel);
        QFETCH(QString, log);
        m_rig->server.setReply(SceneRig::LibraryPath, reply);
        if (!log.isEmpty()) {
            // The lines are logged while the first page is handled, so they must be announced
            // before library() is called.
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(log));
        }
        Scene *scene = library();
        // The spinner has to stop for every kind of reply, or the learner would be left looking at
        // a busy list.
        QTRY_VERIFY(!scene->pager()->endPanel()->isWaiting());
        QCOMPARE(scene->pager()->isEmptyPanelVisible(), emptyPanel);
        QCOMPARE(scene->pager()->cards()->cardCount(), 0);
        // The index stays at 0, so another attempt would again ask for the first page.
        QCOMPARE(scene->pager()->currentIndex(), 0);
    }

    void transferFailureStopsTheSpinnerAndRetries()
    {
        // A first page, then a failed second one: the cards stay, the
        // spinner stops, the failure is told; the retry asks for page 2.
        m_rig->server.enqueueReply(SceneRig::LibraryPath, SceneRig::ok(m_rig->page(10)));
        // The queued page is used first; from the second request on, this standing reply drops the
        // connection.
        m_rig->server.setReply(SceneRig::LibraryPath, Reply::drop());
        QTest::ignoreMessage(QtCriticalMsg,
                             "##server failed to handle getRecommendScene request,error");
        Scene *scene = library();
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 10);
        // Asks for the second page directly, so the test does not depend on scroll positions.
        scene->pager()->requestPage();
        QTRY_VERIFY(scene->pager()->load()->isFailed());
        QVERIFY(!scene->pager()->isLoading());
        QVERIFY(!scene->pager()->endPanel()->isWaiting());
        QCOMPARE(scene->pager()->load()->failureText(), LoadState::NetworkFailedText);
        QCOMPARE(scene->pager()->cards()->cardCount(), 10);

        m_rig->server.setReply(SceneRig::LibraryPath, SceneRig::ok(m_rig->page(2, 10)));
        // The network stack may have sent the dropped request more than once. Clearing the log
        // makes first() below the request of the retry.
        m_rig->server.clearRequests();
        scene->pager()->load()->pressRetry();
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 12);
        QVERIFY(!scene->pager()->load()->isFailed());
        // The failed attempt did not move the index, so the retry starts at 10 and the two new
        // scenes make twelve.
        QCOMPARE(
            m_rig->server.requests(SceneRig::LibraryPath).first().json().value("start").toInt(),
            10);
    }

    void tapStartsThePractice()
    {
        m_rig->server.setReply(SceneRig::LibraryPath, SceneRig::ok(m_rig->page(3)));
        Scene *scene = library();
        QSignalSpy started(scene, &SceneNode::start_practice_scene);
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 3);
        SceneCard *card = scene->pager()->cards()->shownAt(2);
        card->setDesktop(false);
        // Held for 80 ms and moved by about 2.8 units, well inside the touch rule of 200 ms and 10
        // units. The tap must travel from the card through the grid and the screen to its own
        // signal.
        card->press(QPointF(10, 10), 100);
        card->release(QPointF(12, 12), 180);
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().at(0).toString(), QStringLiteral("s2"));
        QCOMPARE(started.first().at(1).toString(), QStringLiteral("DIALOG"));
    }

    // "starts" tells whether the new practice opens, and an empty banner or log means that none
    // may appear. The rows keep the kinds of failure apart: a refused topic shows no banner, a
    // lost connection and a malformed reply each show their own.
    void createSceneByText_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("log");
        QTest::newRow("created") << "去医院看牙" << Reply::json(R"({"retCode":0,"scId":"user-1"})")
                                 << true << QString() << QString();
        // The text is not trimmed: three spaces count as a topic and reach the server unchanged.
        QTest::newRow("only spaces are sent") << "   " << Reply::json(R"({"retCode":0,"scId":"u"})")
                                              << true << QString() << QString();
        // Refused before anything is sent, so the reply in this row is never used.
        QTest::newRow("empty") << "" << Reply::json("{}") << false << "描述文本为空"
                               << "###scene text is empty!";
        // The library says nothing when the server refuses a topic.
        QTest::newRow("refused") << "x" << Reply::json(R"({"retCode":6,"ErrorMsg":"失败"})")
                                 << false << QString() << QString();
        // "服务器繁忙" only when the server says so: no answer is the network.
        QTest::newRow("transfer failed")
            << "x" << Reply::drop() << false << "网络连接失败，请检查网络后重试"
            << "##failed to submit create scene by text";
        // The id is a number where a string is expected, so the reply counts as malformed although
        // retCode is 0.
        QTest::newRow("no scene id")
            << "x" << Reply::json(R"({"retCode":0,"scId":7})") << false << "服务器异常，请稍后重试"
            << R"(##unexcepted response in in creating scene request:{"retCode":0,"scId":7})";
    }

    void createSceneByText()
    {
        QFETCH(QString, topic);
        QFETCH(Reply, reply);
        QFETCH(bool, starts);
        QFETCH(QString, banner);
        QFETCH(QString, log);
        const QByteArray path = "/logic/content/createSceneByText";
        m_rig->server.setReply(SceneRig::LibraryPath, SceneRig::ok(m_rig->page(3)));
        m_rig->server.setReply(path, reply);
        // Brings the library on screen through the tab bar, so the router's current screen and the
        // bar's visibility can be compared at the end.
        m_rig->router->commandBar()->pressTab(1);
        Scene *scene = library();
        TextTopicPopup *popup = scene->topicPopup();
        // Leftover text from an earlier visit: pressing the topic button has to open the popup
        // empty.
        popup->editText(QStringLiteral("old topic"));
        scene->pressTopic();
        QVERIFY(popup->isOpened());
        QCOMPARE(popup->getText(), QString());
        QCOMPARE(popup->top(), scene->listTop());
        popup->editText(topic);

        QStringList order;
        // Notes the popup's state at the moment the signal is sent, which a check after the test's
        // waits could no longer see. The practice must start with the popup already closed.
        connect(scene, &SceneNode::start_practice_scene, this,
                [&](const QString &id, const QString &type) {
                    order << QStringLiteral("start %1 %2 popup %3")
                                 .arg(id, type, popup->isOpened() ? "open" : "closed");
                });
        if (!log.isEmpty()) {
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(log));
        }
        s_criticals.clear();
        // Installed after the setup, so only lines logged from the submission on are kept. The
        // guard puts the old handler back even when a failing check returns early.
        s_previousHandler = qInstallMessageHandler(keepCriticals);
        auto restore = qScopeGuard([] { qInstallMessageHandler(s_previousHandler); });
        // Everything up to waitForRequests() below is checked before the event loop runs again, so
        // the busy state has to be in place when this call returns.
        scene->createSceneByText();
        if (!topic.isEmpty()) {
            // The waiting view: busy panel, no tab bar, no popup.
            QVERIFY(!scene->isWorking());
            QVERIFY(scene->waitPanel()->isVisible());
            QVERIFY(!m_rig->router->commandBar()->isVisible());
            QVERIFY(!popup->isOpened());
            QVERIFY(m_rig->waitForRequests(path, 1));
            // isWorking() is false during the wait and turns true again once the reply has been
            // dealt with, whether it was good or bad.
            QTRY_VERIFY(scene->isWorking());
            QCOMPARE(m_rig->server.requests(path).first().json().value("text").toString(), topic);
        } else {
            // With an empty topic the screen never enters the waiting state; the pause only gives
            // a wrongly sent request time to show.
            QTest::qWait(50);
            QCOMPARE(m_rig->server.requestCount(path), 0);
        }
        QVERIFY(!scene->waitPanel()->isVisible());
        // The practice of a new scene shows at once; otherwise the library with its tab bar.
        QCOMPARE(m_rig->router->currentDisplayName(),
                 starts ? QStringLiteral("DialogScene") : QStringLiteral("Scene"));
        QCOMPARE(m_rig->router->commandBar()->isVisible(), !starts);
        if (starts) {
            // The expected id is read from the scripted reply itself, so the "created" row has to
            // give "start user-1 DIALOG popup closed", once.
            const QString id =
                m_rig->server.requests(path).first().json().isEmpty()
                    ? QString()
                    : QJsonDocument::fromJson(reply.body).object().value("scId").toString();
            QCOMPARE(order, QStringList{QStringLiteral("start %1 DIALOG popup closed").arg(id)});
        } else {
            QVERIFY(order.isEmpty());
            // The learner's topic is still there to try again.
            QCOMPARE(popup->isOpened(), true);
            QCOMPARE(popup->getText(), topic);
        }
        // Stricter than ignoreMessage(), which lets further lines pass: the scene category may log
        // the announced line once and no other.
        QCOMPARE(s_criticals, log.isEmpty() ? QStringList() : QStringList{log});
        QCOMPARE(m_rig->router->alertPanel()->isVisible(), !banner.isEmpty());
        if (!banner.isEmpty()) {
            QCOMPARE(m_rig->router->alertPanel()->errorText(), banner);
        }
    }

    // The row's height is in pixels and the result in layout units: 120 pixels at 0.5 pixels a
    // unit are 240 units. A height of 0 gives the same 141 as no height at all, and -1 means that
    // the test sets none.
    void statusBarMovesTheLayout_data()
    {
        QTest::addColumn<int>("statusBarPixels");
        QTest::addColumn<double>("headTop");
        // 600 pixels across: 0.5 pixels a unit.
        QTest::newRow("no host") << -1 << 141.0;
        QTest::newRow("120 pixels") << 120 << 240.0;
        QTest::newRow("zero") << 0 << 141.0;
    }

    void statusBarMovesTheLayout()
    {
        QFETCH(int, statusBarPixels);
        QFETCH(double, headTop);
        if (statusBarPixels >= 0) {
            // Set before the screen is fetched, so the layout is checked as it stands from the
            // start.
            m_rig->constants.setStatusBarHeight(statusBarPixels);
        }
        Scene *scene = library();
        QCOMPARE(scene->headTop(), headTop);
        // Head, button bar and list are stacked without gaps, so each top is the one before plus a
        // fixed height, and all of them move along with the status bar.
        QCOMPARE(scene->barTop(), headTop + Scene::HeadHeight);
        QCOMPARE(scene->listTop(), headTop + Scene::HeadHeight + Scene::BarHeight);
        // The list reaches down to the tab bar.
        QCOMPARE(scene->listTop() + scene->listHeight(), m_rig->conf.QXScreenHeight() - 288);
    }

    void cameraButtonAsksTheHost()
    {
        // Declared before the router that is given its address, so it is destroyed after it.
        FakeAppPlugin host;
        // The rig's own router was built without a host, so this test makes a second one on the
        // same configuration.
        appmain router(&m_rig->conf, &host, ScreenCatalog::screens(), &m_rig->constants);
        auto *scene = qobject_cast<Scene *>(router.getSceneNodeByName(QStringLiteral("Scene")));
        QVERIFY(scene);
        scene->pressCamera();
        QCOMPARE(host.callCount(QStringLiteral("getImagesByCamera")), 1);
    }

    // Without a camera host the library says so, as home does.
    void cameraButtonWithoutAHostSaysThereIsNone()
    {
        appmain router(&m_rig->conf, nullptr, ScreenCatalog::screens(), &m_rig->constants);
        auto *scene = qobject_cast<Scene *>(router.getSceneNodeByName(QStringLiteral("Scene")));
        QVERIFY(scene);
        // The screen is put on display before the press, as it would be when a learner taps the
        // button, and the notice then appears on this router's alert panel.
        router.display(QStringLiteral("Scene"));
        scene->pressCamera();
        QVERIFY(router.alertPanel()->isVisible());
        QCOMPARE(router.alertPanel()->noticeText(), Scene::NoCameraWarning);
    }

    // The drawn grid asks for the next page when it is scrolled to its end,
    // and for nothing once a short page came.
    void scrolledGridAsksForPages()
    {
        // The starts 0 and 10 get full pages, and 20 gets five scenes, which ends the list at 25.
        m_rig->server.setHandler(SceneRig::LibraryPath, [this](const auto &request) {
            const int start = request.json().value("start").toInt();
            return SceneRig::ok(m_rig->page(start < 20 ? 10 : 5, start));
        });
        Scene *scene = library();
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Koutou/scene/SceneView.qml")));
        // The controller is passed as an initial property, so the view's bindings find it while
        // the view is being created and not only afterwards.
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{"controller", QVariant::fromValue(scene)}})));
        QVERIFY2(view, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(600, 1067);
        view->setSize(QSizeF(1200, m_rig->conf.QXScreenHeight()));
        // The view is laid out 1200 units wide and drawn at half size to fit the 600 pixel window.
        // Scaling from the top left corner keeps it at the window's origin.
        view->setScale(0.5);
        view->setTransformOrigin(QQuickItem::TopLeft);
        view->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem *grid = nullptr;
        for (QQuickItem *item : view->findChildren<QQuickItem *>()) {
            // The list view's C++ class is private to Qt Quick, so it is found by its class name.
            if (item->inherits("QQuickListView")) {
                grid = item;
            }
        }
        QVERIFY(grid);
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 10);
        // Ten cards have been drawn and nothing was scrolled, so the first request has to be the
        // only one.
        QTest::qWait(100);
        QCOMPARE(m_rig->server.requestCount(SceneRig::LibraryPath), 1);
        for (int page = 2; page <= 3; ++page) {
            QTRY_VERIFY(!scene->pager()->isLoading());
            // The grid has laid out the rows it has (two cards a row, 630 units each).
            const int rows = (scene->pager()->cards()->cardCount() + 1) / 2;
            // Ten cards give 5 x 630 = 3150 units and twenty give 6300. Waiting for that height
            // keeps the end computed below from being based on the grid as it was before the page
            // came.
            QTRY_COMPARE(grid->property("contentHeight").toDouble(), rows * 630.0);
            // The largest contentY at which the last row and the bottom margin are in view.
            // originY is included because a ListView may place its first row somewhere other than
            // 0.
            const double end = grid->property("originY").toDouble() +
                               grid->property("contentHeight").toDouble() +
                               grid->property("bottomMargin").toDouble() - grid->height();
            grid->setProperty("contentY", end);
            // `page` equals the number of requests made by then: the first page came by itself and
            // each scroll adds one.
            QVERIFY(m_rig->waitForRequests(SceneRig::LibraryPath, page));
        }
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 25);
        QVERIFY(scene->pager()->isAllFetched());
        // Goes up and down again, so the end comes into view anew; with all scenes fetched this
        // must not ask the server a fourth time.
        grid->setProperty("contentY", 0);
        QTest::qWait(50);
        grid->setProperty("contentY", grid->property("contentHeight").toDouble());
        QTest::qWait(100);
        QCOMPARE(m_rig->starts(SceneRig::LibraryPath), (QList<int>{0, 10, 20}));
        // Destroys the view while the window is still there. The window is declared later and
        // would otherwise be destroyed first.
        view.reset();
    }

    // The drawn library: the cards' pictures in their picture areas, and the
    // topic popup over the list once opened.
    void drawnLibrary()
    {
        m_rig->server.setReply(SceneRig::LibraryPath, SceneRig::ok(m_rig->page(3)));
        Scene *scene = library();
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 3);
        // The pictures arrive after the list, so the drawing has to wait for the first card's
        // picture or its area would still be without one.
        QTRY_VERIFY(scene->pager()->cards()->shownAt(0)->hasPicture());
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        // Here one unit is one pixel, so positions taken from the controller can be used directly
        // as pixel positions.
        const QSize size(1200, int(m_rig->conf.QXScreenHeight()));
        const QString view = QStringLiteral("qrc:/Koutou/scene/SceneView.qml");
        const QImage plain =
            renderView(engine, view, scene, size, ViewSettle::AnimationsEnded, "scene-library");
        QVERIFY(!plain.isNull());
        // The middle of the first card's picture: the fixture's dark green picture.
        const QPoint picture(30 + 15 + 270, int(scene->listTop()) + 20 + 169);
        const QColor drawn = plain.pixelColor(picture);
        // Qt's dark green is red 0, green 128, blue 0. The loose bounds leave room for small
        // shifts in scaling and drawing, but exclude a white or grey card.
        QVERIFY2(drawn.green() > 90 && drawn.red() < 40 && drawn.blue() < 40,
                 qPrintable(drawn.name()));

        // Opened while the library is on screen, as the topic button does.
        QQmlComponent component(&engine, QUrl(view));
        // A second copy of the view on the same controller, this time in a window the test holds
        // on to, so it can act on the view and then take the picture.
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{"controller", QVariant::fromValue(scene)}})));
        QVERIFY(item);
        QQuickWindow window;
        window.setColor(Qt::white);
        window.resize(size);
        item->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QObject *popup = nullptr;
        for (QObject *child : item->findChildren<QObject *>()) {
            // The popup is no visual item, so all child objects are searched, and its class is
            // matched by name.
            if (child->inherits("QQuickPopup")) {
                popup = child;
            }
        }
        QVERIFY(popup);
        scene->pressTopic();
        // Opened once its way in has ended; then the frame has it over the cards.
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), 10000);
        QImage withPopup;
        // Each attempt takes a new picture and keeps it, so withPopup ends up as the first frame
        // in which the popup covers the spot that was green before. That same frame is the one
        // saved.
        QTRY_VERIFY_WITH_TIMEOUT((withPopup = window.grabWindow()).pixelColor(picture) != drawn,
                                 10000);
        saveViewShot(withPopup, QStringLiteral("scene-topic"));
        scene->topicPopup()->close();
    }

    void reloadsEveryTimeItIsShown()
    {
        m_rig->server.setReply(SceneRig::LibraryPath, SceneRig::ok(m_rig->page(3)));
        m_rig->router->display(QStringLiteral("Scene"));
        Scene *scene = library();
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 3);
        QCOMPARE(m_rig->server.requestCount(SceneRig::LibraryPath), 1);
        // Watches the first card of the first visit: its becoming null proves that the grid was
        // filled anew and that the old cards were destroyed.
        QPointer<SceneCard> first = scene->pager()->cards()->shownAt(0);
        m_rig->router->display(QStringLiteral("QxHome"));
        m_rig->router->display(QStringLiteral("Scene"));
        // Awaited before the count is compared, since the three old cards might otherwise satisfy
        // it.
        QVERIFY(m_rig->waitForRequests(SceneRig::LibraryPath, 2));
        QTRY_COMPARE(scene->pager()->cards()->cardCount(), 3);
        QTRY_VERIFY(first.isNull());
        // Both visits ask from 0, so coming back begins a new list and does not go on with the old
        // one.
        QCOMPARE(m_rig->starts(SceneRig::LibraryPath), (QList<int>{0, 0}));
    }
};

QTEST_MAIN(TestSceneLibrary)
#include "tst_scenelibrary.moc"
