/*
 * Loads the content of one course over HTTP, shows it, starts its practice on another scene and
 * reports study states. getCourseContent stores the level and unit and requestContent posts them;
 * the reply passes through onContentCompleted and handleContentReply to showContent, which fills
 * the fields that startTask and releaseBack read later. Showing and hiding the scene both lead to
 * refresh, so the content is asked for again around a practice, and m_refreshAgain holds one
 * repeat while a request is running. Study states go out through a request object of their own, so
 * they do not compete with the content request.
 */
#include "CourseTask.h"

#include "CourseImage.h"
#include "CourseSceneId.h"
#include "CourseTaskModel.h"
#include "CourseText.h"
#include "DialogScene.h"
#include "LoadState.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "ReadAfterScene.h"
#include "appmain.h"

#include <QJsonDocument>

namespace {

// Empty when there is no configuration instance; a request URL then consists of the path alone.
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

// The helper objects are children of this scene, so Qt deletes them with it and the destructor has
// nothing to do.
CourseTask::CourseTask(QObject *parent)
    : SceneNode(parent), m_image(new CourseImage(this)), m_tasks(new CourseTaskModel(this)),
      m_contentRequest(new QXHttpRequest(this)), m_load(new LoadState(this)),
      m_stateRequest(new QXHttpRequest(this))
{
    setName(SceneName);
    setTitle(QStringLiteral("课程"));
    setViewUrl(QUrl(ViewPath));
    connect(m_contentRequest, &QXHttpRequest::completed, this, &CourseTask::onContentCompleted);
    connect(m_load, &LoadState::retry_requested, this, [this] {
        // A request already running will settle the load with its own reply, so a retry during it
        // is dropped.
        if (!m_contentRequest->isBusy()) {
            requestContent();
        }
    });
    connect(m_stateRequest, &QXHttpRequest::completed, this, &CourseTask::onStudyStateCompleted);
}

CourseTask::~CourseTask() = default;

QString CourseTask::courseNumber() const
{
    return CourseText::courseNumber(m_unitId);
}

QString CourseTask::courseSceneId(const QString &level, const QString &unitId, const QString &task,
                                  const QString &userId)
{
    return CourseSceneId{level, unitId, task, userId}.text();
}

// With four tasks of state 0 to 2, the limits mean that only four zeros give 0 and only four twos
// give 2: a single 1 has the mean 0.25 and gives 1, and 2, 2, 2, 1 has the mean 1.75 and also
// gives 1. Values that are not integers count neither in the sum nor in the divisor.
std::optional<int> CourseTask::cardState(const QJsonObject &states)
{
    double sum = 0;
    int count = 0;
    for (auto it = states.constBegin(); it != states.constEnd(); ++it) {
        if (const std::optional<int> value = CourseText::integer(it.value())) {
            sum += *value;
            ++count;
        }
    }
    // Without this return, 0.0 / 0 would be NaN, which fails both comparisons below and would come
    // out as state 1.
    if (count == 0) {
        return std::nullopt;
    }
    const double mean = sum / count;
    if (mean < 0.1) {
        return 0;
    }
    return mean > 1.9 ? 2 : 1;
}

QPair<QString, QString> CourseTask::splitRole(const QString &line)
{
    // Only the first colon splits, so "Tom: It is 10:30" keeps "It is 10:30" whole.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        return {QString(), line.trimmed()};
    }
    return {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()};
}

QJsonArray CourseTask::practiceLines(const QJsonArray &entries, bool dialog)
{
    QJsonArray lines;
    // A dialog list that is empty or holds just its header gives no lines.
    for (qsizetype i = dialog ? 1 : 0; i < entries.size(); ++i) {
        // An entry that is not an object reads as an empty one: it still yields a line, with empty
        // texts, and is not skipped.
        const QJsonObject entry = entries.at(i).toObject();
        const QString text = entry.value(QLatin1String("text")).toString();
        const QString trans = entry.value(QLatin1String("trans")).toString();
        if (!dialog) {
            lines.append(QJsonObject{{QStringLiteral("en"), text},
                                     {QStringLiteral("cn"), trans},
                                     {QStringLiteral("role"), QString()}});
            continue;
        }
        // The role is taken from the English text; a role in front of the translation is cut off
        // and dropped.
        const auto [role, english] = splitRole(text);
        // An entry without "imageId" gives a line without the "image" key, because inserting an
        // undefined value into a QJsonObject removes the key.
        lines.append(QJsonObject{{QStringLiteral("en"), english},
                                 {QStringLiteral("cn"), splitRole(trans).second},
                                 {QStringLiteral("role"), role},
                                 {QStringLiteral("image"), entry.value(QLatin1String("imageId"))}});
    }
    return lines;
}

