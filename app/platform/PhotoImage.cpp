/*
 * Decodes photos held in memory, cuts and scales regions of them, and encodes the result as JPEG.
 * Anything that reads bytes first asks the reader for the size and compares it with the pixel cap,
 * so an oversized photo is turned away before its pixels are decoded. decodePreview() and
 * cutScaled() share the Reader helper for this and then set a scale or clip on it, which must
 * happen before the read. The functions on ready images need no reader; they signal failure with a
 * null image, as cutScaled() does.
 */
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
        // A reader can fail without naming an error; the fallback keeps a failure from being
        // returned as code 0, which means success.
        return {QImage(), error != 0 ? error : int(QImageReader::InvalidDataError)};
    }
    // Multiplied in 64 bits: 50000 x 50000 is 2.5 billion, more than an int holds.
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

namespace {

// A reader over bytes with the allocation limit; size() of an invalid
// photo or one above the cap gives the error code to return.
struct Reader
{
    // The order of these members matters: the buffer points at data and the reader at the buffer,
    // so they are built in this order and destroyed in reverse.
    QByteArray data;
    QBuffer buffer{&data};
    QImageReader reader;
    QSize size;
    int error = 0;

    explicit Reader(const QByteArray &bytes) : data(bytes)
    {
        if (!buffer.open(QIODevice::ReadOnly)) {
            error = int(QImageReader::DeviceError);
            return;
        }
        reader.setDevice(&buffer);
        reader.setAllocationLimit(AllocationLimitMb);
        size = reader.size();
        if (!size.isValid()) {
            error = int(reader.error()) != 0 ? int(reader.error())
                                             : int(QImageReader::InvalidDataError);
        } else if (qint64(size.width()) * qint64(size.height()) > MaxPixels) {
            error = int(QImageReader::InvalidDataError);
        }
    }

    // Called once, after the constructor left error at 0 and after any scale or clip has been set.
    Decoded read()
    {
        QImage image = reader.read();
        if (image.isNull()) {
            const int code = int(reader.error());
            return {QImage(), code != 0 ? code : int(QImageReader::InvalidDataError)};
        }
        return {std::move(image), 0};
    }
};

} // namespace

Decoded decodePreview(const QByteArray &bytes, int maxSide, QSize *photoSize)
{
    Reader reader(bytes);
    if (reader.error != 0) {
        return {QImage(), reader.error};
    }
    if (photoSize) {
        *photoSize = reader.size;
    }
    // The smallest of 1/2, 1/4 and 1/8 of the photo that is still at least
    // maxSide on its longer side: a JPEG decoder makes those sizes directly.
    const int longer = qMax(reader.size.width(), reader.size.height());
    int divisor = 1;
    // With a longer side of 4000 and maxSide 900, the halves 2000 and 1000 are still large enough
    // but 500 is not, so the divisor ends at 4.
    while (divisor < 8 && longer / (divisor * 2) >= maxSide) {
        divisor *= 2;
    }
    if (divisor > 1) {
        reader.reader.setScaledSize(
            QSize(qMax(1, reader.size.width() / divisor), qMax(1, reader.size.height() / divisor)));
    }
    return reader.read();
}

QImage cutScaled(const QByteArray &bytes, const QRect &rect, double factor)
{
    // Written as a negation so that a factor that is not a number is refused too.
    if (rect.width() <= 0 || rect.height() <= 0 || !(factor > 0.0)) {
        return {};
    }
    // Fractions are cut off: 101 pixels at a factor of 0.5 become 50. A region that shrinks to
    // nothing gives a null image.
    const QSize outSize(int(rect.width() * factor), int(rect.height() * factor));
    if (outSize.isEmpty()) {
        return {};
    }
    Reader reader(bytes);
    if (reader.error != 0) {
        return {};
    }
    const QRect inside = rect.intersected(QRect(QPoint(0, 0), reader.size));
    // A region wholly outside the photo is not an error but a black picture of the full output
    // size.
    if (inside.isEmpty()) {
        QImage black(outSize, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    // At least one pixel each way, since a thin strip of photo inside the region could otherwise
    // round down to nothing.
    const QSize insideOut(qMax(1, int(inside.width() * factor)),
                          qMax(1, int(inside.height() * factor)));
    if (factor < 1.0) {
        // The whole photo scaled, then the region: a JPEG decoder shrinks
        // while it decodes (by half or more it skips most of the work),
        // which it does not for a region cut first.
        const QSize scaledPhoto(qMax(1, qRound(reader.size.width() * factor)),
                                qMax(1, qRound(reader.size.height() * factor)));
        reader.reader.setScaledSize(scaledPhoto);
        // The clip is given in pixels of the scaled photo, hence the factor on its corner. The
        // intersection keeps the separate roundings of corner, size and photo from reaching past
        // the edge.
        reader.reader.setScaledClipRect(
            QRect(QPoint(int(inside.x() * factor), int(inside.y() * factor)), insideOut)
                .intersected(QRect(QPoint(0, 0), scaledPhoto)));
    } else {
        reader.reader.setClipRect(inside);
    }
    Decoded part = reader.read();
    if (!part.ok()) {
        return {};
    }
    // With the region fully inside, the decoded part is the answer; it is resized when a factor
    // above 1 or a rounding left it at another size than outSize.
    if (inside == rect) {
        return part.image.size() == outSize
                   ? part.image
                   : part.image.scaled(outSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Outside the photo the region is black.
    QImage region(outSize, QImage::Format_RGB32);
    region.fill(Qt::black);
    QPainter painter(&region);
    painter.drawImage(QPointF((inside.x() - rect.x()) * factor, (inside.y() - rect.y()) * factor),
                      part.image);
    return region;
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
        // The offset puts the visible part where it belongs: a region starting at x = -20 has its
        // photo part start at 0, so it is drawn at x = 20.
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
    // The longer side becomes maxSide: 4000 x 3000 with a maxSide of 1000 gives 1000 x 750.
    return image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace PhotoImage
