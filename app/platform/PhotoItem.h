#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>

// Draws a decoded photo stretched over the item (the controller decides the
// item's size and turn); photos held in memory have no URL to load from.
// The photo is a QImage handed over as a variant, the way controllers
// expose it to the views.
class PhotoItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant image READ imageVariant WRITE setImageVariant NOTIFY imageChanged)
    // Fills the item keeping the photo's aspect ratio, cutting off what
    // sticks out (thumbnails), instead of stretching it.
    Q_PROPERTY(bool cropToFill READ cropToFill WRITE setCropToFill NOTIFY cropToFillChanged)

public:
    explicit PhotoItem(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QVariant imageVariant() const { return m_image; }
    void setImageVariant(const QVariant &image) { setImage(image.value<QImage>()); }

    bool cropToFill() const { return m_cropToFill; }
    void setCropToFill(bool crop);

    void paint(QPainter *painter) override;

signals:
    void imageChanged();
    void cropToFillChanged();

private:
    QImage m_image;
    bool m_cropToFill = false;
};
