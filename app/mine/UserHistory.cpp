/*
 * Lists past practices through the base screen and turns a tap on a card into a second request,
 * for the stored record. The tap runs through onCardTapped and openPractice to m_recordRequest,
 * whose completed signal brings the answer to onRecordReply. There the transfer, the reply and the
 * record's content are checked in that order, and the first check to fail ends the attempt, with a
 * banner if there is a main window. A viewer joins the main window only after it has accepted the
 * record.
 */
#include "UserHistory.h"

#include "LoadState.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "RecordScene.h"
#include "appmain.h"

#include <QJsonObject>

UserHistory::UserHistory(QObject *parent, QXClientConf *conf, QXConstants *constants)
    : SceneListScreen(QStringLiteral("/logic/content/getPracticeHistory"),
                      QStringLiteral("getPracticeHistory"), QStringLiteral("history"), true, parent,
                      conf, constants),
      m_recordRequest(new QXHttpRequest(this))
{
    setName(SceneName);
    setTitle(QStringLiteral("练习记录"));
    setViewUrl(QUrl(ViewPath));
    m_recordRequest->setMaxBodyBytes(QXHttpRequest::MaxListBodyBytes);
    connect(m_recordRequest, &QXHttpRequest::completed, this, &UserHistory::onRecordReply);
}

UserHistory::~UserHistory() = default;

UserHistory *UserHistory::open(appmain *mainWindow)
{
    if (!mainWindow) {
        return nullptr;
    }
    auto *screen = new UserHistory(mainWindow);
    mainWindow->appendScreen(screen);
    mainWindow->display(screen->name());
    return screen;
}

// The id on a history card goes out as the "reportId", so it names one past practice rather than a
// scene; the scene type plays no part.
void UserHistory::onCardTapped(const QString &scId, const QString &)
{
    openPractice(scId);
}

int UserHistory::openPractice(const QString &reportId)
{
    const int started = m_recordRequest->postJson(
        QUrl(serverUrl() + QStringLiteral("/logic/content/getPracticeInfoById")),
        QJsonObject{{QStringLiteral("userId"), userId()}, {QStringLiteral("reportId"), reportId}});
    if (started != QXHttpRequest::Started) {
        qCCritical(lcMine, "##An error occurred in the getPracticeInfoById HTTP request.");
    }
    return started;
}

void UserHistory::onRecordReply(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcMine).noquote() << QXReplyCheck::fill(
            QStringLiteral("##unexcepted error in getPracticeInfo request:{0}"), body);
        // The press is not lost without a word.
        if (appmain *main = mainWindow()) {
            // An oversized reply did arrive, so blaming the network would mislead the learner; it
            // counts as faulty data instead.
            main->displayError(transferResult == QXHttpRequest::TransferTooLarge
                                   ? RecordDataErrorText
                                   : LoadState::NetworkFailedText);
        }
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getPracticeInfo request:{0}"),
        QStringLiteral("##unexcepted response format in getPracticeInfo request:{0}"),
        QStringLiteral("##unexcepted error in getPracticeInfo request:{0}"), QString()};
    const auto result =
        QXReplyCheck::check(body, wording, lcMine(), {}, {QStringLiteral("ReportInfo")});
    if (!result.ok()) {
        if (appmain *main = mainWindow()) {
            main->displayError(result.outcome == QXReplyCheck::Outcome::ServerFailed
                                   ? LoadState::ServerBusyText
                                   : RecordDataErrorText);
        }
        return;
    }
    const QJsonValue record = result.reply.value(QLatin1String("ReportInfo"));
    appmain *main = mainWindow();
    if (!main) {
        return;
    }
    // The main window owns the viewer from here on, so a viewer that refuses the record must be
    // deleted below or it would linger as long as the window does.
    auto *viewer = new RecordScene(main);
    if (!viewer->updateContent(record)) {
        qCCritical(lcMine).noquote() << QXReplyCheck::fill(wording.missingKey, body);
        delete viewer;
        main->displayError(RecordDataErrorText);
        return;
    }
    main->appendScreen(viewer);
    viewer->setBackNodeName(name());
    main->display(viewer->name());
}

// Without cancelling the record request too, a late answer could still open a viewer over whatever
// is shown by then.
void UserHistory::stopRequests()
{
    SceneListScreen::stopRequests();
    m_recordRequest->cancel();
}