bool CourseTask::getCourseContent(const QString &level, const QString &unitId)
{
    // Asking for the same course again emits no courseChanged but still requests its content.
    if (m_level != level || m_unitId != unitId) {
        m_level = level;
        m_unitId = unitId;
        emit courseChanged();
    }
    // When the scene is still hidden, its coming onShown would repeat the request started here, so
    // that one showing is skipped. When it is already visible no such showing follows, and a set
    // flag would wrongly swallow the refresh after the next practice.
    m_firstShowing = !isVisible();
    return requestContent();
}

bool CourseTask::requestContent()
{
    const QJsonObject body{{QStringLiteral("userId"), userId()},
                           {QStringLiteral("rankId"), m_level},
                           {QStringLiteral("unitId"), m_unitId}};
    if (m_contentRequest->postJson(QUrl(serverUrl() + QLatin1String(ContentPath)), body) !=
        QXHttpRequest::Started) {
        qCCritical(lcCourse, "##An error occurred in the getCourseContent HTTP request.");
        // A start refused because an earlier request is still running leaves the load alone, since
        // that request's reply will settle it. The failure is shown when nothing is running.
        if (!m_contentRequest->isBusy()) {
            m_load->failStart();
        }
        return false;
    }
    m_load->begin();
    return true;
}

void CourseTask::onContentCompleted(int transferResult, int httpStatus, const QByteArray &body)
{
    handleContentReply(transferResult, httpStatus, body);
    // The repeat follows failed replies as well as good ones. Clearing the flag before asking
    // makes several refreshes during one request cost a single repeat.
    if (m_refreshAgain && !isLeaving()) {
        m_refreshAgain = false;
        requestContent();
    }
}

// Each path settles the load exactly once, as failed or succeeded. A failure leaves m_content as
// it was, so content shown earlier stays usable.
void CourseTask::handleContentReply(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcCourse).noquote()
            << QStringLiteral("##getCourseContent request failed with result: %1")
                   .arg(transferResult);
        m_load->failTransfer();
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getCourseContent request:{0}"),
        {},
        QStringLiteral("##server failed to handle getCourseContent request,error: {0}"),
        QStringLiteral("ErrorMsg")};
    const QXReplyCheck::Result result = QXReplyCheck::check(
        body, wording, lcCourse(), {QStringLiteral("retCode"), QStringLiteral("content")});
    if (!result.ok()) {
        m_load->failReply(result);
        return;
    }
    const QJsonValue content = result.reply.value(QLatin1String("content"));
    // The check above is given key names, not types, so an array or text under "content" is caught
    // here, before toObject would turn it into an empty object.
    if (!content.isObject()) {
        qCCritical(lcCourse).noquote()
            << QXReplyCheck::fill(wording.notJson, QString::fromUtf8(body));
        m_load->failReply({});
        return;
    }
    m_load->succeed();
    showContent(content.toObject());
}

void CourseTask::showContent(const QJsonObject &content)
{
    // The content is replaced as a whole, while the title text, the picture and the row states
    // keep their earlier values when their key is missing from the new content.
    m_content = content;
    m_hasContent = true;
    if (content.contains(QLatin1String("summary"))) {
        m_titleText = QStringLiteral("    ") + content.value(QLatin1String("summary")).toString();
    } else {
        qCInfo(lcCourse, "###no summary found");
    }
    emit contentChanged();
    if (content.contains(QLatin1String("image"))) {
        // A picture that is not loaded is asked for again under the same address, so a refresh
        // also serves as its retry.
        const QString image = content.value(QLatin1String("image")).toString();
        // Each refresh brings the same picture; it is fetched once.
        if (image != m_imageUrl || !m_image->isLoaded()) {
            m_imageUrl = image;
            m_image->load(image);
        }
    } else {
        qCInfo(lcCourse, "###no image found");
    }
    if (content.contains(QLatin1String("states"))) {
        const QJsonObject states = content.value(QLatin1String("states")).toObject();
        for (int row = 0; row < m_tasks->rowCount(); ++row) {
            const QJsonValue state = states.value(m_tasks->task(row).key);
            // A missing or unreadable state becomes -1, which setState ignores, so the row keeps
            // the state it had.
            m_tasks->setState(row, CourseText::integer(state).value_or(-1));
        }
    } else {
        qCInfo(lcCourse, "###no states found");
    }
}

