#include "AppLook.h"
#include "AppPluginRegistry.h"
#include "AudioDeviceLibrary.h"
#include "DesktopHost.h"
#include "DesktopQuickDialogs.h"
#include "PredecodedImages.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXLogging.h"
#include "SceneNode.h"
#include "ScreenCatalog.h"
#include "StartupSettings.h"
#include "TapRule.h"
#include "appmain.h"

#ifdef KOUTOU_DEVTOOLS
#include "DeveloperOptions.h"
#endif

#include <QElapsedTimer>
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

// The start's stages with their times, for the start-up benchmark: off
// unless asked for (QT_LOGGING_RULES="koutou.start.info=true").
Q_LOGGING_CATEGORY(lcStart, "koutou.start", QtWarningMsg)

void reachedStage(const QElapsedTimer &sinceStart, const char *stage)
{
    qCInfo(lcStart, "stage %s after %.1f ms", stage, double(sinceStart.nsecsElapsed()) / 1e6);
}

// The vector pictures of the first screen, at the sizes its image elements
// give them (sourceSize, in pixels of the design), drawn on the worker
// threads once the fonts are set (a picture may hold text). A picture asked
// for at another size is simply drawn by its view.
void startFirstScreenPictures(PredecodedImages &pictures, bool signIn)
{
    struct Picture
    {
        const char *path;
        int size;
    };
    static constexpr Picture tabBar[] = {{":/Koutou/assets/tabbar/home_focus.svg", 96},
                                         {":/Koutou/assets/tabbar/scene.svg", 96},
                                         {":/Koutou/assets/tabbar/course.svg", 96},
                                         {":/Koutou/assets/tabbar/mine.svg", 96}};
    static constexpr Picture home[] = {{":/Koutou/assets/home/topic.svg", 300},
                                       {":/Koutou/assets/home/camera.svg", 184},
                                       {":/Koutou/assets/home/freetalk.svg", 184}};
    static constexpr Picture login[] = {{":/Koutou/signin/logo.svg", 200},
                                        {":/Koutou/signin/tick.svg", 48}};
    const qreal ratio = QGuiApplication::primaryScreen()
                            ? QGuiApplication::primaryScreen()->devicePixelRatio()
                            : 1.0;
    const auto start = [&pictures, ratio](const Picture &picture) {
        const int side = qRound(picture.size * ratio);
        pictures.start(QString::fromLatin1(picture.path), QSize(side, side));
    };
    if (signIn) {
        std::for_each(std::begin(login), std::end(login), start);
    } else {
        std::for_each(std::begin(home), std::end(home), start);
    }
    std::for_each(std::begin(tabBar), std::end(tabBar), start);
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    // The pictures of the first screen, decoded on worker threads while the
    // fonts and the views are made (from the application object on: the
    // image readers are plug-ins, found through the application).
    PredecodedImages pictures;
    PredecodedImages::setShared(&pictures);

    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
#ifdef KOUTOU_DEVTOOLS
    // Every developer option (previews, record lab, shortcuts, self-test,
    // screenshots) is handled there; without one, each call does nothing.
    const DeveloperOptions developer(arguments);
    developer.prepareProcess();
#endif

    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("koutou"));
    QGuiApplication::setOrganizationName(QStringLiteral("Koutou"));
    // No decode outlives the application.
    const auto finishPictures = qScopeGuard([&pictures] { pictures.waitForDone(); });
    // The teacher's layers first: her 720 px body is the largest picture.
    pictures.start(QStringLiteral(":/Koutou/assets/avatar/body.png"));
    pictures.start(QStringLiteral(":/Koutou/assets/avatar/emotion_0_1.png"));
    pictures.start(QStringLiteral(":/Koutou/assets/avatar/eyes_1.png"));
    reachedStage(sinceStart, "application");
    // The system's fonts are listed on another thread while the main thread
    // goes on; the first text made waits for the list.
    std::unique_ptr<QThread> fontScan(QThread::create([] { AppLook::checkInstalled(); }));
    fontScan->start();
    const auto finishFontScan = qScopeGuard([&fontScan] { fontScan->wait(); });
    AppLook::applyCandidates();
    reachedStage(sinceStart, "fonts");

    // The main view's files are read and its types resolved on the engine's
    // loader thread while the main thread makes the configuration and the
    // router; the view is made once both are done.
    QQmlApplicationEngine engine;
    // The module's qmldir lies at qrc:/Koutou/: with it on the import path,
    // "import Koutou" gives every view of the module, whatever its folder.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent mainView(&engine);
    mainView.loadUrl(QUrl(QStringLiteral("qrc:/Koutou/Main.qml")), QQmlComponent::Asynchronous);

    const StartupSettings settings = StartupSettings::resolve(QGuiApplication::arguments());

    // The host plug-in: on the desktop none, unless the desktop host is asked for.
    std::unique_ptr<DesktopHost> desktopHost;
    // Photos for scripts and tests come through the desktop host's camera.
    const DesktopHost::PhotoScript photos = DesktopHost::photoScript(arguments);
    if (settings.hostName == QLatin1String(DesktopHost::Name) || !photos.files.isEmpty()) {
        // Its windows are views of the engine, read when first opened.
        desktopHost = std::make_unique<DesktopHost>(std::make_unique<DesktopQuickDialogs>(engine),
                                                    DesktopHost::defaultSettingsPath());
        AppPluginRegistry::registerPlugin(desktopHost.get());
    }
    AppPlugin *host = AppPluginRegistry::lookup();
    // Taps follow the desktop's rule when no phone host runs the app.
    TapRule::setDesktopHost(!host || host == desktopHost.get());

    QXConstants constants;
    QXClientConf conf;
    conf.setQXLogicServerUrl(settings.serverUrl);
    conf.setSupportContactId(settings.supportContactId);
    // A learner who signed out here signs in again at the next start, test user or not.
    const QString desktopTestUserId =
        conf.signedOutOnThisDevice() ? QString() : settings.desktopTestUserId;
    conf.start(QSizeF(600, 1067), host, desktopTestUserId);
