/*
 * Follows one learner from the library to the favorites, through a dialog and into the history,
 * using the same cards and pagers a finger would. The case is a single chain: the scene marked as
 * favorite in the library is the one practised from the favorites, and that practice must then
 * head the history. The helpers report failure through false or nullptr and leave the verdict to
 * the case, which stops at the first failed check. The rig starts its server without an address,
 * so the counts of the seed library are not disturbed by other cases.
 */
#include "ActionPanel.h"
#include "CommandBar.h"
#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "DialogScene.h"
#include "DialogSceneActionPanel.h"
#include "KoutouServerProcess.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "RecordHead.h"
#include "RecordPanel.h"
#include "RecordScene.h"
#include "ReportScene.h"
#include "RobotItem.h"
#include "Scene.h"
#include "SceneCard.h"
#include "SceneCardModel.h"
#include "ScenePager.h"
#include "ServerRig.h"
#include "UserFavorite.h"
#include "UserHistory.h"
#include "UserItem.h"

#include <QSignalSpy>
#include <QTest>

// The learner's road through the scene lists against the real koutou-server:
// the whole seed library page by page, a favorite found again under the
// favorites, practised from there, and the practice found in the history.
class TestScenesE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerRig> m_rig;

    // Pages through a list to its end, the way scrolling to the bottom does.
    bool loadAll(ScenePager *pager, double listBottom)
    {
        // Created before the first scroll, so no page that a scroll brings in goes uncounted.
        QSignalSpy pages(pager, &ScenePager::page_received);
        while (true) {
            // The end of the list is read only while nothing is loading, since a running request
            // can still change it.
            if (!m_rig->settle([&] { return !pager->isLoading(); }, 20000)) {
                return false;
            }
            if (pager->isAllFetched()) {
                return true;
            }
            // The scroll must bring at least one more page than this, otherwise the loop would ask
            // again without progress. With 54 scenes at ten a page the last page holds four.
            const int before = pages.count();
            // Reports a position 40 short of the bottom, close enough for the pager to ask for
            // more.
            pager->onScrollEndReached(listBottom - 40);
            if (!m_rig->settle([&] { return pages.count() > before; }, 20000)) {
                return false;
            }
        }
    }

    // Looks only through the cards loaded so far, so the list has to be paged to its end before
    // nullptr can mean that the scene is absent.
    static SceneCard *cardOf(ScenePager *pager, const QString &scId)
    {
        for (SceneCard *card : pager->cards()->cards()) {
            if (card->scId() == scId) {
                return card;
            }
        }
        return nullptr;
    }

    // Press and release on the same point, at 0 and 60, count as a tap and not as a drag.
    static void tap(SceneCard *card)
    {
        card->setDesktop(false);
        card->press(QPointF(10, 10), 0);
        card->release(QPointF(10, 10), 60);
    }

    // Says every line the robot suggests until the report shows.
    bool practiseDialog(DialogScene *scene)
    {
        ConversationPractice *practice = scene->practice();
        // Gives up after twelve lines, so a dialog that never finishes ends in false.
        for (int attempts = 0; attempts < 12; ++attempts) {
            // Ready means that the dialog has been left, or that the hint belongs to the robot's
            // latest line, by voice id, and the panel accepts a recording.
            const bool ready = m_rig->settle([&] {
                return m_rig->router->currentDisplayName() != QLatin1String("DialogScene") ||
                       (practice->hint() && practice->lastRobotItem() &&
                        practice->lastRobotItem()->voiceId() == practice->hint()->voiceId &&
                        !practice->actionPanel()->isWaiting());
            });
            if (!ready) {
                return false;
            }
            // Leaving the dialog is a success only when the report took its place; any other
            // screen is a failure.
            if (m_rig->router->currentDisplayName() != QLatin1String("DialogScene")) {
                return m_rig->router->currentDisplayName() == ReportScene::SceneName;
            }
            // The count before speaking; a larger one afterwards shows that this line was scored.
            const int scored = practice->conversation()->itemsOf<UserItem>().size();
            practice->actionPanel()->recordReleased();
            if (!m_rig->speak(practice->actionPanel()->recordPanel(), practice->hint()->en) ||
                !m_rig->settle([&] {
                    return practice->conversation()->itemsOf<UserItem>().size() > scored;
                })) {
                return false;
            }
        }
        return false;
    }

