/*
 * Passes presses and releases to the tap rule and flips the zoom when a release completes a tap.
 */
#include "ImageItem.h"

ImageItem::ImageItem(QObject *parent) : QObject(parent) {}

void ImageItem::setSource(const QUrl &source)
{
    if (m_source == source) {
        return;
    }
    m_source = source;
    emit sourceChanged();
}

void ImageItem::press(const QPointF &position, bool mouse)
{
    // The result is not used here: only a release toggles the zoom.
    m_tap.press(position, mouse ? TapRule::Pointer::LeftMouse : TapRule::Pointer::Touch);
}

void ImageItem::release(const QPointF &position)
{
    if (m_tap.release(position)) {
        toggle();
    }
}

void ImageItem::toggle()
{
    m_zoomed = !m_zoomed;
    emit zoomChanged();
}
