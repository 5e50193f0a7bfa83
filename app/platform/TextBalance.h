#pragma once

#include <QFont>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// Balanced line breaks: the narrowest width, up to a given one, at which a
// wrapped text takes no more lines than it does at that width, so that its
// last line is not a single word left alone ("And / you?") where the lines
// can share the words. Views give their text this width.
class TextBalance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The number of lines of `text` in `font` wrapped at `width` (words,
    // or anywhere in a word longer than the line, as a wrapping Text does).
    static int lineCount(const QString &text, const QFont &font, double width);
    // maxWidth for a text of one line (or none); otherwise the narrowest
    // width, within a unit, that keeps its number of lines.
    Q_INVOKABLE static double width(const QString &text, const QFont &font, double maxWidth);
};
