#include "WindowTour.h"

#include "ServerRig.h"
#include "appmain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

QString commandLineValue(const QStringList &arguments, const QString &name, const QString &fallback)
{
    const int at = int(arguments.indexOf(name));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine, appmain *router)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(router)}});
    engine.load(QUrl(QStringLiteral("qrc:/Koutou/Main.qml")));
    return qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
}

QQuickWindow *startTourWindow(ServerRig &rig, QQmlApplicationEngine &engine, const QUrl &server,
                              const QSize &size)
{
    rig.clockStepMs = 50;
    rig.conf.updateViewport(QSizeF(size));
    rig.start(server);
    rig.router->start();
    QQuickWindow *window = loadMainWindow(engine, rig.router.get());
    if (window) {
        window->resize(size);
    }
    return window;
}

bool saveWindowPicture(QQuickWindow *window, const QString &file, int drawMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < drawMs) {
        window->update();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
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
    const QStringList size =
        commandLineValue(arguments, QStringLiteral("--size"), QStringLiteral("600x1067"))
            .split('x');
    return {QUrl(commandLineValue(arguments, QStringLiteral("--server"),
                                  QStringLiteral("http://127.0.0.1:8765"))),
            QDir(commandLineValue(arguments, QStringLiteral("--out"), QStringLiteral("docs"))),
            QSize(size.value(0).toInt(), size.value(1).toInt())};
}
