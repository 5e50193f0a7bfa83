#pragma once

#include "AppPlugin.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHttpRequest.h"
#include "ScreenFactory.h"
#include "ScreenRouter.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

class AlertPanel;
class CommandBar;
class LoadState;
class SceneNode;
class SceneNodeModel;

// The main window: the root of the interface. It holds every screen as a
// direct child and shows one at a time (display), with the tab bar on the
// four tab screens; it creates its own screens on first use and keeps them,
// routes the host's events to screens, requests the signed-in user's record,
// starts practices and shows short warnings and errors in the banner.
//
// Everything here is plain C++ state: the root view (Main.qml) draws the
// screens list, the tab bar and the banner, and the whole router runs
// without any view in tests.
class appmain : public QObject, public ScreenRouter
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppMain)
    QML_UNCREATABLE("Created by the application")
    Q_MOC_INCLUDE("AlertPanel.h")
    Q_MOC_INCLUDE("CommandBar.h")
    Q_MOC_INCLUDE("LoadState.h")
    Q_MOC_INCLUDE("SceneNode.h")
    Q_MOC_INCLUDE("SceneNodeModel.h")

    Q_PROPERTY(SceneNodeModel *screens READ screens CONSTANT)
    Q_PROPERTY(CommandBar *commandBar READ commandBar CONSTANT)
    Q_PROPERTY(AlertPanel *alertPanel READ alertPanel CONSTANT)
    Q_PROPERTY(LoadState *accountCheck READ accountCheck CONSTANT)
    Q_PROPERTY(QString currentDisplayName READ currentDisplayName WRITE setCurrentDisplayName NOTIFY
                   currentDisplayNameChanged)

public:
    // conf and constants default to the process-wide objects (when nullptr);
    // host is the host plug-in, or nullptr when there is none (desktop);
    // factory makes the screens (the app's are ScreenCatalog::screens()).
    appmain(QXClientConf *conf, AppPlugin *host, ScreenFactory factory,
            QXConstants *constants = nullptr, QObject *parent = nullptr);
    ~appmain() override;

    // Start of the main window: mounts the additional resource package,
    // connects the host's five events and reads its status bar height,
    // creates the home screen and, when a user id is known, shows it and
    // requests the user's record.
    void start();

    // Makes the named screen current: the tab bar shows on the four tab
    // screens only, the named screen becomes visible and every other child
    // (the banner included) is hidden. A router screen is created if needed.
    Q_INVOKABLE void display(const QString &sceneName) override;
    // Shows the screen of the tab bar's active tab.
    Q_INVOKABLE void returnMain() override;
    // The screen of that name; a router screen is created on first use.
    // nullptr for any other name.
    Q_INVOKABLE SceneNode *getSceneNodeByName(const QString &strName);
    // Creates the screen drawn by that packaged view, appends it as the last
    // child and returns it; nullptr when no screen has that view.
    Q_INVOKABLE SceneNode *getSceneNodeByPath(const QString &strPath);
    // Creates a new screen of a registered name (for screens made per
    // opening, such as the code-entry screen) and appends it.
    Q_INVOKABLE SceneNode *createScreen(const QString &name);
    // Appends a screen made elsewhere as a child, shown later with display().
    Q_INVOKABLE void appendScreen(SceneNode *node);
    // Removes a screen and deletes it once control returns to the event loop.
    Q_INVOKABLE void removeScreen(SceneNode *node) override;

    Q_INVOKABLE void displayWarning(const QString &strWarn);
    Q_INVOKABLE void displayError(const QString &strError);
    Q_INVOKABLE void displayCommandBar();
    Q_INVOKABLE void hideCommandBar();

    // Starts a practice: "DIALOG" and "TEXT" on the dialog screen, any other
    // type on the read-after screen, returning to the current screen.
    Q_INVOKABLE void _on_start_practice_scene(const QString &sceneId, const QString &sceneType);

    // Requests the signed-in user's record; 0 when the request started,
    // otherwise the request's error code.
    Q_INVOKABLE int getUserInfo();

    // The system back key (Back on the phone, Escape on the desktop).
    Q_INVOKABLE void handleBack();

    SceneNodeModel *screens() const { return m_screens; }
    CommandBar *commandBar() const { return m_commandBar; }
    AlertPanel *alertPanel() const { return m_alertPanel; }
    AppPlugin *host() const { return m_host; }
    ScreenFactory &screenFactory() { return m_factory; }

    // m_currentDisplayName: the name last passed to display(); the content
    // selector overwrites it before it starts a practice.
    QString currentDisplayName() const { return m_currentDisplayName; }
    void setCurrentDisplayName(const QString &name);
    // The visible screen of the current name, or nullptr.
    SceneNode *currentScreen() const override;
    // The check of a stored sign-in against the server at start: when the
    // server cannot be reached the learner stays signed in and home says so
    // with "重试"; only the server's refusal of the account signs out.
    LoadState *accountCheck() const { return m_accountCheck; }

signals:
    void currentDisplayNameChanged();

protected:
    // Counts the learner's presses on any window, for the double-tap rule of
    // leaving (ScreenRouter).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectScreenEvents(SceneNode *node);
    void onHostEvent(const QString &eventName, const QVariantMap &info);
    void onLoginPassed(const QVariantMap &loginInfo);
    void onLoginVerify(const QVariantMap &loginInfo);
    void onDisplayPrivateFinish(const QVariantMap &actionInfo);
    void onGetImageDone(const QVariantMap &imageInfo);
    void onContentItemsGenerated(const QJsonValue &contentInfo, const QString &contentType);
    void onUserInfoCompleted(int transferResult, int httpStatus, const QByteArray &body);

    QPointer<QXClientConf> m_conf;
    QPointer<QXConstants> m_constants;
    QPointer<AppPlugin> m_host;
    ScreenFactory m_factory;
    SceneNodeModel *m_screens;
    CommandBar *m_commandBar;
    AlertPanel *m_alertPanel;
    QXHttpRequest m_userInfoRequest;
    LoadState *m_accountCheck;
    QString m_currentDisplayName;
};
