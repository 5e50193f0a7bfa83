/*
 * Decodes pictures ahead of time on a small thread pool and hands them to the image elements
 * through an image provider. start() files an entry and queues run(), which fills it; take()
 * removes the entry, waiting if its decode is running, and decodes on the calling thread if there
 * is nothing usable. The mutex guards the entries, and decoding happens outside it. Pictures
 * rewrites packaged URLs so that they reach the provider, which gets the shared instance when it
 * is made: setShared() has to come before that, and the instance must outlive the provider's use
 * of it.
 */
#include "PredecodedImages.h"

#include "QXLogging.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <atomic>

namespace {

std::atomic<PredecodedImages *> sharedImages{nullptr};

// The image element draws an image with no transparent pixel without
// blending; so does the scene graph here.
void dropOpaqueAlpha(QImage &image)
{
    if (!image.hasAlphaChannel()) {
        return;
    }
    // One known layout lets the scan read each pixel as a QRgb. The first pixel that is not fully
    // opaque ends it and leaves the image as it was.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255) {
                return;
            }
        }
    }
    // These two formats go to the variant with the same byte order, the others to plain RGB32.
    switch (image.format()) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        image = image.convertToFormat(QImage::Format_RGBX8888);
        break;
    default:
        image = image.convertToFormat(QImage::Format_RGB32);
        break;
    }
}

} // namespace

PredecodedImages::PredecodedImages(int threads)
{
    m_pool.setMaxThreadCount(std::max(1, threads));
}

PredecodedImages::~PredecodedImages()
{
    // Waiting comes first because the queued work uses the members of this object. The shared
    // pointer is then cleared only if it still points here, so another instance set meanwhile is
    // kept.
    waitForDone();
    PredecodedImages *self = this;
    sharedImages.compare_exchange_strong(self, nullptr);
}

QString PredecodedImages::keyOf(const QString &path, const QSize &requestedSize)
{
    // The size is part of the key, so one file at two sizes makes two entries. Without a size,
    // ":/a.png" becomes ":/a.png|-1x-1".
    const QSize size = requestedSize.isValid() ? requestedSize : QSize();
    return QStringLiteral("%1|%2x%3").arg(path).arg(size.width()).arg(size.height());
}

void PredecodedImages::start(const QString &path, const QSize &requestedSize)
{
    const QString key = keyOf(path, requestedSize);
    {
        QMutexLocker lock(&m_mutex);
        if (m_entries.contains(key)) {
            return;
        }
        // The entry must be in place before the work is queued, since run() gives up when it finds
        // none. It also makes a second start() for the same key do nothing until take() has
        // removed it.
        m_entries.insert(key, Entry{});
    }
    m_pool.start([this, key, path, requestedSize] { run(key, path, requestedSize); });
}

void PredecodedImages::run(const QString &key, const QString &path, const QSize &requestedSize)
{
    {
        QMutexLocker lock(&m_mutex);
        const auto entry = m_entries.find(key);
        // Taken over by a view that asked before the decode started.
        if (entry == m_entries.end() || entry->running || entry->done) {
            return;
        }
        entry->running = true;
    }
    QSize originalSize;
    // Decoded without the lock, so other workers and take() can go on with other pictures.
    const QImage image = decode(path, requestedSize, &originalSize);
    QMutexLocker lock(&m_mutex);
    // Looked up again: the table may have changed while the lock was released, which makes the
    // earlier iterator unusable.
    const auto entry = m_entries.find(key);
    if (entry != m_entries.end()) {
        entry->image = image;
        entry->originalSize = originalSize;
        entry->running = false;
        entry->done = true;
    }
    // All waiters are woken because they share one condition but may be waiting for different
    // keys; each checks its own entry again.
    m_finished.wakeAll();
}

QImage PredecodedImages::take(const QString &path, const QSize &requestedSize, QSize *originalSize)
{
    const QString key = keyOf(path, requestedSize);
    QMutexLocker lock(&m_mutex);
    auto entry = m_entries.find(key);
    // A wake-up may concern another picture, so the state is checked in a loop. The entry is
    // looked up anew each time, as another take() may have removed it during the wait.
    while (entry != m_entries.end() && entry->running) {
        m_finished.wait(&m_mutex);
        entry = m_entries.find(key);
    }
    Entry taken;
    if (entry != m_entries.end()) {
        // Done, or not started yet: either way the worker no longer needs it.
        taken = *entry;
        m_entries.erase(entry);
    }
    // Released before the possible decode below, which would otherwise hold up the workers and
    // other callers.
    lock.unlock();
    if (taken.done && !taken.image.isNull()) {
        if (originalSize) {
            *originalSize = taken.originalSize;
        }
        return taken.image;
    }
    return decode(path, requestedSize, originalSize);
}

