#pragma once

#include <QObject>
#include <QQmlEngine>

// Where the parts of a practice screen go, in design units (1200 wide), for
// a screen H units high. The content panel (conversation or sentence, and
// the action panel) is drawn 1200 × ContentHeight with its top at ContentTop;
// on a short screen it shrinks to fit and is centred, on a tall one it keeps
// its size and sits 109 units above the bottom.
class PracticeLayout
{
    Q_GADGET
    QML_VALUE_TYPE(practiceLayout)
    Q_PROPERTY(double contentScale MEMBER contentScale)
    Q_PROPERTY(double contentX MEMBER contentX)
    Q_PROPERTY(double contentY MEMBER contentY)
    Q_PROPERTY(double listHeight MEMBER listHeight)
    Q_PROPERTY(double waitPanelY MEMBER waitPanelY)
    Q_PROPERTY(double avatarOffsetY MEMBER avatarOffsetY)

public:
    static constexpr double DesignWidth = 1200;
    static constexpr double ContentTop = 760;
    static constexpr double ContentHeight = 1300;
    static constexpr double ListTop = 0;
    static constexpr double ButtonRowHeight = 640;    // the action panel
    static constexpr double StatusBarAllowance = 141; // QXStateBarHeight

    double contentScale = 1.0;
    double contentX = 0;
    double contentY = ContentTop;
    // The conversation list: the content panel's height less the list's top,
    // the action panel's button row and 76 units of margin.
    double listHeight = ContentHeight - ListTop - ButtonRowHeight - 76;
    // The busy panel sits at (H − 1000) / 2.
    double waitPanelY = 0;
    // The avatar is moved by (status bar allowance − 300).
    double avatarOffsetY = StatusBarAllowance - 300;

    static PracticeLayout forScreenHeight(double screenHeight);
};
