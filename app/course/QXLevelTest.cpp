/*
 * Runs a level test from its first item to the stored result. open creates the scene and asks for
 * the first item, showItem hands each item to the object for its type, and releaseNext posts the
 * answer and receives the next item or the final level. finish then shows the result screen and
 * stores the level, and the test removes itself once that request is settled. m_hasItem and
 * m_resultLevel mark the phases: no item yet, running, and finished once the level is not empty.
 */
#include "QXLevelTest.h"

#include "CourseText.h"
#include "EnglishLevelResult.h"
#include "GramarItem.h"
#include "ListenItem.h"
#include "LoadState.h"
#include "QXAIHuman.h"
#include "QXAIProxy.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXProgressBar.h"
#include "QXReplyCheck.h"
#include "ReadAfterItem.h"
#include "RecordPanel.h"
#include "TransItem.h"
#include "appmain.h"

#include <QJsonDocument>

namespace {

QString serverUrl()
{
    const QXClientConf *conf = QXClientConf::instance();
    return conf ? conf->QXLogicServerUrl() : QString();
}

QString userId()
{
    const QXClientConf *conf = QXClientConf::instance();
    return conf ? conf->QXUserId() : QString();
}

} // namespace

QXLevelTest::QXLevelTest(QObject *parent, RecordPanel *recordPanel)
    : SceneNode(parent), m_avatar(new QXAIHuman(this)), m_progressBar(new QXProgressBar(this)),
      m_transItem(new TransItem(this)), m_gramarItem(new GramarItem(this)),
      m_readAfterItem(new ReadAfterItem(this, recordPanel)), m_listenItem(new ListenItem(this)),
      m_firstRequest(new QXHttpRequest(this)), m_nextRequest(new QXHttpRequest(this)),
      m_storeRequest(new QXHttpRequest(this)), m_load(new LoadState(this))
{
    setName(SceneName);
    setBackNodeName(QXConstants::QXCOURSE_SCENE_NAME);
    setTitle(QStringLiteral("水平测试"));
    setViewUrl(QUrl(ViewPath));
    // The bar leaves room for its label and the next button beside it.
    m_progressBar->setBackgroundWidth(620);
    // "重试" asks again for what failed: the first item, or the next one.
    connect(m_load, &LoadState::retry_requested, this, [this] {
        if (m_hasItem) {
            releaseNext();
        } else {
            getFirstTestItem();
        }
    });
    // The four item objects share one avatar, so starting or stopping speech for one item concerns
    // them all.
    const auto speak = [this](const QString &text) { m_avatar->QXSpeak(text); };
    connect(m_transItem, &ChoiceItem::qx_aihuman_speak, this, speak);
    connect(m_gramarItem, &ChoiceItem::qx_aihuman_speak, this, speak);
    connect(m_listenItem, &ChoiceItem::qx_aihuman_speak, this, speak);
    connect(m_readAfterItem, &ReadAfterItem::qx_aihuman_speak, this, speak);
    connect(m_readAfterItem, &ReadAfterItem::qx_aihuman_stop_speak, m_avatar,
            &QXAIHuman::stopSpeak);
    connect(m_avatar, &QXAIHuman::aihuman_speak_start, m_readAfterItem,
            &ReadAfterItem::hideAudioPanelWaiting);
    // Speech that never comes must not leave the play button waiting.
    connect(m_avatar, &QXAIHuman::aihuman_speech_arrived, this,
            [this](int result, const QString &) {
                if (result != 0) {
                    m_readAfterItem->hideAudioPanelWaiting();
                }
            });
    connect(m_readAfterItem, &ReadAfterItem::record_unavailable, this,
            [this](const QString &message) {
                if (appmain *main = mainWindow()) {
                    main->displayWarning(message);
                }
            });
    connect(m_firstRequest, &QXHttpRequest::completed, this, &QXLevelTest::onFirstCompleted);
    connect(m_nextRequest, &QXHttpRequest::completed, this, &QXLevelTest::onNextCompleted);
    // isNextPending reads the busy state of this request directly, so forwarding its signal keeps
    // the property current without a flag of its own.
    connect(m_nextRequest, &QXHttpRequest::busyChanged, this, &QXLevelTest::nextPendingChanged);
    connect(m_storeRequest, &QXHttpRequest::completed, this, &QXLevelTest::onStoreCompleted);
    if (QXClientConf *conf = QXClientConf::instance()) {
        connect(conf, &QXClientConf::QXScreenHeightChanged, this, &QXLevelTest::updateLayout);
    }
    // The signal covers later height changes; this call gives the layout its first values, with or
    // without a configuration.
    updateLayout();
}

