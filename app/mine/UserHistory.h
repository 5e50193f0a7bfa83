#pragma once

#include "SceneListScreen.h"

class QXHttpRequest;
class appmain;

// The learner's past practices. A tapped card fetches the stored practice
// record and opens it in a new past-practice viewer, which returns here.
//
// Opened from the personal screen: UserHistory::open(mainWindow), or
// mainWindow.createScreen("UserHistory") and display("UserHistory").
class UserHistory : public SceneListScreen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the personal screen")

public:
    static inline const QString SceneName = QStringLiteral("UserHistory");
    static inline const QString ViewPath = QStringLiteral("qrc:/Koutou/mine/UserHistoryView.qml");
    // The banner when a stored practice cannot be shown as it came.
    static inline const QString RecordDataErrorText = QStringLiteral("练习记录数据有误");

    explicit UserHistory(QObject *parent = nullptr, QXClientConf *conf = nullptr,
                         QXConstants *constants = nullptr);
    ~UserHistory() override;

    // Creates a new history screen, adds it to the main window and shows it.
    static UserHistory *open(appmain *mainWindow);

    QString emptyText() const override { return QStringLiteral("还没有练习记录"); }
    QXHttpRequest *recordRequest() const { return m_recordRequest; }

    // Requests the stored practice of a report id and opens it.
    int openPractice(const QString &reportId);

protected:
    void onCardTapped(const QString &scId, const QString &sceneType) override;
    void stopRequests() override;

private:
    void onRecordReply(int transferResult, int httpStatus, const QByteArray &body);

    QXHttpRequest *m_recordRequest;
};
