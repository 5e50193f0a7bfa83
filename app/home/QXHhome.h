#pragma once

#include "SceneNode.h"

#include <QPointer>
#include <QString>

class LoadState;
class QXAIHuman;
class QXClientConf;
class SceneByTextRequest;
class TextTopicPopup;
class WaitPanel;
class WeakSoundCue;

Q_MOC_INCLUDE("LoadState.h")
Q_MOC_INCLUDE("QXAIHuman.h")
Q_MOC_INCLUDE("TextTopicPopup.h")
Q_MOC_INCLUDE("WaitPanel.h")
Q_MOC_INCLUDE("WeakSoundCue.h")

// The home screen, the first tab: a greeting, the teacher, and three ways
// into practice: a topic the learner describes (the server writes a dialog
// scene for it), photos of a textbook page (the host's camera) and free
// talk. Kept for the app's life: the user id and level are read when a
// request is built.
//
// Layout in design units, for a screen H units high: the lower card area
// (1200 × 1318, the greeting and the entries) has its top at H − 1318, the
// busy panel its top at (H − 1000) / 2; the teacher stands on the card area.
class QXHhome : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main window")

    Q_PROPERTY(QString welcomeText READ welcomeText NOTIFY welcomeTextChanged)
    Q_PROPERTY(bool waiting READ isWaiting NOTIFY waitingChanged)
    Q_PROPERTY(QXAIHuman *avatar READ avatar CONSTANT)
    Q_PROPERTY(LoadState *accountCheck READ accountCheck CONSTANT)
    Q_PROPERTY(WaitPanel *waitPanel READ waitPanel CONSTANT)
    Q_PROPERTY(TextTopicPopup *topicPopup READ topicPopup CONSTANT)
    Q_PROPERTY(WeakSoundCue *weakSoundCue READ weakSoundCue CONSTANT)
    Q_PROPERTY(double cardAreaY READ cardAreaY NOTIFY layoutChanged)
    Q_PROPERTY(double waitPanelY READ waitPanelY NOTIFY layoutChanged)
    Q_PROPERTY(double avatarY READ avatarY NOTIFY layoutChanged)
    Q_PROPERTY(double avatarScale READ avatarScale NOTIFY layoutChanged)

public:
    static constexpr double CardAreaHeight = 1318.0;
    static constexpr double PopupTop = 600.0;
    // The greeting while no nickname is known.
    static inline const QString DefaultWelcome = QStringLiteral("你好\n快来开启今天的练习吧");
    static inline const QString WaitText1 = QStringLiteral("AI 老师正在为你编写对话");
    static inline const QString WaitText2 = QStringLiteral("大约需要几秒钟，请稍候");
    static inline const QString NoCameraWarning = QStringLiteral("当前设备没有可用的相机");

    // conf defaults to the process-wide configuration.
    explicit QXHhome(QObject *parent = nullptr, QXClientConf *conf = nullptr);
    ~QXHhome() override;

    // Sends the scene-by-text request for the popup's text: 0 when sent, -1
    // for an empty text, otherwise the request's error code.
    Q_INVOKABLE int createSceneByText();
    // The greeting from the nickname (done once, when the screen is made).
    Q_INVOKABLE void updateNickName();
    Q_INVOKABLE void displayWait();
    Q_INVOKABLE void displayContent();

    // The three entries.
    Q_INVOKABLE void pressTopicEntry();
    Q_INVOKABLE void pressCameraEntry();
    Q_INVOKABLE void releaseFreeTalkEntry();
    // The weak-sounds card, when it shows.
    Q_INVOKABLE void releaseWeakSoundCue();

    QString welcomeText() const { return m_welcomeText; }
    bool isWaiting() const { return m_waiting; }
    QXAIHuman *avatar() const { return m_avatar; }
    // The main window's check of the stored sign-in: when it failed, home
    // shows that the app is offline, with "重试".
    LoadState *accountCheck() const;
    WaitPanel *waitPanel() const { return m_waitPanel; }
    TextTopicPopup *topicPopup() const { return m_popup; }
    WeakSoundCue *weakSoundCue() const { return m_weakSoundCue; }
    SceneByTextRequest *sceneByTextRequest() const { return m_sceneRequest; }
    double cardAreaY() const { return m_screenHeight - CardAreaHeight; }
    double waitPanelY() const { return (m_screenHeight - 1000.0) / 2.0; }
    double avatarY() const;
    double avatarScale() const;

signals:
    void welcomeTextChanged();
    void waitingChanged();
    void layoutChanged();

protected:
    // The popup is a window of its own: it closes when home is left.
    void onHidden() override;
    // The weak-sounds card is asked again (back from a practice, say).
    void onShown() override;

private:
    void onSceneCreated(const QString &sceneId);
    void onSceneFailed(const QString &message);
    LoadState *m_ownAccountCheck = nullptr;
    void setWaiting(bool waiting);
    void followScreenHeight();

    QPointer<QXClientConf> m_conf;
    QXAIHuman *m_avatar;
    WaitPanel *m_waitPanel;
    TextTopicPopup *m_popup;
    WeakSoundCue *m_weakSoundCue;
    SceneByTextRequest *m_sceneRequest;
    QString m_welcomeText = DefaultWelcome;
    bool m_waiting = false;
    double m_screenHeight = 1800.0;
};
