// The smallest Qt Quick window: one QML file with a text, loaded from the
// program's own QML module. Prints the time to its first frame, as koutou
// does.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/StartupBench/MinimalWindow.qml")));
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [sinceStart] { qInfo("first frame after %lld ms", sinceStart.elapsed()); },
        Qt::SingleShotConnection);
    return QGuiApplication::exec();
}
