#include "AppLook.h"
#include "AppPluginRegistry.h"
#include "AvatarPreviewOptions.h"
#include "CommandBar.h"
#include "DesktopHost.h"
#include "DesktopWidgetDialogs.h"
#include "LaunchOptions.h"
#include "PracticeLauncher.h"
#include "QXClientConf.h"
#include "QXAvatarPreview.h"
#include "QXConstants.h"
#include "QXLogging.h"
#include "RecordLab.h"
#include "ScreenshotCapture.h"
#include "StartupSettings.h"
#include "ViewSelfTest.h"
#include "SceneNode.h"
#include "appmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

// Screenshots and the self-test need no display.
void renderOffscreen()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
    }
}

// A tab screen is opened as if its tab was pressed, any other by name.
void showScreen(appmain &router, const QString &name)
{
    const int tab = CommandBar::tabOf(name);
    if (tab >= 0) {
        router.commandBar()->pressTab(tab);
    } else if (router.getSceneNodeByName(name)) {
        router.display(name);
    } else if (SceneNode *opened = router.createScreen(name)) {
        // A screen made for each opening (the favorites, the history).
        router.display(opened->name());
    } else {
        router.display(name);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const LaunchOptions launch = LaunchOptions::parse(arguments);
    const AvatarPreviewOptions avatarPreview = AvatarPreviewOptions::parse(arguments);
    if (launch.rendersOffscreen() || avatarPreview.rendersOffscreen()) {
        renderOffscreen();
    }
    if (launch.selfTest) {
        ViewSelfTest::watchWarnings();
    }

    // A QApplication, since the desktop host's dialogs are widgets.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("koutou"));
    QApplication::setOrganizationName(QStringLiteral("Koutou"));
    AppLook::apply();

    const StartupSettings settings = StartupSettings::resolve(QApplication::arguments());

    // The host plug-in: on the desktop none, unless the desktop host is asked for.
    std::unique_ptr<DesktopHost> desktopHost;
    if (settings.hostName == QLatin1String(DesktopHost::Name)) {
        desktopHost = std::make_unique<DesktopHost>(std::make_unique<DesktopWidgetDialogs>(),
                                                    DesktopHost::defaultSettingsPath());
        AppPluginRegistry::registerPlugin(desktopHost.get());
    }
    AppPlugin *host = AppPluginRegistry::lookup();

    QXConstants constants;
    QXClientConf conf;
    conf.setQXLogicServerUrl(settings.serverUrl);
    conf.start(QSizeF(600, 1067), host, settings.desktopTestUserId);
    if (avatarPreview.isWanted()) {
        // The developer screen of the teacher and the robot (--say).
        return QXAvatarPreview::run(avatarPreview);
    }

    appmain router(&conf, host);
    router.start();
#ifndef Q_OS_ANDROID
    if (conf.QXUserId().isEmpty() && !(desktopHost && desktopHost->reportSavedSignIn())) {
        // Nobody is signed in and no host will sign anyone in: the learner
        // signs in in the app.
        router.display(QXConstants::QXLOGIN_SCENE_NAME);
    }
#endif
    // Developer screen: record, play back and have a sentence scored by hand.
    if (arguments.contains(QStringLiteral("--record-lab"))) {
        auto *lab = new RecordLab(&router);
        router.appendScreen(lab);
        router.display(RecordLab::Name);
    }

    // Developer shortcuts into a practice, free talk or a stored report.
    if (!launch.practiceSceneId.isEmpty() || launch.freeTalk || !launch.reportId.isEmpty()) {
        auto *launcher = new PracticeLauncher(&router);
        if (!launch.practiceSceneId.isEmpty()) {
            launcher->openPractice(launch.practiceSceneId);
        } else if (launch.freeTalk) {
            launcher->openFreeTalk();
        } else {
            launcher->openReport(launch.reportId);
        }
    }

    QQmlApplicationEngine engine;
    // The module's qmldir lies at qrc:/Koutou/: with it on the import path,
    // "import Koutou" gives every view of the module, whatever its folder.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(&router)}});
    engine.load(QUrl(QStringLiteral("qrc:/Koutou/Main.qml")));
    auto *window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window) {
        return 1;
    }
    // The layout scale follows the window's width.
    const auto followWindow = [&conf, window] { conf.updateViewport(window->size()); };
    QObject::connect(window, &QWindow::widthChanged, &conf, followWindow);
    QObject::connect(window, &QWindow::heightChanged, &conf, followWindow);
    followWindow();
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [sinceStart] { qCInfo(lcShell) << "first frame after" << sinceStart.elapsed() << "ms"; },
        Qt::SingleShotConnection);

    if (launch.selfTest) {
        auto *selfTest = new ViewSelfTest(router, window, &app);
        QObject::connect(selfTest, &ViewSelfTest::finished, &app, [](int warnings) {
            qCInfo(lcShell) << "self-test:" << warnings << "QML warnings";
            QCoreApplication::exit(warnings == 0 ? 0 : 1);
        });
        selfTest->start();
    } else if (!launch.screenshotFile.isEmpty()) {
        if (!launch.screenName.isEmpty()) {
            showScreen(router, launch.screenName);
        }
        auto *capture = new ScreenshotCapture(window, launch.screenshotFile, launch.settleMs, &app);
        QObject::connect(capture, &ScreenshotCapture::finished, &app,
                         [](bool ok) { QCoreApplication::exit(ok ? 0 : 1); });
        capture->start();
    }
    return QApplication::exec();
}