void PredecodedImages::waitForDone()
{
    m_pool.waitForDone();
}

QImage PredecodedImages::decode(const QString &path, const QSize &requestedSize,
                                QSize *originalSize)
{
    QImageReader reader(path);
    // The app's own pictures are named by their format. Read by it alone,
    // a PNG goes straight to the built-in reader: by default every image
    // plug-in is loaded first to be asked whether it reads PNG.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!suffix.isEmpty()) {
        reader.setFormat(suffix);
        reader.setAutoDetectImageFormat(false);
    }
    const QSize size = reader.size();
    if (originalSize) {
        *originalSize = size;
    }
    const QByteArray format = reader.format();
    const bool scalable = format == "svg" || format == "svgz";
    if ((requestedSize.width() > 0 || requestedSize.height() > 0) && !size.isEmpty()) {
        // The smaller ratio wins, so the picture fits both limits: a 400 x 200 bitmap asked for at
        // 100 x 100 has the ratios 0.25 and 0.5 and becomes 100 x 50. A ratio left at 0 means no
        // scaling, as for that bitmap asked for at 800 wide.
        qreal ratio = 0.0;
        if (requestedSize.width() > 0 && (scalable || requestedSize.width() < size.width())) {
            ratio = qreal(requestedSize.width()) / size.width();
        }
        if (requestedSize.height() > 0 && (scalable || requestedSize.height() < size.height())) {
            const qreal heightRatio = qreal(requestedSize.height()) / size.height();
            if (ratio == 0.0 || heightRatio < ratio) {
                ratio = heightRatio;
            }
        }
        if (ratio > 0.0) {
            reader.setScaledSize(
                QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)));
        }
    }
    QImage image;
    if (!reader.read(&image)) {
        qCWarning(lcShell) << "##cannot read the picture" << path << reader.errorString();
        return {};
    }
    dropOpaqueAlpha(image);
    // The scene graph draws and uploads premultiplied pixels; converted here,
    // on the worker, rather than when the first frame makes the textures.
    if (image.hasAlphaChannel() && image.format() == QImage::Format_ARGB32) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    // Some readers cannot tell the size before reading; the decoded picture's own size then stands
    // in.
    if (originalSize && !originalSize->isValid()) {
        *originalSize = image.size();
    }
    return image;
}

PredecodedImages *PredecodedImages::shared()
{
    return sharedImages.load();
}

void PredecodedImages::setShared(PredecodedImages *images)
{
    // Only the pointer is kept; the caller goes on owning the object.
    sharedImages.store(images);
}

PredecodedImageProvider::PredecodedImageProvider(PredecodedImages *images, const QString &folder)
    : QQuickImageProvider(QQuickImageProvider::Image), m_images(images), m_folder(folder)
{
}

QImage PredecodedImageProvider::requestImage(const QString &id, QSize *size,
                                             const QSize &requestedSize)
{
    // Only pictures inside the folder: no way out of it through "..".
    if (id.isEmpty() || id.split(QLatin1Char('/')).contains(QLatin1String(".."))) {
        return {};
    }
    const QString path = m_folder + QLatin1Char('/') + id;
    QSize originalSize;
    const QImage image = m_images ? m_images->take(path, requestedSize, &originalSize)
                                  : PredecodedImages::decode(path, requestedSize, &originalSize);
    if (size) {
        *size = originalSize;
    }
    return image;
}

Pictures::Pictures(QQmlEngine *engine)
{
    const QString name = QLatin1String(PredecodedImageProvider::Name);
    // The engine takes ownership of the provider. One already registered under the name is left in
    // place.
    if (engine && !engine->imageProvider(name)) {
        engine->addImageProvider(name, new PredecodedImageProvider(PredecodedImages::shared()));
    }
}

Pictures *Pictures::create(QQmlEngine *engine, QJSEngine *)
{
    return new Pictures(engine);
}

QUrl Pictures::url(const QUrl &source) const
{
    if (source.scheme() != QLatin1String("qrc")) {
        return source;
    }
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(QLatin1String(PredecodedImageProvider::Name));
    url.setPath(source.path());
    return url;
}
