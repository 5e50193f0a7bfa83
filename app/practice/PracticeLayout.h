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
    Q_PROPERTY(double listTop MEMBER listTop)
    Q_PROPERTY(double listHeight MEMBER listHeight)
    Q_PROPERTY(double actionPanelY MEMBER actionPanelY)
    Q_PROPERTY(double readAfterPanelY MEMBER readAfterPanelY)
    Q_PROPERTY(double sentenceCardY MEMBER sentenceCardY)
    Q_PROPERTY(double sentenceCardHeight MEMBER sentenceCardHeight)
    Q_PROPERTY(double fadeHeight MEMBER fadeHeight)
    Q_PROPERTY(double waitPanelY MEMBER waitPanelY)
    Q_PROPERTY(double avatarOffsetY MEMBER avatarOffsetY)
    Q_PROPERTY(double avatarY MEMBER avatarY)
    Q_PROPERTY(double avatarBottom MEMBER avatarBottom)
    Q_PROPERTY(double dimFilterY MEMBER dimFilterY)
    Q_PROPERTY(double dimFilterHeight MEMBER dimFilterHeight)
    Q_PROPERTY(double dimFilterOpaqueFrom MEMBER dimFilterOpaqueFrom)
    Q_PROPERTY(double tipCardBottom MEMBER tipCardBottom)

public:
    static constexpr double DesignWidth = 1200;
    static constexpr double ContentTop = 760;
    static constexpr double ContentHeight = 1300;
    // The dialog action panel's button row: the progress bar along its top,
    // the record button below it with the robot at its right. It sits at the
    // bottom of the content panel.
    static constexpr double ButtonRowHeight = 300;
    // The read-after action panel's: the progress bar and the robot along
    // its top, the three buttons of the audio panel below them.
    static constexpr double ReadAfterButtonRowHeight = 460;
    static constexpr double ListMargin = 76;          // between the list and the button row
    static constexpr double StatusBarAllowance = 141; // QXStateBarHeight
    // The teacher avatar: its picture, the dim filter over its lower edge
    // (150 units over the picture, 170 high, opaque from 70 % of its height
    // down, where she ends to the eye) and the top of its lips in the
    // picture.
    static constexpr double AvatarDesignTop = 300;
    static constexpr double AvatarHeight = 720;
    static constexpr double DimFilterOverlap = 150;
    static constexpr double DimFilterHeight = 170;
    static constexpr double DimFilterOpaqueFrom = 0.7;
    static constexpr double LipsTop = 372;
    // The band at the list's top where bubbles scrolled up fade out; the
    // dim filter over the teacher's lower edge turns opaque where it begins.
    static constexpr double FadeHeight = 50;

    double contentScale = 1.0;
    double contentX = 0;
    double contentY = ContentTop;
    // The conversation list, in the content panel's units: its top (below
    // zero on a tall screen, where it reaches up to the teacher) and its
    // height, the content panel's height less the list's top, the button
    // row and the margin.
    double listTop = 0;
    double listHeight = ContentHeight - ButtonRowHeight - ListMargin;
    // The action panels' tops in the content panel.
    double actionPanelY = ContentHeight - ButtonRowHeight;
    double readAfterPanelY = ContentHeight - ReadAfterButtonRowHeight;
    // The read-after sentence card, in the content panel: from the
    // teacher's lower edge to the margin above its action panel.
    double sentenceCardY = 0;
    double sentenceCardHeight = 0;
    // The fade band's height in the content panel's units.
    double fadeHeight = FadeHeight;
    // The busy panel sits at (H − 1000) / 2.
    double waitPanelY = 0;
    // The avatar is moved by (status bar allowance − 300).
    double avatarOffsetY = StatusBarAllowance - 300;
    // Page units: the avatar's top, where she ends beneath the dim filter,
    // the dim filter's top, and the lowest edge a card over her may have
    // without hiding her mouth.
    double avatarY = AvatarDesignTop + StatusBarAllowance - 300;
    double avatarBottom = 0;
    double dimFilterY = 0;
    // The dim filter reaches the picture's lower edge and is opaque from
    // this share of its height down.
    double dimFilterHeight = DimFilterHeight;
    double dimFilterOpaqueFrom = DimFilterOpaqueFrom;
    double tipCardBottom = 0;

    static PracticeLayout forScreenHeight(double screenHeight);
};
