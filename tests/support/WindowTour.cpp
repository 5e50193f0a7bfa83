/*
 * Holds the common steps of a tour: read the command line, start the app's window, save pictures
 * of it. tourOptions() parses, and tourOptionsExit() then reports help or errors and stores
 * whether pictures are written. saveWindowPicture() and tourWritesPictures() read that stored
 * flag, so they come after tourOptionsExit().
 */
#include "WindowTour.h"

#include "ServerRig.h"
#include "appmain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <cstdio>

QString commandLineValue(const QStringList &arguments, const QString &name, const QString &fallback)
{
    const int at = int(arguments.indexOf(name));
    // A name that comes last has no value and gives the fallback: with "--size" at index 1 of 2
    // arguments, 1 + 1 < 2 fails. If a name is repeated, its first place counts.
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine, appmain *router)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Initial properties apply to objects created afterwards, so the router has to be set before
    // load().
    engine.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(router)}});
    engine.load(QUrl(QStringLiteral("qrc:/Koutou/Main.qml")));
    // When loading fails the list of root objects is empty; value(0) then gives a null pointer,
    // which the cast passes on.
    return qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
}

QQuickWindow *startTourWindow(ServerRig &rig, QQmlApplicationEngine &engine, const QUrl &server,
                              const QSize &size)
{
    rig.clockStepMs = 50;
    // The viewport is set before rig.start() builds the router from conf, and the router exists
    // only after that call.
    rig.conf.updateViewport(QSizeF(size));
    rig.start(server);
    rig.router->start();
    QQuickWindow *window = loadMainWindow(engine, rig.router.get());
    if (window) {
        window->resize(size);
    }
    return window;
}

namespace {
// Stays false until tourOptionsExit() has run, so no picture is written before then.
bool s_writesPictures = false;
}

bool tourWritesPictures()
{
    return s_writesPictures;
}

bool saveWindowPicture(QQuickWindow *window, const QString &file, int drawMs)
{
    QElapsedTimer timer;
    timer.start();
    // update() asks for a new frame each round, so the window goes on drawing even where nothing
    // in it has changed. This runs without --out as well, which keeps the tour's pace the same.
    while (timer.elapsed() < drawMs) {
        window->update();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
    }
    if (!s_writesPictures) {
        std::printf("seen %s (written with --out)\n", qPrintable(QFileInfo(file).fileName()));
        return false;
    }
    const bool ok = window->grabWindow().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
    return ok;
}

void drawOffscreen()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
}

TourOptions tourOptions(const QStringList &arguments)
{
    TourOptions options;
    options.server = QUrl(commandLineValue(arguments, QStringLiteral("--server"),
                                           QStringLiteral("http://127.0.0.1:8765")));
    const QString out = commandLineValue(arguments, QStringLiteral("--out"), QString());
    options.writes = !out.isEmpty();
    options.out = QDir(out.isEmpty() ? QStringLiteral(".") : out);
    options.help =
        arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
    const QString size =
        commandLineValue(arguments, QStringLiteral("--size"), QStringLiteral("600x1067"));
    // Both sides need three or four digits: "600x1067" gives 600 and 1067, while "99x500" and
    // "12000x800" are refused and leave windowSize invalid.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(\\d{3,4})x(\\d{3,4})$")).match(size);
    if (match.hasMatch()) {
        options.windowSize = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    } else {
        options.error = QStringLiteral("--size takes WIDTHxHEIGHT in pixels, e.g. 1200x1600, "
                                       "not \"%1\"")
                            .arg(size);
    }
    // A bare --out leaves the value empty, just as no --out does, so its presence is checked
    // separately. The error replaces one already set for the size.
    if (arguments.contains(QStringLiteral("--out")) && out.isEmpty()) {
        options.error = QStringLiteral("--out takes a folder");
    }
    // Parsing has a side effect here: a folder that does not exist yet is made, parents included.
    if (options.writes && !options.out.exists() && !QDir().mkpath(out)) {
        options.error = QStringLiteral("cannot make the folder %1").arg(out);
    }
    return options;
}

int tourOptionsExit(const TourOptions &options, const char *usage)
{
    s_writesPictures = options.writes;
    const char *shared = "Options:\n"
                         "  --server URL  the koutou-server to walk against\n"
                         "  --out DIR     write the pictures there (without it: none)\n"
                         "  --size WxH    the window's size in pixels (600x1067)\n"
                         "  --help        this text\n";
    // Help is looked at before the error, so a command line with --help and a bad --size prints
    // the usage and gives 0, not 2.
    if (options.help) {
        std::printf("%s\n%s", usage, shared);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s\n%s", qPrintable(options.error), usage, shared);
        return 2;
    }
    return -1;
}
