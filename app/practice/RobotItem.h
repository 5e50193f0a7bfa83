#pragma once

#include "LineItem.h"

// The bubble of the sentence the robot partner suggests the learner say
// (green separator line).
class RobotItem : public LineItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bubbles are created by their practice screen")

public:
    explicit RobotItem(QObject *parent = nullptr) : LineItem(QStringLiteral("RobotItem"), parent) {}

signals:
    void robot_item_play(const QString &enText);

protected:
    void raisePlay(const QString &enText) override { emit robot_item_play(enText); }
};
