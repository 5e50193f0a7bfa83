#pragma once

#include <QJsonValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

class ScreenRouter;
class appmain;

// One screen of the main window: a controller with a name (by which the
// router finds it), a visibility that the router's display() sets, and the
// packaged view that draws it. Every screen is a direct child of the main
// window and reaches it through mainWindow().
//
// Subclasses react to becoming visible or hidden in onShown()/onHidden()
// (practice screens stop their audio and cancel a recording there) and
// handle the back key in handleBack() whenever they are the current screen
// and the tab bar is hidden.
//
// A screen leaves by leave(): it shows the screen it came from (backNodeName,
// or the active tab's when none is set) and, unless it is kept for the next
// opening, is removed. Leaving is idempotent: a second call, or the back
// pressed a second time in a double tap, leaves nothing more.
class SceneNode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main window")

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QUrl viewUrl READ viewUrl WRITE setViewUrl NOTIFY viewUrlChanged)
    Q_PROPERTY(
        QString backNodeName READ backNodeName WRITE setBackNodeName NOTIFY backNodeNameChanged)

public:
    explicit SceneNode(QObject *parent = nullptr);
    ~SceneNode() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    // The screen's Chinese title, as a title row or the tab label shows it.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool isVisible() const { return m_visible; }
    // Called by the router; runs onShown()/onHidden() on a change.
    void setVisible(bool visible);
    QUrl viewUrl() const { return m_viewUrl; }
    void setViewUrl(const QUrl &url);

    // The screen this one goes back to; empty: the active tab's.
    QString backNodeName() const { return m_backNodeName; }
    void setBackNodeName(const QString &name);

    // The main window this screen belongs to (its parent), or nullptr.
    appmain *mainWindow() const;
    // The same window as the router that a leave asks, or nullptr.
    ScreenRouter *screenRouter() const;

    // Leaves for backNodeName (see above); true when this call left.
    bool leave();
    // Leaves for the named screen instead (empty: the active tab's).
    bool leaveTo(const QString &name);
    // Whether a leave now would leave (a screen that says something to the
    // one it goes back to asks first).
    bool canLeave() const;
    // True from the leave on, until a kept screen shows again.
    bool isLeaving() const { return m_leaving; }

    // The system back key while this screen is current and the tab bar is
    // hidden. Returns true when the screen used it; the default ignores it.
    Q_INVOKABLE virtual bool handleBack();

signals:
    void nameChanged();
    void titleChanged();
    void visibleChanged();
    void viewUrlChanged();
    void backNodeNameChanged();
    // Asks the main window to start a practice of a scene (connected by the
    // router for the screens that start practices).
    void start_practice_scene(const QString &sceneId, const QString &sceneType);
    // The photo parse of the crop screen (null on failure), handed on to the
    // content selector by the router.
    void content_items_generated(const QJsonValue &contentInfo, const QString &contentType);

protected:
    enum class Removal
    {
        // The screen is removed as it leaves.
        Now,
        // The screen has work to finish and calls removeFromWindow() then.
        WhenDone,
    };

    virtual void onShown() {}
    virtual void onHidden() {}
    bool leaveTo(const QString &name, Removal removal);
    // Removes the screen from its window without showing another (it is
    // hidden already, or its work is done); it counts as left.
    void removeFromWindow();
    // A screen kept for its next opening (the router's practice and photo
    // screens) is hidden when it leaves, not removed.
    void setKeptAfterLeaving(bool kept) { m_keptAfterLeaving = kept; }

private:
    QString m_name;
    QString m_title;
    bool m_visible = false;
    QUrl m_viewUrl;
    QString m_backNodeName;
    bool m_leaving = false;
    bool m_keptAfterLeaving = false;
};
