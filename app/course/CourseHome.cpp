/*
 * Runs the course tab: it loads the course list for the learner's level, builds a card per course
 * and opens the task, test and settings screens. getCourseItems() posts the request and
 * onListCompleted() checks the reply, fills m_cards and records the level in m_listLevel.
 * m_requestedLevel names the level last asked for, m_listLevel the one whose cards are shown;
 * refresh() compares the latter with the learner's current level whenever the tab shows or hides,
 * and reloads if they differ.
 */
#include "CourseHome.h"

#include "CourseHomeHead.h"
#include "CourseImage.h"
#include "CourseItem.h"
#include "CourseItemModel.h"
#include "CourseTask.h"
#include "LoadState.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHttpRequest.h"
#include "QXLevelTest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "SceneNodeModel.h"
#include "Setting.h"
#include "appmain.h"

#include <QHash>
#include <QJsonArray>

CourseHome::CourseHome(QObject *parent)
    : SceneNode(parent), m_head(new CourseHomeHead(this)), m_cards(new CourseItemModel(this)),
      m_listRequest(new QXHttpRequest(this)), m_load(new LoadState(this))
{
    // Either "重试" (the head's or the list's) loads the whole tab again.
    const auto retry = [this] {
        // Without a configuration the level of the last started request is asked for again. While
        // a list is on its way only the head is refreshed.
        const QXClientConf *conf = QXClientConf::instance();
        if (!m_listRequest->isBusy()) {
            getCourseItems(conf ? conf->QXUserLevel() : m_requestedLevel);
        }
        m_head->updateView();
    };
    connect(m_load, &LoadState::retry_requested, this, retry);
    connect(m_head->load(), &LoadState::retry_requested, this, retry);
    // The body limit and the completion handler are set before the first getCourseItems() call
    // further down.
    m_listRequest->setMaxBodyBytes(QXHttpRequest::MaxListBodyBytes);
    connect(m_listRequest, &QXHttpRequest::completed, this, &CourseHome::onListCompleted);
    connect(
        m_head, &CourseHomeHead::start_learn_course, this,
        [this](const QString &rankId, const QString &unitId) { openCourseTask(rankId, unitId); });
    QXClientConf *conf = QXClientConf::instance();
    const QString level = conf ? conf->QXUserLevel() : QString();
    m_settingsButtonText = level + LevelSuffix;
    getCourseItems(level);
    m_head->updateView();
    if (conf) {
        // The learner's record may arrive while the tab is already shown.
        const auto refreshShown = [this] {
            // A change that arrives while the tab is hidden needs no action here, since onShown()
            // refreshes anyway.
            if (isVisible()) {
                refresh();
            }
        };
        connect(conf, &QXClientConf::QXUserLevelChanged, this, refreshShown);
        connect(conf, &QXClientConf::QXUserIsTestedChanged, this, refreshShown);
    }
}

CourseHome::~CourseHome() = default;

void CourseHome::setListPending(bool pending)
{
    if (m_listPending == pending) {
        return;
    }
    m_listPending = pending;
    emit listPendingChanged();
}

bool CourseHome::getCourseItems(const QString &level)
{
    const QXClientConf *conf = QXClientConf::instance();
    const QString url = conf ? conf->QXLogicServerUrl() : QString();
    const QJsonObject body{{QStringLiteral("userId"), conf ? conf->QXUserId() : QString()},
                           {QStringLiteral("rankId"), level}};
    setListPending(true);
    if (m_listRequest->postJson(QUrl(url + QLatin1String(ListPath)), body) !=
        QXHttpRequest::Started) {
        qCCritical(lcCourse, "##An error occurred in the getCourseitems HTTP request.");
        // If another request is still running, its completion will clear the pending flag, so the
        // flag and the load state are left to it. Otherwise no completion will come, and both are
        // settled here.
        if (!m_listRequest->isBusy()) {
            setListPending(false);
            m_load->failStart();
        }
        return false;
    }
    m_load->begin();
    // Set only for a request that has started: a refused call must not relabel the list already on
    // its way, because onListCompleted() builds its cards with this level.
    m_requestedLevel = level;
    return true;
}

