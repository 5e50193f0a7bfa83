#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// The developer options of the koutou executable (the settings of a build
// are in StartupSettings):
//
//   --screenshot FILE   render the window offscreen after start, write a PNG, quit
//   --screen NAME       with --screenshot: the screen to show first (a tab
//                       screen is shown as if its tab was pressed)
//   --settle MS         with --screenshot: time to let replies and images
//                       arrive after the first frame (default 400)
//   --size WxH          the window's size in pixels at start (600x1067)
//   --self-test         load every view offscreen; exit 1 on any QML warning
class LaunchOptions
{
public:
    static LaunchOptions parse(const QStringList &arguments);

    // Screenshots and the self-test render offscreen.
    bool rendersOffscreen() const { return selfTest || !screenshotFile.isEmpty(); }

    QString screenshotFile;
    QString screenName;
    int settleMs = 400;
    // Empty unless --size gave a width and a height above 0.
    QSize windowSize;
    bool selfTest = false;
    // Developer shortcuts into the practices: --practice SCENE_ID,
    // --free-talk and --report REPORT_ID.
    QString practiceSceneId;
    bool freeTalk = false;
    QString reportId;
};
