/*
 * Drives the favorites and practice history screens against a scripted HTTP server and checks the
 * cards, requests, navigation and log messages that result. A test first sets or queues its
 * replies and then opens the screen, because opening already sends the first list request. Replies
 * arrive through the event loop, so results are polled with the QTRY macros, and short fixed waits
 * are kept for proving that nothing more happens. From a loaded list a test taps a card, scrolls
 * to the end or goes back, then compares what the router shows with what the server received.
 * Server and router live in one rig that is rebuilt for every test row, so queued replies and
 * request counts never carry over.
 */
#include "AlertPanel.h"
#include "RecordContentItems.h"
#include "ReportItem.h"
#include "EndPanel.h"
#include "PracticeScreen.h"
#include "QXHttpRequest.h"
#include "RecordHead.h"
#include "RecordScene.h"
#include "SceneCard.h"
#include "SceneCardModel.h"
#include "ScenePager.h"
#include "SceneRig.h"
#include "RankPanel.h"
#include "LoadState.h"
#include "ReplyText.h"
#include "UserFavorite.h"
#include "UserHistory.h"

#include <QPointer>

using Reply = ScriptedHttpServer::Reply;

namespace {

// Builds a successful list reply whose entries are numbered from first on: historyPage(5, 20,
// true) gives "Coffee 20" to "Coffee 24" with report-20 to report-24. All entries share one scId,
// so only the title and the report id tell them apart.
QByteArray historyPage(int count, int first, bool withReportIds)
{
    QJsonArray items;
    for (int i = first; i < first + count; ++i) {
        QJsonObject s{{"scId", "coffee-shop"},
                      {"title", "Coffee " + QString::number(i)},
                      {"type", "DIALOG"},
                      {"isFavorite", false},
                      {"imageURLs", QJsonArray{"http://127.0.0.1:1/p.png"}},
                      {"text", ""},
                      {"difficult", 2},
                      {"times", 1},
                      {"roles", QJsonArray{"Waiter", "Guest"}}};
        // The key is left out altogether rather than set to an empty text, which is the case the
        // scene id fallback test needs.
        if (withReportIds) {
            s.insert("reportId", "report-" + QString::number(i));
        }
        items.append(s);
    }
    return QJsonDocument(QJsonObject{{"retCode", 0}, {"SceneInfoItems", items}})
        .toJson(QJsonDocument::Compact);
}

// Puts the same number into all three scores and leaves the sentence list empty. A test that gives
// each reply its own total can then tell from the viewer which reply filled it.
QByteArray record(int total)
{
    const QJsonObject report{{"scId", "coffee-shop"},
                             {"scType", "DIALOG"},
                             {"reportInfo", QJsonObject{{"totalScore", total},
                                                        {"pronScore", total},
                                                        {"fluScore", total},
                                                        {"sentInfo", QJsonArray{}}}}};
    return QJsonDocument(QJsonObject{{"retCode", 0}, {"ReportInfo", report}})
        .toJson(QJsonDocument::Compact);
}

// Presses and releases at the same point, so the gesture contains no movement. Desktop mode is
// switched off before the press.
void tap(SceneCard *card)
{
    card->setDesktop(false);
    card->press(QPointF(5, 5), 0);
    card->release(QPointF(5, 5), 50);
}

} // namespace

// The favorites and the practice history, opened from the personal screen.
class TestSceneLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<SceneRig> m_rig;

    // Creates the screen through the router and then displays it under the name it reports itself.
    // If the router returns no screen of the requested type, the result is null and nothing is
    // displayed. Replies have to be in place before this call.
    template<class Screen> Screen *open()
    {
        auto *screen = qobject_cast<Screen *>(m_rig->router->createScreen(Screen::SceneName));
        if (screen) {
            m_rig->router->display(screen->name());
        }
        return screen;
    }

    // Calls the pager's handler directly with a position 40 above the lower edge of the list, so
    // no real scrolling is needed. With a top of 100 and a height of 600 it passes 660.
    static void scrollToEnd(SceneListScreen *screen)
    {
        screen->pager()->onScrollEndReached(screen->listTop() + screen->listHeight() - 40);
    }

