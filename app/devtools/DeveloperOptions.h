#pragma once

#include "AvatarPreviewOptions.h"
#include "LaunchOptions.h"

#include <QStringList>

class QCoreApplication;
class QQuickWindow;
class appmain;

// Every developer option of the koutou executable in one place: main.cpp
// hands over the command line and calls in at each stage of the start; each
// call does nothing when no developer option asks for it.
//
//   the avatar preview (--say, --say-demo, --clip: see AvatarPreviewOptions),
//   the record lab (--record-lab), the practice shortcuts (--practice,
//   --free-talk, --report), the view self-test (--self-test) and the
//   screenshot (--screenshot, --screen, --settle: see LaunchOptions).
class DeveloperOptions
{
public:
    explicit DeveloperOptions(const QStringList &arguments);

    // Before the application object: screenshots, timed previews and the
    // self-test render offscreen, and the self-test counts warnings from the
    // very start.
    void prepareProcess() const;

    // Whether a developer screen replaces the app (the avatar preview); then
    // runPreview() runs it to the end and gives the exit code.
    bool replacesApp() const { return m_avatarPreview.isWanted(); }
    int runPreview() const;

    // Empty when --screen is absent or names a screen of the router;
    // otherwise what to tell the developer, with every name there is.
    QString screenNameError(appmain &router) const;

    // After the router started: opens the record lab or a practice shortcut.
    void openScreens(appmain &router) const;

    // Once the window exists: gives it the size of --size, and starts the
    // self-test or the screenshot, each of which ends the application when done.
    void watchWindow(appmain &router, QQuickWindow *window, QCoreApplication *app) const;

private:
    LaunchOptions m_launch;
    AvatarPreviewOptions m_avatarPreview;
    bool m_recordLab = false;
};
