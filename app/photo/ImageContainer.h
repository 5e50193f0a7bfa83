#pragma once

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QVariant>

// The photo of the crop screen: fitted into an area 1200 units wide and
// targetHeight high, centred on it, turned clockwise in steps of 90 degrees.
// At 0 and 180 degrees the photo fills the area (each axis scaled on its
// own); at 90 and 270 it fits inside with its aspect ratio kept. The crop
// frame maps back to the photo's pixels through getCropRect.
class ImageContainer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the crop screen")
    Q_PROPERTY(double targetHeight READ targetHeight NOTIFY layoutChanged)
    Q_PROPERTY(int rotation READ rotation NOTIFY layoutChanged)
    // The drawn copy (a QImage) for PhotoItem.
    Q_PROPERTY(QVariant preview READ previewVariant NOTIFY imageChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    // The unrotated photo on screen (dw x dh centred on the area's centre);
    // the view turns it about its centre by rotation.
    Q_PROPERTY(QRectF displayRect READ displayRect NOTIFY layoutChanged)

public:
    static constexpr double AreaWidth = 1200.0;
    // The drawn copy is at most this many pixels on its longer side.
    static constexpr int PreviewSide = 1600;

    explicit ImageContainer(QObject *parent = nullptr);

    Q_INVOKABLE void updateTargetHeight(double height);
    // Shows a photo. The crop screen keeps the rotation; with isAutoRot the
    // rotation goes back to 0 and a photo wider than tall is turned by 90.
    Q_INVOKABLE void setIamge(const QImage &texture, bool isAutoRot = false);
    // The same for a photo of photoSize pixels of which only a smaller
    // copy to draw was decoded.
    void setPhoto(const QSize &photoSize, const QImage &preview, bool isAutoRot = false);
    // Adds degrees to the rotation (normalised to 0..359) and refits.
    Q_INVOKABLE void rotateImage(int degrees);
    // The frame (in area units) as a rectangle of the photo's pixels.
    QRect getCropRect(const QRectF &frame) const;

    double targetHeight() const { return m_targetHeight; }
    int rotation() const { return m_rotation; }
    // The size of the photo in its own pixels (empty before the first).
    QSize photoSize() const { return m_photoSize; }
    QImage preview() const { return m_preview; }
    QVariant previewVariant() const { return m_preview; }
    bool hasImage() const { return !m_photoSize.isEmpty(); }
    QRectF displayRect() const;
    // The horizontal and vertical scale of the photo on screen.
    double scaleX() const { return m_sx; }
    double scaleY() const { return m_sy; }

signals:
    void layoutChanged();
    void imageChanged();

private:
    void refit();

    QSize m_photoSize;
    QImage m_preview;
    double m_targetHeight = 0.0;
    int m_rotation = 0;
    double m_sx = 1.0;
    double m_sy = 1.0;
};
