#pragma once

#include "PracticeStage.h"
#include "SceneNode.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

class ConversationPractice;
class QXHttpRequest;
struct FreeTalkExchange;

Q_MOC_INCLUDE("ConversationPractice.h")

// Free talk: an open conversation without a prepared scene. The server plays
// the partner: it sends the first exchange, and for each spoken answer it
// scores the recording and decides the teacher's next line and a suggested
// answer. There is no end and no report; the screen is made for each
// opening and removes itself when left.
class FreeTalkScene : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the home screen")
    Q_PROPERTY(PracticeStage *stage READ stage CONSTANT)
    Q_PROPERTY(ConversationPractice *practice READ practice CONSTANT)

public:
    static inline const QString SceneName = QStringLiteral("FreeTalkScene");
    static inline const QString ViewPath =
        QStringLiteral("qrc:/Koutou/practice/FreeTalkSceneView.qml");
    static inline const QString WaitText1 = QStringLiteral("练习即将开始");
    static inline const QString WaitText2 = QStringLiteral("练习时点我头像可获得提示");
    // The banners of an answer that did not get its reply, by cause; the
    // learner says it again.
    static inline const QString NetworkAgainText = QStringLiteral("网络连接失败，请再说一次");
    static inline const QString BusyAgainText = QStringLiteral("服务器繁忙，请再说一次");
    static inline const QString BrokenAgainText = QStringLiteral("服务器异常，请再说一次");
    // Recordings kept for playing back; older ones are let go in a long talk.
    static constexpr int KeptRecordings = 100;

    using Clock = std::function<qint64()>;

    explicit FreeTalkScene(QObject *parent = nullptr, Clock clock = {});
    ~FreeTalkScene() override;

    // Opens a new free talk: appends it to the main window, displays it and
    // asks for the first exchange.
    static FreeTalkScene *open(class appmain *mainWindow);
    // Asks the server for the first exchange (the screen is in the main window).
    void start();

    Q_INVOKABLE void pressBack();
    bool handleBack() override;

    PracticeStage *stage() const { return m_stage; }
    bool isWaiting() const { return m_stage->isWaiting(); }
    ConversationPractice *practice() const { return m_practice; }
    QString conversationId() const { return m_conversationId; }
    int pairIndex() const { return m_pairIndex; }
    QStringList history() const { return m_history; }

protected:
    void onHidden() override;

private:
    QString voiceIdFor(const QString &letter) const;
    void onFirstReply(int transferResult, int httpStatus, const QByteArray &body);
    void onNextReply(int transferResult, int httpStatus, const QByteArray &body);
    void takeExchange(const FreeTalkExchange &exchange);
    void onRecordingConfirmed(const QString &voiceId, const QByteArray &samples);
    void onRobotPressed();
    void recoverAfterFailure(const QString &banner);
    void leaveWithError(const QString &error);

    PracticeStage *m_stage;
    ConversationPractice *m_practice;
    QXHttpRequest *m_firstRequest;
    QXHttpRequest *m_nextRequest;
    Clock m_clock;
    QString m_conversationId;
    int m_pairIndex = 0;
    QString m_learnerRole;
    QStringList m_history;
    QString m_lastSentVoiceId;
    QStringList m_recordingOrder;
};
