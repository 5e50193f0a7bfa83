#pragma once

#include "QXClientConf.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

class CommandBarButtonModel;

// The tab bar at the bottom of the four tab screens: HOME, SCENE, COURSE and
// MINE. Pressing a tab (on press, not on release) makes it active, updates
// the buttons' look and asks the main window to show that tab's screen.
// It is 1200 × 288 design units and sits at the bottom of the screen.
class CommandBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")
    Q_MOC_INCLUDE("CommandBarButtonModel.h")

    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(ACTIVE_MAIN_SCENE activeScene READ activeScene NOTIFY activeSceneChanged)
    Q_PROPERTY(CommandBarButtonModel *buttons READ buttons CONSTANT)
    Q_PROPERTY(double top READ top NOTIFY topChanged)
    Q_PROPERTY(double width READ width CONSTANT)
    Q_PROPERTY(double height READ height CONSTANT)

public:
    enum ACTIVE_MAIN_SCENE
    {
        HOME,
        SCENE,
        COURSE,
        MINE,
    };
    Q_ENUM(ACTIVE_MAIN_SCENE)

    static constexpr double Width = 1200.0;
    static constexpr double Height = 288.0;

    explicit CommandBar(QXClientConf *conf, QObject *parent = nullptr);

    // The screen each tab shows: "QxHome", "Scene", "CourseHome", "Mine".
    static QString sceneNameOf(ACTIVE_MAIN_SCENE tab);
    // The tab that shows a screen, or -1 for a screen that is no tab's.
    static int tabOf(const QString &sceneName);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    ACTIVE_MAIN_SCENE activeScene() const { return m_activeScene; }
    CommandBarButtonModel *buttons() const { return m_buttons; }
    // Top edge in design units: the visible height less the bar's height.
    double top() const;
    double width() const { return Width; }
    double height() const { return Height; }

    // A press on a tab button (index in tab order); out-of-range presses do nothing.
    Q_INVOKABLE void pressTab(int index);
    // Makes the tab of a tab screen active without showing it (a sign-out
    // leaves the tabs as at start, so the next sign-in lands on home with
    // its own tab lit); other screens change nothing.
    void showTabOf(const QString &sceneName);

signals:
    void visibleChanged();
    void activeSceneChanged();
    void topChanged();
    // The screen of the tab just pressed.
    void tabPressed(const QString &sceneName);

private:
    void setActiveScene(ACTIVE_MAIN_SCENE tab);

    QPointer<QXClientConf> m_conf;
    CommandBarButtonModel *m_buttons;
    bool m_visible = false;
    ACTIVE_MAIN_SCENE m_activeScene = HOME;
};
