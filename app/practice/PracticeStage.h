#pragma once

#include "PracticeLayout.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

class SceneNode;
class WaitPanel;

Q_MOC_INCLUDE("WaitPanel.h")

// What every practice screen has around its content: the waiting view with
// its busy panel (shown until the teacher first speaks), the layout of its
// parts for the screen's height, the banner for the learner's messages, and
// the logic server and user the screen was made for.
class PracticeStage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a practice screen")
    Q_PROPERTY(bool waiting READ isWaiting NOTIFY waitingChanged)
    Q_PROPERTY(WaitPanel *waitPanel READ waitPanel CONSTANT)
    Q_PROPERTY(PracticeLayout layout READ layout NOTIFY layoutChanged)

public:
    // The busy panel's two lines; the server URL and user id are copied from
    // the configuration now.
    PracticeStage(const QString &waitText1, const QString &waitText2, SceneNode *screen);

    bool isWaiting() const { return m_waiting; }
    // Entering the waiting view shows the screen's own two busy lines.
    void setWaiting(bool waiting);
    // The wait has ended in a failure: the waiting view stays, without its
    // ring, with the failure's text above "请返回后重试" (the back button is
    // shown in the waiting view too).
    void showFailure(const QString &text);
    bool hasFailed() const;
    WaitPanel *waitPanel() const { return m_waitPanel; }
    PracticeLayout layout() const { return m_layout; }

    // Shows a message in the main window's banner while the screen is shown.
    void showBanner(const QString &message) const;

    QString serverUrl() const { return m_serverUrl; }
    // The signed-in learner when a request is built: practice screens are
    // kept for the app's life and must follow a new sign-in.
    QString userId() const;

signals:
    void waitingChanged();
    void layoutChanged();

private:
    void updateLayout();

    SceneNode *m_screen;
    WaitPanel *m_waitPanel;
    PracticeLayout m_layout;
    bool m_waiting = false;
    QString m_waitText1;
    QString m_waitText2;
    QString m_serverUrl;
    QString m_userId;
};
