#pragma once

#include <QJsonObject>
#include <QObject>

class QXHttpRequest;

// Sends a finished practice's record to the server with
// "/logic/content/addPracticeReport". The learner is never told how it
// went: failures are only logged, and the report screen shows regardless.
class PracticeReportSubmission : public QObject
{
    Q_OBJECT

public:
    explicit PracticeReportSubmission(QObject *parent = nullptr);

    // 0 when the request started.
    int submit(const QString &serverUrl, const QString &userId, const QJsonObject &practiceRecord);

signals:
    // The server answered (whatever its "retCode"); for tests and benchmarks.
    void submitted();

private:
    void onCompleted(int transferResult, int httpStatus, const QByteArray &body);

    QXHttpRequest *m_request;
};
