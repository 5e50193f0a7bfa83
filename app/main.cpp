#include "QXClientConf.h"
#include "QXConstants.h"
#include "StartupSettings.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("koutou"));
    QGuiApplication::setOrganizationName(QStringLiteral("Koutou"));

    const StartupSettings settings = StartupSettings::resolve(QGuiApplication::arguments());

    QXConstants constants;
    QXClientConf conf;
    conf.setQXLogicServerUrl(settings.serverUrl);
    conf.start(QSizeF(600, 1067), nullptr, settings.desktopTestUserId);

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Koutou/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }
    return QGuiApplication::exec();
}
