#include "PhotoImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cmath>

namespace PhotoImage {

Decoded decode(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return {QImage(), int(QImageReader::DeviceError)};
    }
    QImageReader reader(&buffer);
    reader.setAllocationLimit(AllocationLimitMb);
    const QSize size = reader.size();
    if (!size.isValid()) {
        const int error = int(reader.error());
        return {QImage(), error != 0 ? error : int(QImageReader::InvalidDataError)};
    }
    if (qint64(size.width()) * qint64(size.height()) > MaxPixels) {
        return {QImage(), int(QImageReader::InvalidDataError)};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        const int error = int(reader.error());
        return {QImage(), error != 0 ? error : int(QImageReader::InvalidDataError)};
    }
    return {std::move(image), 0};
}

QImage cut(const QImage &photo, const QRect &rect)
{
    if (rect.width() <= 0 || rect.height() <= 0 || photo.isNull()) {
        return {};
    }
    if (photo.rect().contains(rect)) {
        return photo.copy(rect);
    }
    // Outside the photo the region is black.
    QImage region(rect.size(), QImage::Format_RGB32);
    region.fill(Qt::black);
    const QRect inside = rect.intersected(photo.rect());
    if (!inside.isEmpty()) {
        QPainter painter(&region);
        painter.drawImage(inside.topLeft() - rect.topLeft(), photo, inside);
    }
    return region;
}

QImage scaled(const QImage &image, double factor)
{
    if (image.isNull() || !(factor > 0.0)) {
        return {};
    }
    if (factor == 1.0) {
        return image;
    }
    const int width = int(image.width() * factor);
    const int height = int(image.height() * factor);
    if (width <= 0 || height <= 0) {
        return {};
    }
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray encodeJpeg(const QImage &image, int quality)
{
    if (image.isNull()) {
        return {};
    }
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(quality);
    return writer.write(image) ? jpeg : QByteArray();
}

QImage preview(const QImage &image, int maxSide)
{
    if (image.isNull() || qMax(image.width(), image.height()) <= maxSide) {
        return image;
    }
    return image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace PhotoImage
