#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QWaitCondition>

// Pictures of the first screen decoded on worker threads from the very start
// of the program, while the main thread makes the application, the fonts and
// the views. A view gets one through PredecodedImageProvider: the decoded
// picture when its decode is done, after waiting for it when it is under way;
// a picture not asked for here, not started yet or that failed is decoded by
// the provider itself, as the image element would have done.
class PredecodedImages
{
public:
    explicit PredecodedImages(int threads = 2);
    // Waits for the decodes under way.
    ~PredecodedImages();
    PredecodedImages(const PredecodedImages &) = delete;
    PredecodedImages &operator=(const PredecodedImages &) = delete;

    // Starts decoding the picture at path (a file or a ":/" resource) at the
    // size the image element asks for: its sourceSize times the device pixel
    // ratio, or an invalid size for the picture's own size.
    void start(const QString &path, const QSize &requestedSize = {});

    // The picture at path and size. A decoded picture is handed over once:
    // a second call decodes it again (the image element keeps its own copy).
    QImage take(const QString &path, const QSize &requestedSize, QSize *originalSize = nullptr);

    // Waits until every decode started has finished.
    void waitForDone();

    // Reads the picture at path as the image element reads a file: scaled
    // to the requested size (keeping its proportions; a vector picture is
    // drawn at that size, a bitmap only ever made smaller), and without an
    // alpha channel when every pixel is opaque. originalSize gets the size the
    // picture has in its file. A null image when it cannot be read.
    static QImage decode(const QString &path, const QSize &requestedSize,
                         QSize *originalSize = nullptr);

    // The pictures the app's engines are given; null when there are none.
    static PredecodedImages *shared();
    static void setShared(PredecodedImages *images);

private:
    struct Entry
    {
        bool running = false;
        bool done = false;
        QImage image;
        QSize originalSize;
    };

    static QString keyOf(const QString &path, const QSize &requestedSize);
    void run(const QString &key, const QString &path, const QSize &requestedSize);

    QMutex m_mutex;
    QWaitCondition m_finished;
    QHash<QString, Entry> m_entries;
    QThreadPool m_pool;
};

// The image provider "predecoded": image://predecoded/<path> is the picture
// at <folder>/<path> (the app's engines: folder ":", the packaged files),
// taken from the pre-decoded pictures when they have it.
class PredecodedImageProvider : public QQuickImageProvider
{
public:
    static constexpr const char *Name = "predecoded";

    explicit PredecodedImageProvider(PredecodedImages *images,
                                     const QString &folder = QStringLiteral(":"));

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    PredecodedImages *m_images;
    QString m_folder;
};

// The views' way to the pre-decoded pictures: Pictures.url(source) is the
// URL an image element shows a packaged picture ("qrc:/...") by, through
// the "predecoded" provider, which the singleton gives its engine when it is
// made; any other URL is left as it is.
class Pictures : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Gives the engine its provider (the singleton is made by this factory
    // only: a class made by its default constructor would skip it).
    explicit Pictures(QQmlEngine *engine);
    static Pictures *create(QQmlEngine *engine, QJSEngine *);

    Q_INVOKABLE QUrl url(const QUrl &source) const;
};
