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
// --out (default "docs") and --size WxH (default 600x1067).
struct TourOptions
{
    QUrl server;
    QDir out;
    QSize windowSize;
};
TourOptions tourOptions(const QStringList &arguments);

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
// not be written.
bool saveWindowPicture(QQuickWindow *window, const QString &file, int drawMs = 700);
