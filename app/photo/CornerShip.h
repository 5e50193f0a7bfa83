#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>

// A corner handle of the crop frame, 104 units square, centred on its
// corner. Touch points are in the image area's coordinates, so that the
// handle moving under the finger does not count as movement. A step is
// raised only once the finger has gone more than 6 units on one axis since
// the last step.
class CornerShip : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the crop frame")
    Q_PROPERTY(int quadrant READ quadrant CONSTANT)

public:
    static constexpr double Size = 104.0;
    static constexpr double StepThreshold = 6.0;

    // QuadrantNum: 1 top-right, 2 top-left, 3 bottom-left, 4 bottom-right.
    explicit CornerShip(int quadrant, QObject *parent = nullptr);

    int quadrant() const { return m_quadrant; }

    Q_INVOKABLE void press(const QPointF &point);
    Q_INVOKABLE void drag(const QPointF &point);

signals:
    void select_panel_move(int QuadrantNum, const QPointF &moveDistance);

private:
    int m_quadrant;
    QPointF m_last;
};