void CourseTask::startTask(int row)
{
    // The row comes from QML and must be checked here, because task() reads the list without a
    // check of its own.
    if (!m_hasContent || row < 0 || row >= m_tasks->rowCount()) {
        return;
    }
    appmain *main = mainWindow();
    if (!main) {
        return;
    }
    const CourseTaskModel::Task &task = m_tasks->task(row);
    const QJsonArray lines = practiceLines(m_content.value(task.contentKey).toArray(), task.dialog);
    // The key names the task in the scene id and to the server, while contentKey finds its lines:
    // the sentence task has the key "sentence" but reads the list "sentences".
    const QString sceneId = courseSceneId(m_level, m_unitId, task.key, userId());
    const QString practiceName =
        task.dialog ? QXConstants::QXDIALOG_SCENE_NAME : QXConstants::QXREADAFTERSCENE_SCENE_NAME;
    SceneNode *node = main->getSceneNodeByName(practiceName);
    if (auto *dialog = qobject_cast<DialogScene *>(node)) {
        // Back name and data are set before display, so the practice screen already holds its
        // lines when it appears.
        dialog->setBackNodeName(SceneName);
        dialog->setSceneData(sceneId, lines);
    } else if (auto *readAfter = qobject_cast<ReadAfterScene *>(node)) {
        readAfter->setBackNodeName(SceneName);
        readAfter->setSceneData(sceneId, lines);
    } else {
        // Reached when no node has that name or when it is of another type. Returning here keeps
        // the state from being reported for a practice that never opened.
        qCCritical(lcCourse).noquote() << "##no practice screen" << practiceName;
        return;
    }
    main->display(practiceName);
    submitStudyState(task.key, 1);
    // The row changes at once, without waiting for the server. m_content still holds the states of
    // the last reply, and those are what releaseBack averages.
    m_tasks->setState(row, 1);
}

// This request names the level "rank" and the unit "courseId", where the content request uses
// "rankId" and "unitId" for the same values. A failed start is logged and does not touch the load
// shown on screen.
void CourseTask::submitStudyState(const QString &task, int state)
{
    const QJsonObject body{{QStringLiteral("userId"), userId()},
                           {QStringLiteral("rank"), m_level},
                           {QStringLiteral("courseId"), m_unitId},
                           {QStringLiteral("task"), task},
                           {QStringLiteral("state"), state}};
    if (m_stateRequest->postJson(QUrl(serverUrl() + QLatin1String(StudyStatePath)), body) !=
        QXHttpRequest::Started) {
        qCCritical(lcCourse, "##An error occurred in the submitStudyState HTTP request.");
    }
}

void CourseTask::onStudyStateCompleted(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcCourse).noquote()
            << QStringLiteral("##submitStudyState request failed with result: %1")
                   .arg(transferResult);
        return;
    }
    // The parsed document is not used: parsing merely decides whether the reply is logged as
    // unexpected.
    QJsonParseError error{};
    QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        qCCritical(lcCourse).noquote()
            << QStringLiteral("##unexcepted response in submitStudyState request:%1")
                   .arg(QXReplyCheck::logText(body));
    }
}

void CourseTask::releaseBack()
{
    if (!canLeave()) {
        return;
    }
    // The card state has to go out before leaveTo, since the scene is removed when left.
    if (m_hasContent && m_content.contains(QLatin1String("states"))) {
        // No state is reported when "states" holds no value to average.
        if (const std::optional<int> state =
                cardState(m_content.value(QLatin1String("states")).toObject())) {
            emit update_course_card(m_level, m_unitId, *state);
        }
    }
    leaveTo(QXConstants::QXCOURSE_SCENE_NAME);
}

// Returns true even when canLeave refuses, so the back press counts as handled either way.
bool CourseTask::handleBack()
{
    releaseBack();
    return true;
}

void CourseTask::onShown()
{
    // The first showing follows the course home's own request.
    if (m_firstShowing) {
        m_firstShowing = false;
        return;
    }
    refresh();
}

// Starting a practice hides this scene, and the request made then can pick up the newly reported
// state. A hide that belongs to leaving is stopped by isLeaving in refresh.
void CourseTask::onHidden()
{
    refresh();
}

void CourseTask::refresh()
{
    // An empty unit id means that no course has been set yet, so there is nothing to ask for.
    if (isLeaving() || m_unitId.isEmpty()) {
        return;
    }
    // A reply on its way may predate what the practice changed: ask again
    // once it is in.
    if (m_contentRequest->isBusy()) {
        m_refreshAgain = true;
        return;
    }
    requestContent();
}