void CourseHome::onListCompleted(int transferResult, int, const QByteArray &body)
{
    // Cleared first, so that each of the early returns below leaves the tab no longer pending.
    setListPending(false);
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcCourse).noquote()
            << QStringLiteral("##getCourseitems request failed with result: %1")
                   .arg(transferResult);
        m_load->failTransfer(transferResult);
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getCourseitems request:{0}"),
        {},
        QStringLiteral("##server failed to handle getCourseitems request,error: {0}"),
        QStringLiteral("ErrorMsg")};
    const QXReplyCheck::Result result =
        QXReplyCheck::check(body, wording, lcCourse(), {}, {QStringLiteral("courses")});
    if (!result.ok()) {
        m_load->failReply(result);
        return;
    }
    const QJsonValue courses = result.reply.value(QLatin1String("courses"));
    // toArray() turns any other type into an empty array, so without this test a malformed reply
    // would look like a level without courses.
    if (!courses.isArray()) {
        qCCritical(lcCourse).noquote()
            << QXReplyCheck::fill(wording.notJson, body);
        m_load->failReply({});
        return;
    }
    m_load->succeed();
    QList<CourseItem *> cards;
    // The cards of one picture share it: one request per picture.
    QHash<QString, CourseImage *> pictures;
    int skipped = 0;
    for (const QJsonValue &summary : courses.toArray()) {
        // A summary that is no course would be a blank card that opens nothing.
        if (!summary.isObject() || !summary.toObject().value(QLatin1String("id")).isString()) {
            ++skipped;
            continue;
        }
        auto *card = new CourseItem(m_requestedLevel, m_cards);
        card->updateContent(summary.toObject());
        const QString url = card->image()->url();
        if (!url.isEmpty()) {
            // The first card with a picture keeps its own image object and later ones take it
            // over. For pictures A, B, A the third card shares the first card's image, and the map
            // holds two entries.
            if (CourseImage *shared = pictures.value(url)) {
                card->shareImage(shared);
            } else {
                pictures.insert(url, card->image());
            }
        }
        connect(card, &CourseItem::course_card_clicked, this,
                [this](const QString &, const QString &unitId) {
                    // The level is read at the time of the click, not stored with the card; it
                    // matches because m_listLevel is updated right after the cards are replaced.
                    openCourseTask(m_listLevel, unitId);
                });
        cards.append(card);
    }
    if (skipped > 0) {
        qCWarning(lcCourse).noquote()
            << QStringLiteral("##%1 course summaries of the wrong shape skipped").arg(skipped);
    }
    m_cards->reset(cards);
    // The level counts as listed only once its list is shown, so that a
    // failed reload is tried again the next time the screen shows.
    if (m_listLevel != m_requestedLevel) {
        m_listLevel = m_requestedLevel;
        emit listLevelChanged();
    }
    // The level changed while this list was on its way: the shown tab
    // follows at once.
    const QXClientConf *conf = QXClientConf::instance();
    // Say level 2 was requested and the learner moved to level 3 meanwhile: the level 2 cards are
    // shown first, then level 3 is loaded. A hidden tab leaves this to the refresh in onShown().
    if (isVisible() && conf && conf->QXUserLevel() != m_listLevel) {
        getCourseItems(conf->QXUserLevel());
    }
}

void CourseHome::updateCourseCard(const QString &rankId, const QString &unitId, int cardState)
{
    // A task may report back after the list has moved to another level; its unit is then not
    // looked up among the cards of the new one.
    if (rankId != m_listLevel) {
        return;
    }
    for (CourseItem *card : m_cards->cards()) {
        if (card->unitId() == unitId) {
            card->updateStudyState(cardState);
            return;
        }
    }
}

CourseTask *CourseHome::openCourseTask(const QString &rankId, const QString &unitId)
{
    appmain *main = mainWindow();
    if (!main) {
        return nullptr;
    }
    // One course at a time: a task screen still there (a second tap in the
    // same moment) goes first, so that only one answers to the name.
    if (SceneNode *earlier = main->screens()->find(CourseTask::SceneName)) {
        main->removeScreen(earlier);
    }
    auto *task = new CourseTask(main);
    main->appendScreen(task);
    // Connected before the content is requested, so that no card update can be missed. The screen
    // must also be appended before display(), which picks it by name.
    connect(task, &CourseTask::update_course_card, this, &CourseHome::updateCourseCard);
    task->getCourseContent(rankId, unitId);
    main->display(task->name());
    return task;
}

void CourseHome::releaseStartTest()
{
    QXLevelTest::open(mainWindow(), QString());
}

void CourseHome::releaseSettings()
{
    appmain *main = mainWindow();
    if (!main) {
        return;
    }
    auto *settings = qobject_cast<Setting *>(main->createScreen(Setting::SceneName));
    // The cast gives null both when no screen was created and when it is of another type.
    if (!settings) {
        return;
    }
    // The way back is set before the screen is displayed, so it leads to the course tab from the
    // start.
    settings->setBackNodeName(QXConstants::QXCOURSE_SCENE_NAME);
    main->display(settings->name());
}

void CourseHome::onShown()
{
    refresh();
}

void CourseHome::onHidden()
{
    // A level that changed without a reload so far is picked up here too, so the new list can load
    // while the tab is hidden.
    refresh();
}

void CourseHome::refresh()
{
    const QXClientConf *conf = QXClientConf::instance();
    const QString level = conf ? conf->QXUserLevel() : QString();
    if (level != m_listLevel) {
        // The button shows the new level at once, without waiting for its list, and even if that
        // list fails to load.
        if (m_settingsButtonText != level + LevelSuffix) {
            m_settingsButtonText = level + LevelSuffix;
            emit settingsButtonTextChanged();
        }
        // A list of that level already on its way is not asked for twice.
        if (!(m_listRequest->isBusy() && m_requestedLevel == level)) {
            getCourseItems(level);
        }
    }
    // The head is updated even when the level is unchanged, since it also depends on more than the
    // list.
    m_head->updateView();
}
