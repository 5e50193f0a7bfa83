/*
 * Posts one practice record as JSON and waits for the reply. submit() returns at once with the
 * start code of the request, so 0 means only that it is under way. The outcome reaches
 * onCompleted() later, and submitted() is emitted there after a good transfer whose body passes
 * the check. A failure is logged and raises no signal.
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
    // The path is appended as it stands, so a serverUrl that ends in a slash gives two slashes in
    // a row.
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
    // "retCode" must be there; its value is not looked at.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // A body that is not JSON parses to a null document, so it ends up in this branch as well.
    if (!document.isObject() || !document.object().contains(QLatin1String("retCode"))) {
        qCCritical(lcReport).noquote() << QXReplyCheck::fill(
            QStringLiteral("##unexcepted response in submitting reportinfo request:{0}"),
            QString::fromUtf8(body));
        return;
    }
    emit submitted();
}
