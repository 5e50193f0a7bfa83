#pragma once

#include <QObject>
#include <QString>

class QXHttpRequest;
class appmain;

// Opens a practice from outside the screens that normally start one: a
// scene by its id (its type decides dialog or read-after), free talk, or a
// stored report by its id. The desktop build's --practice, --free-talk and
// --report options use it.
class PracticeLauncher : public QObject
{
    Q_OBJECT

public:
    explicit PracticeLauncher(appmain *mainWindow);

    // Looks the scene up, then starts its practice; false when the request
    // could not start.
    bool openPractice(const QString &sceneId);
    void openFreeTalk();
    // Fetches the stored report ("/logic/content/getPracticeInfoById") and
    // shows it in the past practice viewer.
    bool openReport(const QString &reportId);

private:
    void onSceneInfo(int transferResult, int httpStatus, const QByteArray &body);
    void onReport(int transferResult, int httpStatus, const QByteArray &body);
    void fail(const QString &message);

    appmain *m_mainWindow;
    QXHttpRequest *m_sceneRequest;
    QXHttpRequest *m_reportRequest;
    QString m_sceneId;
};