private slots:
    void init()
    {
        // Checked before the rig is made, so a skipped case leaves the pointer null, and resetting
        // that in cleanup() does nothing.
        if (!KoutouServerProcess::isAvailable()) {
            QSKIP("this build has no koutou-server");
        }
        m_rig = std::make_unique<ServerRig>();
        QVERIFY(m_rig->start());
    }

    void cleanup() { m_rig.reset(); }

    void browseFavoritePractiseAndFindInHistory()
    {
        const QString picked = QStringLiteral("weather-talk");
        // Fetched long before the dialog is shown, so its players are already silenced when the
        // tap on the favorite starts the practice.
        auto *dialog =
            qobject_cast<DialogScene *>(m_rig->router->getSceneNodeByName("DialogScene"));
        m_rig->silence(dialog->practice()->avatar()->player());
        m_rig->silence(dialog->practice()->robot()->player());
        m_rig->silence(dialog->practice()->actionPanel()->echoPlayer());

        // The library: the seed learner has no scenes of their own, so the
        // recommended ones show, all 54 of them, ten a page.
        m_rig->router->commandBar()->pressTab(1);
        auto *library = qobject_cast<Scene *>(m_rig->router->currentScreen());
        QVERIFY(library);
        // The type turns to "system" only after the learner's own list has come back empty, so
        // paging must not start earlier.
        QVERIFY(m_rig->settle([&] { return library->contentType() == QLatin1String("system"); },
                              20000));
        QVERIFY(loadAll(library->pager(), library->listTop() + library->listHeight()));
        QCOMPARE(library->pager()->cards()->cardCount(), 54);
        // The pager's index has moved past every loaded card, so it equals the card count.
        QCOMPARE(library->pager()->currentIndex(), 54);
        QVERIFY(m_rig->settle(
            [&] {
                // Pictures arrive after their cards, so the sum is taken anew on each poll until
                // it reaches 47.
                int pictures = 0;
                for (SceneCard *card : library->pager()->cards()->cards()) {
                    pictures += card->hasPicture() ? 1 : 0;
                }
                return pictures == 54 - 7; // every scene but the seven text ones
            },
            30000));

        // Favorite one.
        SceneCard *card = cardOf(library->pager(), picked);
        QVERIFY(card);
        // The button toggles, so the scene must start out unmarked for the press to mark it.
        QVERIFY(!card->isFavorite());
        card->pressFavorite();
        // The card stays busy until the request is answered; its state is read only after that.
        QVERIFY(m_rig->settle([&] { return !card->isFavoriteBusy(); }, 10000));
        QVERIFY(card->isFavorite());
        QCOMPARE(card->favoriteIcon(), SceneCard::FavoriteIcon);

        // Found under the favorites, and practised from there.
        m_rig->router->commandBar()->pressTab(3);
        UserFavorite *favorites = UserFavorite::open(m_rig->router.get());
        QVERIFY(loadAll(favorites->pager(), favorites->listTop() + favorites->listHeight()));
        // This is another card for the same scene, made by the favorites' own pager, so its mark
        // comes from the server's list.
        SceneCard *favorite = cardOf(favorites->pager(), picked);
        QVERIFY(favorite);
        QVERIFY(favorite->isFavorite());
        tap(favorite);
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("DialogScene"));
        QVERIFY(practiseDialog(dialog));
        auto *report = qobject_cast<ReportScene *>(m_rig->router->currentScreen());
        QVERIFY(report);
        report->releaseFinish();
        // Finishing the report leads back to the list the practice was started from, not to the
        // home screen.
        QCOMPARE(m_rig->router->currentDisplayName(), UserFavorite::SceneName);
        favorites->releaseBack();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("Mine"));

        // The practice heads the history and opens in the viewer.
        UserHistory *history = m_rig->openHistoryHeadedBy(picked);
        QVERIFY(history);
        SceneCard *entry = history->pager()->cards()->shownAt(0);
        // The report id sets a history entry apart from a plain scene card: it names the stored
        // practice.
        QVERIFY(!entry->reportId().isEmpty());
        tap(entry);
        QVERIFY(m_rig->settle(
            [&] { return m_rig->router->currentDisplayName() == RecordScene::SceneName; }, 20000));
        auto *viewer = qobject_cast<RecordScene *>(m_rig->router->currentScreen());
        QVERIFY(viewer);
        QCOMPARE(viewer->backNodeName(), UserHistory::SceneName);
        QCOMPARE(viewer->sceneId(), picked);
        // toInt() gives 0 for text that is no number, so this asks for a score that is both
        // numeric and above zero.
        QVERIFY(viewer->head()->totalText().toInt() > 0);
        viewer->releaseBack();
        QCOMPARE(m_rig->router->currentDisplayName(), UserHistory::SceneName);
    }
};

QTEST_MAIN(TestScenesE2e)
#include "tst_scenes_e2e.moc"
