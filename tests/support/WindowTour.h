#pragma once

#include <QDir>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

class QQmlApplicationEngine;
class QQuickWindow;
class ServerRig;
class appmain;

// What the tours (the tools that walk the app's window against a server and
// write a picture at each stage) have in common.

// The value that follows `name` on the command line, else `fallback`.
QString commandLineValue(const QStringList &arguments, const QString &name,
                         const QString &fallback);

// Draws offscreen with the software renderer; called before the application
// object is made.
void drawOffscreen();

// The options the tours share: --server (default the local koutou-server),
// --out DIR (without it the tour walks the app and writes nothing), --size
// WxH (default 600x1067) and --help.
struct TourOptions
{
    QUrl server;
    QDir out;
    QSize windowSize;
    bool writes = false; // --out was given
    bool help = false;
    QString error; // what is wrong with the command line, if anything
};
TourOptions tourOptions(const QStringList &arguments);

// After tourOptions: prints the usage (for --help) or the error with it and
// gives the exit code, or -1 when the tour goes on. `usage` is the tour's
// own lines (what it shows, its options beyond the shared ones). Also tells
// saveWindowPicture whether pictures are written.
int tourOptionsExit(const TourOptions &options, const char *usage);

// Whether the tour writes its pictures (--out given); set by tourOptionsExit.
bool tourWritesPictures();

// Loads the app's main view for the router into the engine; nullptr when it
// does not load.
QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine, appmain *router);

// Starts a tour's app: the rig against `server` for a window of `size` (its
// clock stepping 50 ms a round), its router started, and the main view
// loaded into the engine at that size; nullptr when the view does not load.
QQuickWindow *startTourWindow(ServerRig &rig, QQmlApplicationEngine &engine, const QUrl &server,
                              const QSize &size);

// Lets the window draw for drawMs (pictures load, animations and scrolling
// run), then saves it as `file` and says so on stdout; false when it could
// not be written, or when the tour writes nothing (no --out).
bool saveWindowPicture(QQuickWindow *window, const QString &file, int drawMs = 700);
