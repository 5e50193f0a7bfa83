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

    // The bubble's current height in design units, as its view laid it out.
    Q_INVOKABLE qreal getHeight() const { return m_height; }
    Q_INVOKABLE void setHeight(qreal height) { m_height = height; }

signals:
    void robot_item_play(const QString &enText);

protected:
    void raisePlay(const QString &enText) override { emit robot_item_play(enText); }

private:
    qreal m_height = 0;
};