private slots:
    // Qt Test runs this before every test function and every data row. "Mine" is displayed before
    // any list opens, so that going back has a screen to return to.
    void init()
    {
        m_rig = std::make_unique<SceneRig>();
        QVERIFY(m_rig->start());
        m_rig->router->display(QStringLiteral("Mine"));
    }
    // Runs after a failed test too. It destroys the rig, so no screen or card pointer may outlive
    // the test that obtained it.
    void cleanup() { m_rig.reset(); }

    // Loads pages of 10, 10 and 5 entries. The short third page is what marks the list as fully
    // fetched, and the scroll made after it must send no fourth request.
    void historyPages()
    {
        for (int first : {0, 10, 20}) {
            m_rig->server.enqueueReply(
                SceneRig::HistoryPath,
                SceneRig::ok(historyPage(first == 20 ? 5 : 10, first, true)));
        }
        UserHistory *history = open<UserHistory>();
        QVERIFY(history);
        QCOMPARE(m_rig->router->currentDisplayName(), UserHistory::SceneName);
        for (int page = 1; page <= 3; ++page) {
            // Page 3 gives qMin(25, 30) = 25, since the last page holds only five entries.
            QTRY_COMPARE(history->pager()->cards()->cardCount(), qMin(25, page * 10));
            QCOMPARE(history->pager()->isAllFetched(), page == 3);
            scrollToEnd(history);
        }
        // A missing request cannot be polled for, so this leaves time for an unwanted fourth one
        // to arrive before the starts are compared.
        QTest::qWait(50);
        QCOMPARE(m_rig->starts(SceneRig::HistoryPath), (QList<int>{0, 10, 20}));
        SceneCard *card = history->pager()->cards()->shownAt(0);
        // Cards in the history offer neither the heart nor the delete button, unlike the
        // favorites, where the heart is shown.
        QVERIFY(!card->isFavoriteButtonVisible());
        QVERIFY(!card->isDeleteButtonVisible());
    }

    // Crosses three replies with the two screens. An empty list shows the empty panel on both, but
    // after a failed or malformed reply only the history shows it. An empty log column means that
    // no critical message is expected.
    void emptyLists_data()
    {
        QTest::addColumn<bool>("history");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("emptyPanel");
        QTest::addColumn<QString>("log");
        const Reply empty = SceneRig::ok(R"({"retCode":0,"SceneInfoItems":[]})");
        // This reply carries a well-formed empty list as well, so only the retCode separates it
        // from the plain empty one.
        const Reply failed =
            SceneRig::ok(R"({"retCode":1,"ErrorMsg":"参数 start 无效","SceneInfoItems":[]})");
        const Reply malformed = SceneRig::ok(R"({"retCode":0})");
        QTest::newRow("favorites empty") << false << empty << true << QString();
        QTest::newRow("history empty") << true << empty << true << QString();
        QTest::newRow("favorites failed")
            << false << failed << false
            << "##server failed to handle getFavoriteScene request,error: 参数 start 无效";
        QTest::newRow("history failed")
            << true << failed << true
            << "##server failed to handle getPracticeHistory request,error: 参数 start 无效";
        QTest::newRow("favorites malformed")
            << false << malformed << false
            << R"(##unexcepted response in getFavoriteScene request:{"retCode":0})";
        QTest::newRow("history malformed")
            << true << malformed << true
            << R"(##unexcepted response in getPracticeHistory request:{"retCode":0})";
    }

    void emptyLists()
    {
        QFETCH(bool, history);
        QFETCH(Reply, reply);
        QFETCH(bool, emptyPanel);
        QFETCH(QString, log);
        m_rig->server.setReply(history ? SceneRig::HistoryPath : SceneRig::FavoritesPath, reply);
        // The message must be announced before the screen opens, since opening triggers the
        // request that logs it. Qt Test also fails the test if an announced message never appears,
        // so this checks the log text exactly.
        if (!log.isEmpty()) {
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(log));
        }
        // The cast gives both branches a common pointer type; two sibling screen types would not
        // compile in one conditional expression.
        SceneListScreen *screen =
            history ? static_cast<SceneListScreen *>(open<UserHistory>()) : open<UserFavorite>();
        // The end of waiting shows that the reply has been handled. Reading the empty panel
        // earlier could catch the loading state instead.
        QTRY_VERIFY(!screen->pager()->endPanel()->isWaiting());
        QCOMPARE(screen->pager()->isEmptyPanelVisible(), emptyPanel);
    }

    // Queued replies are used up in order, so the first tap gets the total 88 and the second 42.
    // Seeing 42 later proves that the second tap fetched its own record into a new viewer.
    void historyOpensANewViewerEachTime()
    {
        m_rig->server.setReply(SceneRig::HistoryPath, SceneRig::ok(historyPage(2, 0, true)));
        m_rig->server.enqueueReply(SceneRig::RecordPath, SceneRig::ok(record(88)));
        m_rig->server.enqueueReply(SceneRig::RecordPath, SceneRig::ok(record(42)));
        UserHistory *history = open<UserHistory>();
        QTRY_COMPARE(history->pager()->cards()->cardCount(), 2);

        tap(history->pager()->cards()->shownAt(1));
        QTRY_COMPARE(m_rig->router->currentDisplayName(), RecordScene::SceneName);
        // Going back destroys the viewer, and the QPointer turns null when that happens. A plain
        // pointer would dangle and could not be checked.
        QPointer<RecordScene> first = qobject_cast<RecordScene *>(m_rig->router->currentScreen());
        QVERIFY(first);
        QCOMPARE(first->backNodeName(), UserHistory::SceneName);
        QCOMPARE(first->head()->totalText(), QStringLiteral("88"));
        QCOMPARE(m_rig->server.requests(SceneRig::RecordPath).first().json().value("reportId"),
                 QJsonValue("report-1"));
        first->releaseBack();
        // The router has switched by the time releaseBack returns, but the old viewer is deleted
        // later, so its end is polled for.
        QCOMPARE(m_rig->router->currentDisplayName(), UserHistory::SceneName);
        QTRY_VERIFY(first.isNull());

        tap(history->pager()->cards()->shownAt(0));
        QTRY_COMPARE(m_rig->router->currentDisplayName(), RecordScene::SceneName);
        auto *second = qobject_cast<RecordScene *>(m_rig->router->currentScreen());
        QVERIFY(second);
        QCOMPARE(second->head()->totalText(), QStringLiteral("42"));
        // Index 1 is the second record request. Card 0 was tapped this time, hence report-0.
        QCOMPARE(m_rig->server.requests(SceneRig::RecordPath).at(1).json().value("reportId"),
                 QJsonValue("report-0"));
    }

    // When an entry has no report id, the record request carries the scene id in its reportId
    // field instead.
    void historyCardWithoutReportIdSendsTheSceneId()
    {
        m_rig->server.setReply(SceneRig::HistoryPath, SceneRig::ok(historyPage(1, 0, false)));
        m_rig->server.setReply(SceneRig::RecordPath, SceneRig::ok(record(70)));
        UserHistory *history = open<UserHistory>();
        QTRY_COMPARE(history->pager()->cards()->cardCount(), 1);
        tap(history->pager()->cards()->shownAt(0));
        // The request has to reach the server before the next check, because first() on an empty
        // list is invalid.
        QVERIFY(m_rig->waitForRequests(SceneRig::RecordPath, 1));
        QCOMPARE(m_rig->server.requests(SceneRig::RecordPath).first().json().value("reportId"),
                 QJsonValue("coffee-shop"));
    }

    // Hostile stored practices, one row per kind, and what the learner sees:
    // the viewer with its total and rows, or the banner on the history.
    void hostileStoredPractices_data()
    {
        // The score value is used for the three totals and for the rows alike, so one bad value
        // spoils both. The rowsKind text selects how the test builds the sentence list.
        QTest::addColumn<QJsonValue>("score");
        QTest::addColumn<QString>("rowsKind");
        QTest::addColumn<QString>("total"); // "" = not shown, the banner instead
        QTest::addColumn<int>("rows");
        // Digits in a string are read as a number, so "91" is shown as 91. Words, null and objects
        // make the whole record unusable, which leaves the learner on the history.
        QTest::newRow("scores as digits") << QJsonValue("91") << "one" << "91" << 1;
        QTest::newRow("scores as words") << QJsonValue("九十一") << "one" << "" << 0;
        QTest::newRow("scores null") << QJsonValue(QJsonValue::Null) << "one" << "" << 0;
        QTest::newRow("scores as objects") << QJsonValue(QJsonObject{}) << "one" << "" << 0;
        // 10 000 rows are accepted but cut to the list limit, and the total is still shown.
        QTest::newRow("10 000 rows") << QJsonValue(80) << "many" << "80"
                                     << int(ReplyText::MaxListEntries);
        // More than a list reply may hold is refused as it comes.
        QTest::newRow("100 000 rows") << QJsonValue(80) << "too many" << "" << 0;
        // The test sends five entries of which only the last is usable, so one row is left. Broken
        // rows are dropped singly and do not spoil the record.
        QTest::newRow("rows of the wrong shape") << QJsonValue(80) << "wrong shapes" << "80" << 1;
        QTest::newRow("a 3 MB sentence") << QJsonValue(80) << "long" << "80" << 1;
    }

    // Builds one stored record from the row's score and list shape, opens it from a history of one
    // card, and then follows one of two ends: the banner on the history, or the viewer with the
    // expected total and row count.
    void hostileStoredPractices()
    {
        QFETCH(QJsonValue, score);
        QFETCH(QString, rowsKind);
        QFETCH(QString, total);
        QFETCH(int, rows);
        const QJsonObject row{{"voiceId", "S#1#5"}, {"en", "Hello."}, {"score", score}, {"cn", "你好"}};
        QJsonArray sentInfo;
        if (rowsKind == "many" || rowsKind == "too many") {
            for (int i = 0; i < (rowsKind == "many" ? 10000 : 100000); ++i) {
                sentInfo.append(row);
            }
        } else if (rowsKind == "wrong shapes") {
            QJsonObject noScore = row;
            noScore.insert("score", "x");
            // A number, a text, a null and a row with an unreadable score come before the good
            // row, so the good one has to be found behind them.
            sentInfo = QJsonArray{1, "x", QJsonValue::Null, noScore, row};
        } else if (rowsKind == "long") {
            QJsonObject longRow = row;
            // This makes a sentence of 3 145 728 characters, which the viewer must hold in
            // shortened form.
            longRow.insert("en", QString(3 * 1024 * 1024, 'e'));
            sentInfo.append(longRow);
        } else {
            sentInfo.append(row);
        }
        const QJsonObject report{{"scId", "coffee-shop"},
                                 {"scType", "DIALOG"},
                                 {"reportInfo", QJsonObject{{"totalScore", score},
                                                            {"pronScore", score},
                                                            {"fluScore", score},
                                                            {"sentInfo", sentInfo}}}};
        m_rig->server.setReply(SceneRig::HistoryPath, SceneRig::ok(historyPage(1, 0, true)));
        m_rig->server.setReply(SceneRig::RecordPath,
                               SceneRig::ok(QJsonDocument(QJsonObject{{"retCode", 0},
                                                                      {"ReportInfo", report}})
                                                .toJson(QJsonDocument::Compact)));
        UserHistory *history = open<UserHistory>();
        QTRY_COMPARE(history->pager()->cards()->cardCount(), 1);
        tap(history->pager()->cards()->shownAt(0));
        QVERIFY(m_rig->waitForRequests(SceneRig::RecordPath, 1));
        // Busy ends on success and on refusal alike, so this wait serves both outcomes. It comes
        // after the request was seen, so the idle state before the tap cannot satisfy it. Parsing
        // the largest bodies may take longer than the default timeout, hence 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!history->recordRequest()->isBusy(), 20000);
        if (total.isEmpty()) {
            // A refused record must not open a viewer; the history stays in front and the banner
            // explains why.
            QCOMPARE(m_rig->router->currentDisplayName(), UserHistory::SceneName);
            QVERIFY(m_rig->router->alertPanel()->isVisible());
            QCOMPARE(m_rig->router->alertPanel()->errorText(), UserHistory::RecordDataErrorText);
            return;
        }
        QTRY_COMPARE(m_rig->router->currentDisplayName(), RecordScene::SceneName);
        auto *viewer = qobject_cast<RecordScene *>(m_rig->router->currentScreen());
        QVERIFY(viewer);
        QCOMPARE(viewer->head()->totalText(), total);
        QCOMPARE(viewer->items()->rowCount(), rows);
        // The limit allows one character beyond MaxLineChars. It is checked for every row kind
        // that reaches the viewer, though it matters for the 3 MB sentence.
        QVERIFY(viewer->items()->itemAt(0)->englishText().size() <= ReplyText::MaxLineChars + 1);
    }

    // Each row pairs a broken reply with the exact log line it must cause. A missing field is
    // logged as a wrong format, while a nonzero retCode and a broken transfer are logged as
    // errors. The dropped transfer has no body, so its line ends at the colon.
    void badPracticeRecords_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("log");
        QTest::newRow("not JSON") << Reply::text("oops")
                                  << "##unexcepted response in getPracticeInfo request:oops";
        QTest::newRow("no ReportInfo")
            << SceneRig::ok(R"({"retCode":0})")
            << R"(##unexcepted response format in getPracticeInfo request:{"retCode":0})";
        QTest::newRow("no retCode")
            << SceneRig::ok(R"({"ReportInfo":{}})")
            << R"(##unexcepted response format in getPracticeInfo request:{"ReportInfo":{}})";
        QTest::newRow("server failed")
            << SceneRig::ok(R"({"retCode":2,"ReportInfo":null})")
            << R"(##unexcepted error in getPracticeInfo request:{"retCode":2,"ReportInfo":null})";
        QTest::newRow("transfer failed")
            << Reply::drop() << "##unexcepted error in getPracticeInfo request:";
    }

    void badPracticeRecords()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, log);
        m_rig->server.setReply(SceneRig::HistoryPath, SceneRig::ok(historyPage(1, 0, true)));
        m_rig->server.setReply(SceneRig::RecordPath, reply);
        UserHistory *history = open<UserHistory>();
        QTRY_COMPARE(history->pager()->cards()->cardCount(), 1);
        // Announced after the list has loaded and before the tap, as the tap is what leads to this
        // message.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(log));
        tap(history->pager()->cards()->shownAt(0));
        QVERIFY(m_rig->waitForRequests(SceneRig::RecordPath, 1));
        QTRY_VERIFY(!history->recordRequest()->isBusy());
        QCOMPARE(m_rig->router->currentDisplayName(), UserHistory::SceneName);
        // A failed record leaves the loaded history untouched, so the learner can tap again.
        QCOMPARE(history->pager()->cards()->cardCount(), 1);
    }

    void favoriteTapStartsThePractice()
    {
        m_rig->server.setReply(SceneRig::FavoritesPath, SceneRig::ok(m_rig->page(2)));
        UserFavorite *favorites = open<UserFavorite>();
        QTRY_COMPARE(favorites->pager()->cards()->cardCount(), 2);
        SceneCard *card = favorites->pager()->cards()->shownAt(1);
        QVERIFY(card->isFavoriteButtonVisible());
        tap(card);
        // Compared without polling: a favorite opens its practice within the tap itself, whereas a
        // history card first has to fetch a record.
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("DialogScene"));
        auto *practice = qobject_cast<PracticeScreen *>(m_rig->router->currentScreen());
        QVERIFY(practice);
        // Leaving the practice leads back to the favorites, since it was started from there.
        QCOMPARE(practice->backNodeName(), UserFavorite::SceneName);
    }

    // Taking a favorite back keeps its card (only the heart changes), so a
    // mistaken tap can be undone; the next page starts one earlier, so the
    // scene that moved up is not skipped. Opened again, the card is gone.
    void unfavoriteKeepsTheCardUntilReopened()
    {
        // Ten entries make a full page, so the pager still expects more and a later scroll sends a
        // request.
        QJsonArray favorites;
        for (int i = 0; i < 10; ++i) {
            QJsonObject summary = m_rig->summary("s" + QString::number(i));
            summary.insert("isFavorite", true);
            favorites.append(summary);
        }
        m_rig->server.enqueueReply(SceneRig::FavoritesPath,
                                   SceneRig::ok(QJsonDocument(QJsonObject{
                                       {"retCode", 0}, {"SceneInfoItems", favorites}})
                                                    .toJson(QJsonDocument::Compact)));
        // Both paths need an answer, because the heart is pressed three times: off, on again, and
        // off.
        m_rig->server.setReply(SceneRig::UnfavoritePath, Reply::json(R"({"retCode":0})"));
        m_rig->server.setReply(SceneRig::FavoritePath, Reply::json(R"({"retCode":0})"));
        UserFavorite *screen = open<UserFavorite>();
        QTRY_COMPARE(screen->pager()->cards()->cardCount(), 10);
        SceneCard *card = screen->pager()->cards()->shownAt(4);
        QVERIFY(card->isFavorite());
        card->pressFavorite();
        QTRY_VERIFY(!card->isFavoriteBusy());
        QVERIFY(!card->isFavorite());
        QCOMPARE(screen->pager()->cards()->cardCount(), 10);
        // The pointer is compared, not just the content, so the card must be the same object and
        // not a rebuilt one.
        QCOMPARE(screen->pager()->cards()->shownAt(4), card);
        // Undone at once: a heart again, and the list as it was.
        card->pressFavorite();
        QTRY_VERIFY(!card->isFavoriteBusy());
        QVERIFY(card->isFavorite());
        // The index went down by one with the first press and up again with the second, so 10
        // shows that undoing restores it fully.
        QCOMPARE(screen->pager()->currentIndex(), 10);
        card->pressFavorite();
        QTRY_VERIFY(!card->isFavoriteBusy());
        // With one favorite gone the server's list is one shorter, and the scene formerly at
        // position 10 now stands at 9. Asking from 10 would skip it.
        QCOMPARE(screen->pager()->currentIndex(), 9);
        m_rig->server.enqueueReply(SceneRig::FavoritesPath, SceneRig::ok(m_rig->page(1, 10)));
        scrollToEnd(screen);
        // The ten old cards include the one no longer favored, so one new scene makes 11.
        QTRY_COMPARE(screen->pager()->cards()->cardCount(), 11);
        QCOMPARE(m_rig->starts(SceneRig::FavoritesPath), (QList<int>{0, 9}));
    }

    // Hostile favorites pages, one row per kind: the cards made, and the
    // picture requests sent for them (one picture shown on every card).
    void hostileFavoritePages_data()
    {
        // The firstStars column is the rank of the first card. It is 3 for the rig's own summaries
        // and 4 where the test sends the difficulty as the text "4".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("pictureRequests");
        QTest::addColumn<int>("firstStars");
        // A page longer than the 10 asked for is cut to them.
        QTest::newRow("one picture on a page of 300") << "same picture" << ScenePager::PageSize
                                                      << 1 << 3;
        QTest::newRow("a page of 10 000") << "many" << ScenePager::PageSize << 1 << 3;
        QTest::newRow("numbers as digits") << "digits" << 1 << 1 << 4;
        // Seven entries are sent and only the last is usable, so one card and one picture request
        // remain.
        QTest::newRow("summaries of the wrong shape") << "wrong shapes" << 1 << 1 << 3;
    }

    // A page past what a list reply may hold is refused as it comes: the
    // failure with "重试", no card, and the next answer loads.
    void aPagePastTheBoundIsRefused()
    {
        QJsonArray items;
        for (int i = 0; i < 100000; ++i) {
            items.append(m_rig->summary("s" + QString::number(i)));
        }
        const QByteArray body =
            QJsonDocument(QJsonObject{{"retCode", 0}, {"SceneInfoItems", items}})
                .toJson(QJsonDocument::Compact);
        // Guards the test itself: if the limit were raised above this body's size, the refusal
        // below would no longer be what is tested.
        QVERIFY(body.size() > QXHttpRequest::MaxListBodyBytes);
        m_rig->server.setReply(SceneRig::FavoritesPath, SceneRig::ok(body));
        UserFavorite *screen = open<UserFavorite>();
        QTRY_VERIFY_WITH_TIMEOUT(screen->pager()->load()->isFailed(), 20000);
        QCOMPARE(screen->pager()->load()->failureText(), LoadState::BrokenReplyText);
        QCOMPARE(screen->pager()->cards()->cardCount(), 0);

        // The good reply must replace the oversized one before the retry, which sends the request
        // again at once or soon after.
        m_rig->server.setReply(SceneRig::FavoritesPath,
                               SceneRig::ok(QJsonDocument(QJsonObject{
                                                              {"retCode", 0},
                                                              {"SceneInfoItems",
                                                               QJsonArray{m_rig->summary("s0")}}})
                                                .toJson(QJsonDocument::Compact)));
        screen->pager()->load()->pressRetry();
        QTRY_COMPARE(screen->pager()->cards()->cardCount(), 1);
        // A successful retry also clears the failed state, not only adds the card.
        QVERIFY(!screen->pager()->load()->isFailed());
    }

    // Serves one odd page, then checks the card count, the first card and the picture traffic.
    void hostileFavoritePages()
    {
        QFETCH(QString, kind);
        QFETCH(int, cards);
        QFETCH(int, pictureRequests);
        QFETCH(int, firstStars);
        QJsonArray items;
        if (kind == "same picture" || kind == "many") {
            for (int i = 0; i < (kind == "many" ? 10000 : 300); ++i) {
                items.append(m_rig->summary("s" + QString::number(i)));
            }
        } else if (kind == "digits") {
            QJsonObject digits = m_rig->summary("s0");
            // Both numbers are sent as text; the difficulty is then checked through the first
            // card's stars.
            digits.insert("difficult", "4");
            digits.insert("times", "12");
            items.append(digits);
        } else {
            QJsonObject wrongTitle = m_rig->summary("bad1");
            wrongTitle.insert("title", 5);
            QJsonObject noFavorite = m_rig->summary("bad2");
            noFavorite.remove("isFavorite");
            // The bad entries are a number, a text, a null, an empty object, a title that is not
            // text and a summary without isFavorite. The good one comes last, so finding s0 as the
            // first card proves that the others left no blank cards.
            items = QJsonArray{1, "x", QJsonValue::Null, QJsonObject{}, wrongTitle, noFavorite,
                               m_rig->summary("s0")};
        }
        m_rig->server.setReply(SceneRig::FavoritesPath,
                               SceneRig::ok(QJsonDocument(QJsonObject{{"retCode", 0},
                                                                      {"SceneInfoItems", items}})
                                                .toJson(QJsonDocument::Compact)));
        UserFavorite *screen = open<UserFavorite>();
        QTRY_COMPARE_WITH_TIMEOUT(screen->pager()->cards()->cardCount(), cards, 20000);
        SceneCard *first = screen->pager()->cards()->shownAt(0);
        QCOMPARE(first->scId(), QStringLiteral("s0"));
        QCOMPARE(first->rank()->rank(), firstStars);
        QTRY_VERIFY(first->hasPicture());
        // Leaves time for surplus picture requests to arrive before they are counted.
        QTest::qWait(100);
        QCOMPARE(m_rig->server.requestCount(SceneRig::PicturePath), pictureRequests);
        // The picture came from one request, yet each card must show it, so cards that did not
        // cause the download have to receive it as well.
        for (SceneCard *card : screen->pager()->cards()->cards()) {
            QVERIFY(card->hasPicture());
        }
    }

    void leavingShowsTheMineScreen_data()
    {
        QTest::addColumn<bool>("backKey");
        QTest::newRow("back button") << false;
        QTest::newRow("back key") << true;
    }

    // Leaves the favorites while their first page is still loading, either by the screen's own
    // button or by the router's back handling. Both must end on "Mine".
    void leavingShowsTheMineScreen()
    {
        QFETCH(bool, backKey);
        m_rig->server.setReply(SceneRig::FavoritesPath, Reply::hold());
        QPointer<UserFavorite> favorites = open<UserFavorite>();
        // The request must already be held by the server; otherwise leaving would not happen in
        // the middle of a load and there would be nothing to release later.
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        if (backKey) {
            m_rig->router->handleBack();
        } else {
            favorites->releaseBack();
        }
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("Mine"));
        // The late reply reaches no screen.
        m_rig->server.releaseHeld(SceneRig::ok(m_rig->page(3)));
        QTRY_VERIFY(favorites.isNull());
        // Keeps the event loop running a little longer, so that a reply delivered to the destroyed
        // screen would show up as a crash within this test.
        QTest::qWait(50);
    }

    // Closes a history that has asked for its second page and opens another. The starts 0, 10, 0
    // show that the new screen begins at the top and does not continue from the old position.
    void everyOpeningStartsAfresh()
    {
        m_rig->server.setReply(SceneRig::HistoryPath, SceneRig::ok(historyPage(10, 0, true)));
        UserHistory *first = open<UserHistory>();
        QTRY_COMPARE(first->pager()->cards()->cardCount(), 10);
        scrollToEnd(first);
        QVERIFY(m_rig->waitForRequests(SceneRig::HistoryPath, 2));
        first->releaseBack();
        // Uses the screen's own static open instead of the helper above. It displays the screen
        // itself, as the next check runs without a further router call.
        UserHistory *second = UserHistory::open(m_rig->router.get());
        QCOMPARE(m_rig->router->currentDisplayName(), UserHistory::SceneName);
        QVERIFY(m_rig->waitForRequests(SceneRig::HistoryPath, 3));
        QTRY_COMPARE(second->pager()->cards()->cardCount(), 10);
        QCOMPARE(m_rig->starts(SceneRig::HistoryPath), (QList<int>{0, 10, 0}));
    }
};

// Generates the main function that runs the private slots above. The moc file is included after it
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestSceneLists)
#include "tst_scenelists.moc"