#ifdef KOUTOU_DEVTOOLS
    if (developer.replacesApp()) {
        return developer.runPreview();
    }
#endif

    appmain router(&conf, host, ScreenCatalog::screens());
#ifdef KOUTOU_DEVTOOLS
    if (const QString error = developer.screenNameError(router); !error.isEmpty()) {
        std::fprintf(stderr, "koutou: %s\n", qPrintable(error));
        return 2;
    }
#endif
    router.start();
    bool signInFirst = false;
#ifndef Q_OS_ANDROID
    if (conf.QXUserId().isEmpty() && !(desktopHost && desktopHost->reportSavedSignIn())) {
        // Nobody is signed in and no host will sign anyone in: the learner
        // signs in in the app.
        router.display(QXConstants::QXLOGIN_SCENE_NAME);
        signInFirst = true;
    }
#endif
    startFirstScreenPictures(pictures, signInFirst);
    if (desktopHost && !photos.files.isEmpty()) {
        desktopHost->takePhotos(photos.files, photos.cameraMode);
    }
#ifdef KOUTOU_DEVTOOLS
    developer.openScreens(router);
#endif
    // The first screen's view file too (its Loader then finds it read).
    QQmlComponent firstView(&engine);
    if (SceneNode *first = router.currentScreen()) {
        firstView.loadUrl(first->viewUrl(), QQmlComponent::Asynchronous);
    }
    reachedStage(sinceStart, "router");

    // Waits for the main view's files; input and network replies wait for
    // the window.
    while (mainView.isLoading()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::WaitForMoreEvents);
    }
    std::unique_ptr<QObject> root(mainView.createWithInitialProperties(
        {{QStringLiteral("router"), QVariant::fromValue(&router)}}));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        qCCritical(lcShell) << "##the main view did not load:" << mainView.errorString();
        return 1;
    }
    reachedStage(sinceStart, "views");
    // The layout scale follows the window's width.
    const auto followWindow = [&conf, window] { conf.updateViewport(window->size()); };
    QObject::connect(window, &QWindow::widthChanged, &conf, followWindow);
    QObject::connect(window, &QWindow::heightChanged, &conf, followWindow);
    followWindow();
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [sinceStart] {
            qCInfo(lcShell) << "first frame after" << sinceStart.elapsed() << "ms";
            // The sound card is loaded aside now that the window is up.
            AudioDeviceLibrary::preload();
        },
        Qt::SingleShotConnection);

#ifdef KOUTOU_DEVTOOLS
    developer.watchWindow(router, window, &app);
#endif
    return QGuiApplication::exec();
}
