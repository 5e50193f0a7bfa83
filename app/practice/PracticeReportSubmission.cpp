/*
 * Posts a practice record as JSON and checks the answer in three steps: the transfer, the presence
 * of "retCode", and its value. submit() tells only whether the request started; the outcome
 * reaches onCompleted() later and goes to the log. A failed transfer or an answer without
 * "retCode" ends there, with no submitted() signal.
 */
#include "PracticeReportSubmission.h"

#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"

#include <QJsonDocument>
#include <QUrl>

PracticeReportSubmission::PracticeReportSubmission(QObject *parent)
    : QObject(parent), m_request(new QXHttpRequest(this))
{
    connect(m_request, &QXHttpRequest::completed, this, &PracticeReportSubmission::onCompleted);
}

int PracticeReportSubmission::submit(const QString &serverUrl, const QString &userId,
                                     const QJsonObject &practiceRecord)
{
    // The path begins with its own slash, so serverUrl is expected without one at its end.
    const int started =
        m_request->postJson(QUrl(serverUrl + QStringLiteral("/logic/content/addPracticeReport")),
                            QJsonObject{{QStringLiteral("userId"), userId},
                                        {QStringLiteral("reportInfo"), practiceRecord}});
    if (started != 0) {
        qCCritical(lcReport, "##An error occurred in the submitReportInfo HTTP request.");
    }
    return started;
}

void PracticeReportSubmission::onCompleted(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcReport, "##failed to submit reportinfo");
        return;
    }
    // "retCode" must be there; the screens go on whatever its value.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // A body that is not valid JSON gives a null document, which isObject() turns down as well.
    if (!document.isObject() || !document.object().contains(QLatin1String("retCode"))) {
        qCCritical(lcReport).noquote() << QXReplyCheck::fill(
            QStringLiteral("##unexcepted response in submitting reportinfo request:{0}"), body);
        return;
    }
    // A report the server refused is lost to the learner's history: say so.
    const QJsonValue retCode = document.object().value(QLatin1String("retCode"));
    // A "retCode" that is not a whole number, such as the string "0", reads as -1 and is logged as
    // a refusal.
    if (retCode.toInt(-1) != 0) {
        qCCritical(lcReport).noquote() << QXReplyCheck::fill(
            QStringLiteral("##server refused the practice report: {0}"),
            QString::number(retCode.toInt(-1)) + QLatin1Char(' ') +
                document.object().value(QLatin1String("ErrorMsg")).toString());
    }
    emit submitted();
}
