#pragma once

#include "SceneCard.h"

// The text card: the scene's text in place of the picture, with the same
// favorite and delete buttons as the image card.
class TextSceneCard : public SceneCard
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Cards are made by the scene lists")

public:
    explicit TextSceneCard(QObject *parent = nullptr);
    QString kind() const override { return QStringLiteral("text"); }

protected:
    void showContent() override {}
};
