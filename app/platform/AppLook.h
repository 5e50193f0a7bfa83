#pragma once

#include <QString>
#include <QStringList>

// The app's look that is set once per process: the font every text uses
// (Noto Sans CJK SC, or the nearest Chinese font the system has) and the
// controls style (the plain one, so the app looks the same everywhere).
class AppLook
{
public:
    // The fonts tried in order.
    static QStringList fontCandidates();
    // The first candidate the system has, or an empty text.
    static QString chooseFontFamily(const QStringList &installedFamilies);

    // Sets the application font and the controls style; returns the family
    // used (empty when no Chinese font is installed).
    static QString apply();

    // The same look without listing the system's fonts first: the font is
    // set from the candidates, and checkInstalled() (which lists them, and may
    // run on another thread) warns when none is installed.
    static void applyCandidates();
    static QString checkInstalled();

private:
    static void setStyle();
};
