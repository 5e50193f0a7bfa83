#pragma once

#include "TextSceneCard.h"

// The detailed text card: title, text, the first two role names, the
// difficulty as stars, the practice count and a favorite button. It has no
// delete button and no button modes.
class TextSceneCardV1 : public TextSceneCard
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Cards are made by the scene lists")

public:
    explicit TextSceneCardV1(QObject *parent = nullptr);
    QString kind() const override { return QStringLiteral("detailed"); }
    void updateButtons(const QString &) override {}

protected:
    bool readSummary(const QJsonObject &summary) override;
};
