#pragma once

#include "ContentTarget.h"
#include "SceneNode.h"

#include <QVariantMap>

// What the router needs of the content selector: the record built from a
// photo parse. The base keeps the last record and goes back to the active
// tab on the back key.
class ContentSelectorScreen : public SceneNode, public ContentTarget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main window")

public:
    explicit ContentSelectorScreen(QObject *parent = nullptr);

    // "Content": the parse result (QJsonObject), "CameraMode": its camera
    // mode, "ImageItems": the cropped photos (QVariantList of QByteArray).
    Q_INVOKABLE void updateContent(const QVariantMap &record) override;

    QVariantMap content() const { return m_content; }

    bool handleBack() override;

private:
    QVariantMap m_content;
};
