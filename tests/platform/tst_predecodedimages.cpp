/*
 * Writes small pictures into a temporary folder, has PredecodedImages decode them by full path,
 * then asks PredecodedImageProvider for them by a name relative to that folder. Most of these
 * tests rewrite a file in another colour between the two steps, so the colour that comes back
 * tells whether the early decode or a new reading was served. The tests share the folder but use
 * picture names of their own. The last part draws packaged pictures in real windows, once directly
 * and once through Pictures.url(), and compares the two grabs.
 */
#include "PredecodedImages.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>
#include <sys/stat.h>

// The pictures decoded ahead of the first frame: the provider serves a
// finished decode, decodes the picture itself in every other case, and gives
// the image element the same pixels as reading the file itself would.
class TestPredecodedImages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // start() gets this full path while the provider gets the bare name and the folder. Both must
    // lead to the same file, or a finished decode would not be found.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A picture whose pixels tell which version of the file was read.
    void writePicture(const QString &name, QColor colour) const
    {
        QFile::remove(path(name));
        if (name.endsWith(QLatin1String(".svg"))) {
            QFile file(path(name));
            // A failed QVERIFY in this helper marks the test as failed but returns from the helper
            // alone; the calling test goes on.
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The drawing is 40x20 with a clear border of 5 units. Drawn at 120x60 everything
            // grows threefold, so the rectangle covers x 15 to 105 and y 15 to 45, and the centre
            // (60, 30) is well inside it.
            file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                                      "height=\"20\" viewBox=\"0 0 40 20\"><rect x=\"5\" y=\"5\" "
                                      "width=\"30\" height=\"10\" fill=\"%1\"/></svg>")
                           .arg(colour.name())
                           .toUtf8());
            return;
        }
        // The clear margin is 8 pixels at the sides and 4 at top and bottom. Halved to 32x16, the
        // painted part spans x 4 to 28 and y 2 to 14, so the centre (16, 8) stays clear of any
        // blending at the edge.
        QImage image(64, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int x = 8; x < 56; ++x) {
            for (int y = 4; y < 28; ++y) {
                image.setPixelColor(x, y, colour);
            }
        }
        // PNG keeps pixels without loss, which the exact colour comparisons depend on.
        QVERIFY(image.save(path(name), "PNG"));
    }

    // Reads (32, 16) of a 64x32 picture. A null image has no such pixel and gives an invalid
    // colour, so the comparison with red or blue fails rather than passing by chance.
    static QColor centreOf(const QImage &image)
    {
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

private slots:
    // When this check fails, QTest runs none of the test functions.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void servesTheFinishedDecode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("served");

        // QSize() is (-1, -1), an invalid size, and stands for no requested size.
        QTest::newRow("bitmap at its own size") << "body.png" << QSize() << QSize(64, 32);
        // The requested size is a box to fit into with the proportions kept: 64x32 in 32x32 is
        // scaled by 0.5 to 32x16.
        QTest::newRow("bitmap made smaller") << "small.png" << QSize(32, 32) << QSize(32, 16);
        // A drawing also grows to fill its box: 40x20 in 120x120 is scaled by 3, the smaller of 3
        // and 6, to 120x60.
        QTest::newRow("vector drawn at the element's size")
            << "card.svg" << QSize(120, 120) << QSize(120, 60);
    }
    void servesTheFinishedDecode()
    {
        QFETCH(QString, name);
        QFETCH(QSize, requested);
        QFETCH(QSize, served);

        writePicture(name, Qt::red);
        PredecodedImages images;
        images.start(path(name), requested);
        // Without this wait the decode might not have begun when the picture is asked for, and the
        // provider would read the blue file.
        images.waitForDone();
        // The file changes after its decode: the picture served is the one
        // decoded ahead, not a new reading.
        writePicture(name, Qt::blue);
        // The provider works on the address of images, so it is declared after it and is destroyed
        // first.
        PredecodedImageProvider provider(&images, m_dir.path());
        QSize size;
        // The size must equal the one given to start(); a decode made for another size does not
        // count as this picture.
        const QImage first = provider.requestImage(name, &size, requested);
        QCOMPARE(first.size(), served);
        QCOMPARE(centreOf(first), QColor(Qt::red));
        // Its transparent border comes premultiplied, as the scene graph draws
        // it: no conversion is left for the first frame.
        QCOMPARE(first.format(), QImage::Format_ARGB32_Premultiplied);
        // The size handed back is the file's own, not that of the served image: card.svg reports
        // 40x20 though the image is 120x60.
        QCOMPARE(size, name.endsWith(QLatin1String(".svg")) ? QSize(40, 20) : QSize(64, 32));
        // Handed over once: the next element that asks reads the file.
        QCOMPARE(centreOf(provider.requestImage(name, &size, requested)), QColor(Qt::blue));
    }

    void decodesItselfOtherwise_data()
    {
        QTest::addColumn<QString>("name");
        // The marker has to differ from QSize(), which is (-1, -1) and is itself a valid request
        // for the picture at its own size.
        QTest::addColumn<QSize>("predecoded"); // (-2, -2): not asked for
        QTest::addColumn<bool>("missingAtStart");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("served");

        QTest::newRow("not asked for")
            << "plain.png" << QSize(-2, -2) << false << QSize() << QSize(64, 32);
        // The early decode fits 80x80 and comes out as 80x40. The request for 200x200 needs 40x20
        // scaled by 5, so 200x100 shows that the file was drawn anew and not enlarged.
        QTest::newRow("asked for at another size")
            << "other.svg" << QSize(80, 80) << false << QSize(200, 200) << QSize(200, 100);
        // The file appears after the decode has already failed, so a remembered failure must not
        // be served as the answer.
        QTest::newRow("decode failed") << "late.png" << QSize() << true << QSize() << QSize(64, 32);
    }
    void decodesItselfOtherwise()
    {
        QFETCH(QString, name);
        QFETCH(QSize, predecoded);
        QFETCH(bool, missingAtStart);
        QFETCH(QSize, requested);
        QFETCH(QSize, served);

        QFile::remove(path(name));
        // The early version is red and the later one blue; a decode served by mistake would show
        // up as red.
        if (!missingAtStart) {
            writePicture(name, Qt::red);
        }
        PredecodedImages images;
        if (predecoded != QSize(-2, -2)) {
            images.start(path(name), predecoded);
            images.waitForDone();
        }
        writePicture(name, Qt::blue);
        PredecodedImageProvider provider(&images, m_dir.path());
        const QImage image = provider.requestImage(name, nullptr, requested);
        QCOMPARE(image.size(), served);
        QCOMPARE(centreOf(image), QColor(Qt::blue));
    }

    // The only worker is held up by a picture that cannot be read yet (a
    // pipe nobody writes to); the picture behind it is asked for before its
    // decode started and is read by the provider at once.
    void takesOverADecodeNotStarted()
    {
        // The name ends in .png like any picture, but opening a pipe for reading blocks until some
        // writer opens it, and that holds the worker.
        const QString pipe = path(QStringLiteral("held.png"));
        QFile::remove(pipe);
        // mkfifo fails when the path exists, hence the removal just before.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        writePicture(QStringLiteral("queued.png"), Qt::blue);
        // With one worker the order of the two start() calls matters: the pipe comes first and
        // blocks the queue. The pointer lets the test end this object before the pipe is removed.
        auto images = std::make_unique<PredecodedImages>(1);
        images->start(pipe);
        images->start(path(QStringLiteral("queued.png")));
        PredecodedImageProvider provider(images.get(), m_dir.path());
        // This runs on the test's own thread. If it waited for the worker it would never return,
        // because the pipe gets its writer further down.
        const QImage image = provider.requestImage(QStringLiteral("queued.png"), nullptr, {});
        QCOMPARE(centreOf(image), QColor(Qt::blue));

        // Let the held decode end (nothing readable comes through the pipe).
        QFile writer(pipe);
        // Opening the writing end waits in turn for a reader, so this meets the worker at the
        // pipe. Closing without writing gives the worker an end of file.
        QVERIFY(writer.open(QIODevice::WriteOnly));
        writer.close();
        images.reset();
        QFile::remove(pipe);
    }

    void staysInsideItsFolder()
    {
        // The file outside the folder really exists and is readable, so a null image comes from
        // the refusal of the path and not from a missing file.
        writePicture(QStringLiteral("inside.png"), Qt::red);
        // The inner folder lies directly in m_dir, so a single ".." leads to inside.png.
        QTemporaryDir inner(m_dir.filePath(QStringLiteral("innerXXXXXX")));
        PredecodedImageProvider provider(nullptr, inner.path());
        QVERIFY(provider.requestImage(QStringLiteral("../inside.png"), nullptr, {}).isNull());
        QVERIFY(provider.requestImage(QString(), nullptr, {}).isNull());
    }

    void picturesGoThroughTheProvider_data()
    {
        QTest::addColumn<QUrl>("source");
        QTest::addColumn<QUrl>("shown");

        // For a packaged picture the "qrc:" part gives way to the provider's address and the path
        // is kept; a local file or an empty address comes back unchanged.
        QTest::newRow("packaged") << QUrl("qrc:/Koutou/assets/avatar/body.png")
                                  << QUrl("image://predecoded/Koutou/assets/avatar/body.png");
        QTest::newRow("local file")
            << QUrl("file:///tmp/viseme/3_5.png") << QUrl("file:///tmp/viseme/3_5.png");
        QTest::newRow("none") << QUrl() << QUrl();
    }
    void picturesGoThroughTheProvider()
    {
        QFETCH(QUrl, source);
        QFETCH(QUrl, shown);

        QQmlEngine engine;
        // The engine serves as both arguments because a QQmlEngine is also a QJSEngine. The test
        // owns the result, which is deleted before the engine.
        std::unique_ptr<Pictures> pictures(Pictures::create(&engine, &engine));
        // A new engine has no such provider, so finding it here shows that create() registered it.
        QVERIFY(engine.imageProvider(QLatin1String(PredecodedImageProvider::Name)));
        QCOMPARE(pictures->url(source), shown);
    }

    // The first screens' own pictures, served ahead of time, look exactly as
    // when the image element reads the packaged file itself.
    void looksAsTheElementsOwnReading_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("sourceSize"); // 0: none

        QTest::newRow("teacher's body") << "Koutou/assets/avatar/body.png" << 0;
        QTest::newRow("teacher's eyes") << "Koutou/assets/avatar/eyes_1.png" << 0;
        QTest::newRow("topic card") << "Koutou/assets/home/topic.svg" << 300;
        QTest::newRow("free-talk card (text in it)") << "Koutou/assets/home/freetalk.svg" << 184;
        QTest::newRow("tab icon") << "Koutou/assets/tabbar/home_focus.svg" << 96;
        QTest::newRow("sign-in logo") << "Koutou/signin/logo.svg" << 200;
    }
    void looksAsTheElementsOwnReading()
    {
        QFETCH(QString, resource);
        QFETCH(int, sourceSize);

        PredecodedImages images;
        // This must be the size the Image element below will ask for, with an invalid size where
        // it sets no sourceSize; otherwise the early decode would go unused.
        const QSize requested = sourceSize > 0 ? QSize(sourceSize, sourceSize) : QSize();
        // File access names a resource with ":/", QML with "qrc:/"; both mean the same packaged
        // file. Nothing waits for this decode, so the pixels have to match whether or not it has
        // finished when asked for.
        images.start(QStringLiteral(":/") + resource, requested);
        PredecodedImages::setShared(&images);
        // Each call builds its own engine and window, and the grab is taken while the window still
        // exists. A null image stands for failure.
        const auto shown = [&](const QString &source) -> QImage {
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/"));
            QQmlComponent component(&engine);
            // The source is put in as a QML expression, so the caller supplies the quotes. Giving
            // both texts to one arg() call fills them in a single pass, and a percent sign in the
            // first cannot be taken for a placeholder.
            component.setData(QStringLiteral("import QtQuick\nimport Koutou\n"
                                             "Window { width: 760; height: 760; visible: true\n"
                                             "  color: \"white\"\n"
                                             "  Image { x: 10; y: 10; smooth: true; mipmap: true\n"
                                             "    source: %1\n%2  }\n}\n")
                                  .arg(source, sourceSize > 0
                                                   ? QStringLiteral("    sourceSize.width: %1\n"
                                                                    "    sourceSize.height: %1\n")
                                                         .arg(sourceSize)
                                                   : QString())
                                  .toUtf8(),
                              QUrl(QStringLiteral("qrc:/test.qml")));
            std::unique_ptr<QObject> root(component.create());
            auto *window = qobject_cast<QQuickWindow *>(root.get());
            // A component that failed to build gives no object, and the cast then gives null; the
            // errors are printed because the null image alone would not explain the failure.
            if (!window) {
                qWarning() << component.errors();
                return {};
            }
            if (!QTest::qWaitForWindowExposed(window, 10000)) {
                return {};
            }
            return window->grabWindow();
        };
        const QString url = QStringLiteral("\"qrc:/%1\"").arg(resource);
        const QImage ownReading = shown(url);
        const QImage served = shown(QStringLiteral("Pictures.url(%1)").arg(url));
        // The shared pointer refers to an object on this function's stack. It is cleared before
        // the checks because a failing check returns at once and would leave it set.
        PredecodedImages::setShared(nullptr);
        // Two failed drawings would both be null and compare as equal, so one of them has to be
        // proven real.
        QVERIFY(!ownReading.isNull());
        // Both grabs are brought to one format so that the comparison is about pixels alone.
        QCOMPARE(served.convertToFormat(QImage::Format_ARGB32),
                 ownReading.convertToFormat(QImage::Format_ARGB32));
    }
};

// The pictures and windows need a GUI application, which this macro creates.
QTEST_MAIN(TestPredecodedImages)
#include "tst_predecodedimages.moc"
