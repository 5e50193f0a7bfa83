#pragma once

#include <QJsonValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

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
class SceneNode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main window")

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QUrl viewUrl READ viewUrl WRITE setViewUrl NOTIFY viewUrlChanged)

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

    // The main window this screen belongs to (its parent), or nullptr.
    appmain *mainWindow() const;

    // The system back key while this screen is current and the tab bar is
    // hidden. Returns true when the screen used it; the default ignores it.
    Q_INVOKABLE virtual bool handleBack();

signals:
    void nameChanged();
    void titleChanged();
    void visibleChanged();
    void viewUrlChanged();
    // Asks the main window to start a practice of a scene (connected by the
    // router for the screens that start practices).
    void start_practice_scene(const QString &sceneId, const QString &sceneType);
    // The photo parse of the crop screen (null on failure), handed on to the
    // content selector by the router.
    void content_items_generated(const QJsonValue &contentInfo, const QString &contentType);

protected:
    virtual void onShown() {}
    virtual void onHidden() {}
    // Shows the screen of the active tab; false without a main window.
    bool returnToActiveTab();

private:
    QString m_name;
    QString m_title;
    bool m_visible = false;
    QUrl m_viewUrl;
};
