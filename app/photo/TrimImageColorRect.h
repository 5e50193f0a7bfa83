#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QSizeF>

// The dimming over the photo outside the crop frame. It is driven by two
// parameters normalised to its own size: the frame's centre ("rect_center")
// and size ("rect_size").
class TrimImageColorRect : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the crop screen")
    Q_PROPERTY(QSizeF size READ size NOTIFY sizeChanged)
    Q_PROPERTY(QPointF rectCenter READ rectCenter NOTIFY viewChanged)
    Q_PROPERTY(QSizeF rectSize READ rectSize NOTIFY viewChanged)

public:
    explicit TrimImageColorRect(QObject *parent = nullptr);

    Q_INVOKABLE void updateSize(const QSizeF &size);
    Q_INVOKABLE void updateView(const QPointF &position, const QSizeF &size);

    QSizeF size() const { return m_size; }
    QPointF rectCenter() const { return m_center; }
    QSizeF rectSize() const { return m_rectSize; }

signals:
    void sizeChanged();
    void viewChanged();

private:
    QSizeF m_size;
    // The default frame: 10 % in from every edge, 80 % of the size.
    QPointF m_center{0.5, 0.5};
    QSizeF m_rectSize{0.8, 0.8};
};
