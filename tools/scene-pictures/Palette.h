#pragma once

#include <QColor>

// The colours of one picture, all derived from one hue so that every picture
// of a topic shares its look and pictures of different topics differ.
struct Palette
{
    QColor sky;
    QColor skyLight;
    QColor ground;
    QColor groundDark;
    QColor accent;  // the motif's main colour
    QColor accent2; // a warm second colour
    QColor detail;  // outlines, windows, dark parts
    QColor paper;   // near white

    static Palette fromHue(int hue);
};
