#pragma once

#include <QString>
#include <QStringList>

// The developer options of the avatar preview, a screen that shows the
// teacher speaking a text and the robot beside it:
//
//   --say TEXT          speak TEXT with the running logic server's voices
//   --say-demo          a made-up utterance through every viseme, no server
//   --clip MP3 --visemes JSON
//                       a speech reply kept in files: its MP3 and its viseme list
//   --screenshot FILE   with --at: one picture at that time of the voice, then quit
//   --at MS             the time into the voice of the --screenshot picture (default 0)
//   --series DIR        pictures through the whole voice into DIR, with
//                       DIR/frames.tsv: time, frame shown, viseme entry due
//   --every MS          the step of --series (default 50)
struct AvatarPreviewOptions
{
    static AvatarPreviewOptions parse(const QStringList &arguments);

    bool isWanted() const { return demo || !text.isEmpty() || !clipFile.isEmpty(); }
    // Speech that plays without asking the server.
    bool isOffline() const { return demo || !clipFile.isEmpty(); }
    // Timed pictures follow a manual clock and render offscreen.
    bool isTimed() const
    {
        return isWanted() && (!seriesDir.isEmpty() || !screenshotFile.isEmpty());
    }
    bool rendersOffscreen() const { return isTimed(); }

    QString text;
    bool demo = false;
    QString clipFile;
    QString visemesFile;
    QString screenshotFile;
    int atMs = 0;
    QString seriesDir;
    int everyMs = 50;
};
