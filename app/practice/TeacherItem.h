#pragma once

#include "LineItem.h"

// The bubble of a line the AI teacher speaks (grey separator line).
class TeacherItem : public LineItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bubbles are created by their practice screen")

public:
    explicit TeacherItem(QObject *parent = nullptr)
        : LineItem(QStringLiteral("TeacherItem"), parent)
    {
    }

signals:
    void teacher_item_play(const QString &enText);

protected:
    void raisePlay(const QString &enText) override { emit teacher_item_play(enText); }
};