QXLevelTest::~QXLevelTest() = default;

// The screen is appended before it is displayed, because display finds it by name. It opens even
// when the first request cannot start, so that the load can show the failure and offer the retry.
// An empty back name keeps the course home set in the constructor.
QXLevelTest *QXLevelTest::open(appmain *mainWindow, const QString &backNodeName)
{
    if (!mainWindow) {
        return nullptr;
    }
    auto *test = new QXLevelTest(mainWindow);
    mainWindow->appendScreen(test);
    if (!backNodeName.isEmpty()) {
        test->setBackNodeName(backNodeName);
    }
    test->getFirstTestItem();
    mainWindow->display(test->name());
    return test;
}

bool QXLevelTest::isNextPending() const
{
    return m_nextRequest->isBusy();
}

void QXLevelTest::updateLayout()
{
    const QXClientConf *conf = QXClientConf::instance();
    const double height = conf ? conf->QXScreenHeight()
                               : PracticeLayout::ContentTop + PracticeLayout::ContentHeight + 109;
    m_layout = PracticeLayout::forScreenHeight(height);
    // The offset is the state bar height less 300, so a bar of 40 gives -260. Without a
    // configuration the value from forScreenHeight stays.
    if (conf) {
        m_layout.avatarOffsetY = conf->QXStateBarHeight() - 300;
    }
    emit layoutChanged();
}

bool QXLevelTest::getFirstTestItem()
{
    const QJsonObject body{{QStringLiteral("userId"), userId()}};
    if (m_firstRequest->postJson(QUrl(serverUrl() + QLatin1String(FirstPath)), body) !=
        QXHttpRequest::Started) {
        qCCritical(lcCourse, "##2An error occurred in the getFirstTestItem HTTP request.");
        // While an earlier request is still running its reply settles the load, so a refused
        // second start is not shown as a failure.
        if (!m_firstRequest->isBusy()) {
            m_load->failStart();
        }
        return false;
    }
    m_load->begin();
    return true;
}

void QXLevelTest::onFirstCompleted(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcCourse).noquote()
            << QStringLiteral("##getFirstTestItem request failed with result: %1")
                   .arg(transferResult);
        m_load->failTransfer();
        return;
    }
    const QString unexpected =
        QStringLiteral("##unexcepted response in getFirstTestItem request:{0}");
    const QXReplyCheck::Wording wording{unexpected, {}, unexpected, {}};
    const QXReplyCheck::Result result = QXReplyCheck::check(
        body, wording, lcCourse(), {QStringLiteral("retCode"), QStringLiteral("testItem")});
    if (!result.ok()) {
        m_load->failReply(result);
        return;
    }
    const QJsonValue item = result.reply.value(QLatin1String("testItem"));
    // The presence of "testItem" does not make it an object; an item of another type would
    // otherwise be shown as an empty one.
    if (!item.isObject()) {
        qCCritical(lcCourse).noquote() << QXReplyCheck::fill(unexpected, QString::fromUtf8(body));
        m_load->failReply({});
        return;
    }
    m_load->succeed();
    // The test id is read from this first reply and kept for the whole test; showItem adds it to
    // each item and releaseNext sends it with each answer.
    m_testId = result.reply.value(QLatin1String("testId")).toString();
    // A missing or unreadable total becomes 0.
    m_total = CourseText::integer(result.reply.value(QLatin1String("totalNum"))).value_or(0);
    m_currentIndex = 0;
    // The index counts from 0 and the bar from 1: the first of 10 items calls updateBar(1, 10).
    m_progressBar->updateBar(m_currentIndex + 1, m_total);
    showItem(item.toObject());
}

