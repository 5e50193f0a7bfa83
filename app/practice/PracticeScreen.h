#pragma once

#include "PracticeTarget.h"
#include "SceneNode.h"

// What the router needs of a practice screen (the dialog and read-after
// screens derive from it): where to go back to, and starting a scene.
// The base keeps the scene id and leaves for its back screen on the back
// key (it is kept for the next practice); a practice screen overrides
// startScene() to fetch and run it.
class PracticeScreen : public SceneNode, public PracticeTarget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main window")

    Q_PROPERTY(QString sceneId READ sceneId NOTIFY sceneIdChanged)

public:
    explicit PracticeScreen(QObject *parent = nullptr);

    // The screen name the practice returns to.
    void setBackNodeName(const QString &name) override { SceneNode::setBackNodeName(name); }
    QString sceneId() const { return m_sceneId; }

    // Starts a practice of the scene; 0 when it could start (the scene's
    // request was sent), otherwise the request's error code.
    Q_INVOKABLE int startScene(const QString &sceneId) override;

    bool handleBack() override;

signals:
    void sceneIdChanged();

protected:
    void setSceneId(const QString &sceneId);

private:
    QString m_sceneId;
};
