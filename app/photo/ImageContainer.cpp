/*
 * Fits a photo into the display area at its current rotation and converts a frame drawn there back
 * into photo pixels. Setting a photo, turning it or changing the height ends in refit, which
 * computes the scales that displayRect and getCropRect both rely on.
 */
#include "ImageContainer.h"

#include "PhotoImage.h"

ImageContainer::ImageContainer(QObject *parent) : QObject(parent) {}

void ImageContainer::updateTargetHeight(double height)
{
    m_targetHeight = height;
    refit();
}

void ImageContainer::setIamge(const QImage &texture, bool isAutoRot)
{
    // Only the picture shown is reduced; the full size is kept, so crop rectangles refer to the
    // original photo.
    setPhoto(texture.size(), PhotoImage::preview(texture, PreviewSide), isAutoRot);
}

void ImageContainer::setPhoto(const QSize &photoSize, const QImage &preview, bool isAutoRot)
{
    m_photoSize = photoSize;
    m_preview = preview;
    if (isAutoRot) {
        // A photo of 400 x 300 is turned to 90, while a square or upright one gets 0. Without
        // isAutoRot the previous rotation stays.
        m_rotation = photoSize.width() > photoSize.height() ? 90 : 0;
    }
    emit imageChanged();
    refit();
}

void ImageContainer::rotateImage(int degrees)
{
    // The remainder of a negative number is negative in C++, hence the second step: 0 - 90 gives
    // -90, then 270.
    m_rotation = ((m_rotation + degrees) % 360 + 360) % 360;
    refit();
}

void ImageContainer::refit()
{
    const double w = m_photoSize.width();
    const double h = m_photoSize.height();
    if (w > 0 && h > 0 && m_targetHeight > 0) {
        if (m_rotation == 90 || m_rotation == 270) {
            // On its side the photo's height runs across the area, so the sides swap. One scale
            // for both axes keeps the proportions here, while the other branch stretches each axis
            // to fill the area.
            const double s = qMin(AreaWidth / h, m_targetHeight / w);
            m_sx = s;
            m_sy = s;
        } else {
            m_sx = AreaWidth / w;
            m_sy = m_targetHeight / h;
        }
    } else {
        m_sx = 1.0;
        m_sy = 1.0;
    }
    emit layoutChanged();
}

QRectF ImageContainer::displayRect() const
{
    const double dw = m_photoSize.width() * m_sx;
    const double dh = m_photoSize.height() * m_sy;
    // This is the rectangle before rotation, centred in the area; turning it about its centre
    // gives what is seen.
    return {AreaWidth / 2 - dw / 2, m_targetHeight / 2 - dh / 2, dw, dh};
}

QRect ImageContainer::getCropRect(const QRectF &frame) const
{
    const double dw = m_photoSize.width() * m_sx;
    const double dh = m_photoSize.height() * m_sy;
    const double cx = AreaWidth / 2;
    const double cy = m_targetHeight / 2;
    const double fx = frame.x();
    const double fy = frame.y();
    const double fw = frame.width();
    const double fh = frame.height();
    double px = 0;
    double py = 0;
    double pw = fw;
    double ph = fh;
    switch (m_rotation) {
    case 90: {
        // (ox, oy) is where the photo's top-left corner lies on screen, here at the top right;
        // photo x runs down and y runs left. With centre (500, 500), dw 400 and dh 200 it is (600,
        // 300), so a frame at (450, 350) of 100 x 50 gives px 50, py 50, pw 50, ph 100.
        const double ox = cx + dh / 2;
        const double oy = cy - dw / 2;
        px = fy - oy;
        py = ox - (fx + fw);
        pw = fh;
        ph = fw;
        break;
    }
    case 180: {
        const double ox = cx + dw / 2;
        const double oy = cy + dh / 2;
        px = ox - (fx + fw);
        py = oy - (fy + fh);
        break;
    }
    case 270: {
        // The photo's top-left corner is now at the bottom left, with photo x running up and y
        // running right.
        const double ox = cx - dh / 2;
        const double oy = cy + dw / 2;
        px = oy - (fy + fh);
        py = fx - ox;
        pw = fh;
        ph = fw;
        break;
    }
    default: {
        const double ox = cx - dw / 2;
        const double oy = cy - dh / 2;
        px = fx - ox;
        py = fy - oy;
        break;
    }
    }
    // Fractions of pixels are dropped.
    return {int(px / m_sx), int(py / m_sy), int(pw / m_sx), int(ph / m_sy)};
}