// Takes the item by value because the test id is added to it before it is kept and passed on.
void QXLevelTest::showItem(QJsonObject item)
{
    item.insert(QStringLiteral("testId"), m_testId);
    m_currentItem = item;
    m_hasItem = true;
    m_currentType = CourseText::integer(item.value(QLatin1String("type"))).value_or(0);
    // The item before may still be recording or speaking, so both are stopped before the new one
    // gets its content.
    m_readAfterItem->stop();
    m_avatar->stopSpeak();
    // Item and type are already in step when the signal goes out, so a slot reading them sees the
    // new item, though the item object receives its content just after.
    emit currentItemChanged();
    switch (m_currentType) {
    case 1:
        m_transItem->setContent(item);
        break;
    case 2:
        m_gramarItem->setContent(item);
        break;
    case 3:
        m_readAfterItem->setContent(item);
        break;
    case 4:
        m_listenItem->setContent(item);
        break;
    default:
        // No view shows such an item; it goes back unanswered.
        qCWarning(lcCourse).noquote()
            << "##test item of unknown type" << item.value(QLatin1String("type")).toVariant();
        break;
    }
}

// The types must match the switch in showItem, so that the answer comes from the object that
// received the item. An unknown type has no such object: its item goes back as received, with
// "result" set to 0.
QJsonObject QXLevelTest::answerRecord()
{
    switch (m_currentType) {
    case 1:
        return m_transItem->getAnswerItem();
    case 2:
        return m_gramarItem->getAnswerItem();
    case 3:
        return m_readAfterItem->getAnswerItem();
    case 4:
        return m_listenItem->getAnswerItem();
    default: {
        QJsonObject record = m_currentItem;
        record.insert(QStringLiteral("result"), 0);
        return record;
    }
    }
}

void QXLevelTest::releaseNext()
{
    // There is nothing to answer before the first item, and nothing more to send once a level has
    // been named.
    if (!m_hasItem || !m_resultLevel.isEmpty()) {
        return;
    }
    // The answer is collected anew on each call. After a failed request the current item is
    // unchanged, so a retry sends the answer for that same item again.
    const QJsonObject body{{QStringLiteral("userId"), userId()},
                           {QStringLiteral("testId"), m_testId},
                           {QStringLiteral("testItemInfo"), answerRecord()}};
    if (m_nextRequest->postJson(QUrl(serverUrl() + QLatin1String(NextPath)), body) !=
        QXHttpRequest::Started) {
        qCCritical(lcCourse, "##An error occurred in the getNextTestItem HTTP request.");
        // Pressing next again during a running request leaves the load as it is, for that
        // request's reply to settle.
        if (!m_nextRequest->isBusy()) {
            m_load->failStart();
        }
        return;
    }
    m_load->begin();
}

void QXLevelTest::onNextCompleted(int transferResult, int, const QByteArray &body)
{
    // A reply arriving after the end must not show another item or finish a second time.
    if (!m_resultLevel.isEmpty()) {
        return;
    }
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcCourse).noquote()
            << QStringLiteral("##getNextTestItem request failed with result: %1")
                   .arg(transferResult);
        m_load->failTransfer();
        return;
    }
    const QString unexpected =
        QStringLiteral("##unexcepted response in getNextTestItem request:{0}");
    const QXReplyCheck::Wording wording{unexpected, {}, unexpected, {}};
    // Only "retCode" is required here, because the last reply carries "testResult" and the others
    // "nextitem"; both are tested below.
    const QXReplyCheck::Result result =
        QXReplyCheck::check(body, wording, lcCourse(), {QStringLiteral("retCode")});
    if (!result.ok()) {
        m_load->failReply(result);
        return;
    }
    // For replies that pass the check but lack a usable level or item: logs the body and turns the
    // load to failed, which lets the learner ask again.
    const auto complain = [&] {
        qCCritical(lcCourse).noquote() << QXReplyCheck::fill(unexpected, QString::fromUtf8(body));
        m_load->failReply({});
    };
    m_load->succeed();
    if (result.reply.value(QLatin1String("isFinish")).toBool()) {
        const QString level = result.reply.value(QLatin1String("testResult")).toString();
        // An empty level cannot be accepted, because an empty m_resultLevel is what marks the test
        // as still running.
        if (level.isEmpty()) {
            complain();
            return;
        }
        finish(level);
        return;
    }
    const QJsonValue next = result.reply.value(QLatin1String("nextitem"));
    if (!next.isObject()) {
        complain();
        return;
    }
    const QJsonObject item = next.toObject();
    // The server's "seq" is taken as an index from 0, so 3 shows as 4 on the bar. Without a
    // readable one the index stays where it was.
    m_currentIndex = CourseText::integer(item.value(QLatin1String("seq"))).value_or(m_currentIndex);
    m_progressBar->updateBar(m_currentIndex + 1, m_total);
    showItem(item);
}

