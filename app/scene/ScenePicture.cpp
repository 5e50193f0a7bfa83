#include "ScenePicture.h"

#include <QBuffer>
#include <QCache>
#include <QHash>
#include <QImageReader>

namespace {

struct CacheKey
{
    quint64 card;
    QSize size;
    bool operator==(const CacheKey &other) const
    {
        return card == other.card && size == other.size;
    }
};

size_t qHash(const CacheKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.card, key.size.width(), key.size.height());
}

QCache<CacheKey, QImage> &cache()
{
    // Costs are in KiB so that the whole cache fits an int.
    static QCache<CacheKey, QImage> pictures(ScenePicture::CacheBytes / 1024);
    return pictures;
}

} // namespace

ScenePicture::Check ScenePicture::inspect(const QByteArray &body)
{
    Check check;
    if (body.size() > MaxBodyBytes) {
        check.error = QStringLiteral("the picture is larger than 10 MiB");
        return check;
    }
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png") {
        check.error = QStringLiteral("the body is neither a JPEG nor a PNG picture");
        return check;
    }
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        check.error = QStringLiteral("the picture has no size");
        return check;
    }
    if (size.width() > MaxSide || size.height() > MaxSide ||
        qint64(size.width()) * size.height() > MaxPixels) {
        check.error = QStringLiteral("the picture is too large: %1 x %2")
                          .arg(size.width())
                          .arg(size.height());
        return check;
    }
    check.ok = true;
    check.size = size;
    return check;
}

QImage ScenePicture::decode(const QByteArray &body, const QSize &target)
{
    const Check check = inspect(body);
    if (!check.ok || target.isEmpty()) {
        return {};
    }
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Scale so that the picture covers the target, then crop the middle.
    const QSize covering = check.size.scaled(target, Qt::KeepAspectRatioByExpanding);
    // A JPEG decodes straight at the smaller size. A PNG is decoded whole
    // either way; scaling it here in 32-bit pixels takes half the time of the
    // reader's own scaling of the 24-bit rows (the seed pictures: 4 ms
    // instead of 9 ms, while a row of cards scrolls in).
    if (covering.width() < check.size.width() && reader.format() == "jpeg") {
        reader.setScaledSize(covering.expandedTo(QSize(1, 1)));
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return {};
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.size() != covering) {
        image = image.scaled(covering, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QRect middle((covering.width() - target.width()) / 2,
                       (covering.height() - target.height()) / 2, target.width(), target.height());
    return image.copy(middle);
}

QImage ScenePicture::cached(quint64 key, const QByteArray &body, const QSize &target)
{
    const CacheKey cacheKey{key, target};
    if (QImage *hit = cache().object(cacheKey)) {
        return *hit;
    }
    QImage image = decode(body, target);
    if (!image.isNull()) {
        const int cost = int(qMax<qint64>(1, image.sizeInBytes() / 1024));
        cache().insert(cacheKey, new QImage(image), cost);
    }
    return image;
}

void ScenePicture::forget(quint64 key)
{
    const QList<CacheKey> keys = cache().keys();
    for (const CacheKey &cacheKey : keys) {
        if (cacheKey.card == key) {
            cache().remove(cacheKey);
        }
    }
}

qint64 ScenePicture::cacheBytes()
{
    return qint64(cache().totalCost()) * 1024;
}
