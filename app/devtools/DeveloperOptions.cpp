/*
 * Carries out the developer command-line options at several points of the app's start. The
 * constructor parses the arguments once, and the const methods act on the stored results.
 * prepareProcess() has to run before the Qt GUI application is made, because Qt picks its platform
 * plugin then. screenNameError() checks the name that watchWindow() later opens for a screenshot.
 * Self-test and screenshot runs end the application with exit code 0 or 1.
 */
#include "DeveloperOptions.h"

#include "CommandBar.h"
#include "PracticeLauncher.h"
#include "QXAvatarPreview.h"
#include "QXLogging.h"
#include "RecordLab.h"
#include "SceneNode.h"
#include "ScreenshotCapture.h"
#include "ViewSelfTest.h"
#include "appmain.h"

#include <QCoreApplication>
#include <QQuickWindow>

namespace {

// Screenshots and the self-test need no display.
void renderOffscreen()
{
    // A platform or backend already set in the environment is kept, so the caller's choice wins
    // over these defaults.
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
    // The tab is tested first, so a tab name is pressed even when the factory has an entry for it
    // too.
    const int tab = CommandBar::tabOf(name);
    const ScreenFactory::Entry *entry = router.screenFactory().find(name);
    if (tab >= 0) {
        router.commandBar()->pressTab(tab);
    } else if (entry && entry->lifetime == ScreenFactory::Lifetime::PerOpening) {
        // A screen made for each opening (settings, contact, ...).
        if (SceneNode *node = router.createScreen(name)) {
            router.display(node->name());
        }
    } else {
        router.display(name);
    }
}

} // namespace

DeveloperOptions::DeveloperOptions(const QStringList &arguments)
    : m_launch(LaunchOptions::parse(arguments)),
      m_avatarPreview(AvatarPreviewOptions::parse(arguments)),
      m_recordLab(arguments.contains(QStringLiteral("--record-lab")))
{
}

void DeveloperOptions::prepareProcess() const
{
    if (m_launch.rendersOffscreen() || m_avatarPreview.rendersOffscreen()) {
        renderOffscreen();
    }
    if (m_launch.selfTest) {
        ViewSelfTest::watchWarnings();
    }
}

int DeveloperOptions::runPreview() const
{
    // The developer screen of the teacher and the robot (--say).
    return QXAvatarPreview::run(m_avatarPreview);
}

QString DeveloperOptions::screenNameError(appmain &router) const
{
    const QString &name = m_launch.screenName;
    // An empty result means no error, which includes no name being given. Tabs are asked about
    // separately because showScreen() opens them without needing a factory entry.
    if (name.isEmpty() || router.screenFactory().find(name) || CommandBar::tabOf(name) >= 0) {
        return {};
    }
    QStringList names = router.screenFactory().names();
    names.sort();
    return QStringLiteral("no screen named \"%1\"; the screens are: %2")
        .arg(name, names.join(QStringLiteral(", ")));
}

void DeveloperOptions::openScreens(appmain &router) const
{
    // Record, play back and have a sentence scored by hand.
    if (m_recordLab) {
        auto *lab = new RecordLab(&router);
        // The screen joins the router before display() asks for it by name.
        router.appendScreen(lab);
        router.display(RecordLab::Name);
    }

    // Shortcuts into a practice, free talk or a stored report.
    if (!m_launch.practiceSceneId.isEmpty() || m_launch.freeTalk || !m_launch.reportId.isEmpty()) {
        auto *launcher = new PracticeLauncher(&router);
        // One shortcut runs at most: a practice goes before free talk, and free talk before a
        // report. With both a scene id and a report id, the practice opens and the report does
        // not.
        if (!m_launch.practiceSceneId.isEmpty()) {
            launcher->openPractice(m_launch.practiceSceneId);
        } else if (m_launch.freeTalk) {
            launcher->openFreeTalk();
        } else {
            launcher->openReport(m_launch.reportId);
        }
    }
}

void DeveloperOptions::watchWindow(appmain &router, QQuickWindow *window,
                                   QCoreApplication *app) const
{
    if (m_launch.windowSize.isValid()) {
        window->resize(m_launch.windowSize); // the layout follows the window
    }
    // The self-test takes precedence: when a screenshot file is given as well, no picture is
    // taken.
    if (m_launch.selfTest) {
        auto *selfTest = new ViewSelfTest(router, window, app);
        // Connected before start(), so that a finish during that call would still be heard. The
        // exit code tells a script the result: 0 warnings give 0, and 3 warnings give 1.
        QObject::connect(selfTest, &ViewSelfTest::finished, app, [](int warnings) {
            qCInfo(lcShell) << "self-test:" << warnings << "QML warnings";
            QCoreApplication::exit(warnings == 0 ? 0 : 1);
        });
        selfTest->start();
    } else if (!m_launch.screenshotFile.isEmpty()) {
        // Without a screen name the picture shows whatever screen the app has open.
        if (!m_launch.screenName.isEmpty()) {
            showScreen(router, m_launch.screenName);
        }
        auto *capture =
            new ScreenshotCapture(window, m_launch.screenshotFile, m_launch.settleMs, app);
        // The application is the context object, so the exit handler lasts as long as the
        // application does.
        QObject::connect(capture, &ScreenshotCapture::finished, app,
                         [](bool ok) { QCoreApplication::exit(ok ? 0 : 1); });
        capture->start();
    }
}