void QXLevelTest::finish(const QString &level)
{
    // Set before anything else, since this ends the test for releaseNext, onNextCompleted and
    // handleBack; the store reply later reads the level from here too.
    m_resultLevel = level;
    m_readAfterItem->stop();
    m_avatar->stopSpeak();
    const QXClientConf *conf = QXClientConf::instance();
    const QJsonObject body{{QStringLiteral("userId"), userId()},
                           {QStringLiteral("level"), level},
                           {QStringLiteral("speed"), conf ? conf->QXUserSpeed() : QString()},
                           {QStringLiteral("isTested"), true}};
    const bool storing = m_storeRequest->postJson(QUrl(serverUrl() + QLatin1String(StorePath)),
                                                  body) == QXHttpRequest::Started;
    if (!storing) {
        qCCritical(lcCourse, "##An error occurred in the submitSettingInfo HTTP request.");
    }
    appmain *main = mainWindow();
    if (main) {
        // The result screen belongs to the main window and not to this scene, so it survives when
        // the test is removed after storing.
        auto *result = new EnglishLevelResult(main);
        main->appendScreen(result);
        result->setLevel(level);
        m_result = result;
        main->display(result->name());
    }
    // Hidden until the store reply is in, the finished test answers to its
    // name no more, so that a test opened meanwhile is the only one shown.
    setName(SceneName + QStringLiteral("#finished"));
    // A store request that did not start brings no reply, so its outcome is handled here. This
    // waits until the result screen exists, as tellResult needs it and storeHandled removes the
    // test.
    if (!storing) {
        tellResult(false);
        storeHandled();
    }
}

void QXLevelTest::onStoreCompleted(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcCourse, "##failed to submit settingInfo");
        tellResult(false);
        storeHandled();
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in submitSettingInfo request:{0}"),
        {},
        QStringLiteral("##server failed to handle submitSettingInfo request,error: {0}"),
        QStringLiteral("ErrorMsg")};
    const QXReplyCheck::Result result = QXReplyCheck::check(body, wording, lcCourse());
    // The level becomes the learner's only once the server has stored it.
    if (result.ok()) {
        if (QXClientConf *conf = QXClientConf::instance()) {
            // The level comes from finish, not from the reply, which merely confirms it.
            conf->setQXUserLevel(m_resultLevel);
            conf->setQXUserIsTested(true);
        }
    }
    tellResult(result.ok());
    storeHandled();
}

void QXLevelTest::tellResult(bool stored)
{
    // There is no result screen when finish found no main window.
    if (m_result) {
        m_result->setStore(stored ? EnglishLevelResult::Store::Stored
                                  : EnglishLevelResult::Store::Failed);
    }
}

// Called after a failed store as well as a successful one, and as the last step each time, because
// the scene is taken from the window here.
void QXLevelTest::storeHandled()
{
    // The hidden test screen has served its purpose once the level is stored.
    removeFromWindow();
}

void QXLevelTest::releaseBack()
{
    leave();
}

bool QXLevelTest::handleBack()
{
    // Once finished, the test is just waiting for the store reply and leaves the back press to
    // others.
    if (!m_resultLevel.isEmpty()) {
        return false;
    }
    releaseBack();
    return true;
}

// Speech and recording must not go on behind another screen.
void QXLevelTest::onHidden()
{
    m_avatar->stopSpeak();
    m_readAfterItem->stop();
}
