#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QRectF>
#include <QSizeF>

class CornerShip;
Q_MOC_INCLUDE("CornerShip.h")

// The crop frame over the photo, in image-area coordinates, with a handle on
// each corner. The whole frame is dragged inside its bounds; the handles
// resize it (see resized()).
class SelectPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the crop screen")
    Q_PROPERTY(QPointF position READ position NOTIFY rectChanged)
    Q_PROPERTY(QSizeF size READ size NOTIFY rectChanged)
    Q_PROPERTY(CornerShip *leftTopShip READ leftTopShip CONSTANT)
    Q_PROPERTY(CornerShip *rightTopShip READ rightTopShip CONSTANT)
    Q_PROPERTY(CornerShip *leftBottomShip READ leftBottomShip CONSTANT)
    Q_PROPERTY(CornerShip *rightBottomShip READ rightBottomShip CONSTANT)

public:
    static constexpr double MinSize = 120.0;

    explicit SelectPanel(QObject *parent = nullptr);

    // Sets the frame, places the handles on its corners and raises
    // select_panel_adjust.
    Q_INVOKABLE void updateRect(const QPointF &position, const QSizeF &size);
    // The bounds of whole-frame dragging.
    Q_INVOKABLE void updateMaxRect(const QSizeF &size);

    // Whole-frame dragging; points are in the frame's own coordinates.
    Q_INVOKABLE void press(const QPointF &point);
    Q_INVOKABLE void drag(const QPointF &point);

    // The frame that a handle step proposes, clamped in this order: at least
    // 120 x 120, at most the area, not left of or above the area, pushed
    // back inside on the right and at the bottom.
    static QRectF resized(const QRectF &frame, int quadrant, const QPointF &d, const QSizeF &area);

    QPointF position() const { return m_rect.topLeft(); }
    QSizeF size() const { return m_rect.size(); }
    QRectF rect() const { return m_rect; }
    QSizeF maxRect() const { return m_bounds; }
    CornerShip *leftTopShip() const { return m_leftTop; }
    CornerShip *rightTopShip() const { return m_rightTop; }
    CornerShip *leftBottomShip() const { return m_leftBottom; }
    CornerShip *rightBottomShip() const { return m_rightBottom; }

signals:
    void rectChanged();
    void select_panel_adjust(const QPointF &newPos, const QSizeF &newSize);

private:
    QRectF m_rect;
    QSizeF m_bounds;
    QPointF m_pressPoint;
    CornerShip *m_leftTop;
    CornerShip *m_rightTop;
    CornerShip *m_leftBottom;
    CornerShip *m_rightBottom;
};
