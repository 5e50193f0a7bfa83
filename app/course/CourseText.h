#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// The text rules of the course cards and the course head: the course number
// made of an id's digits and the first sentence of a description.
class CourseText
{
public:
    // The maximal runs of ASCII digits of the text, in order, joined by ", ":
    // "Lesson 2" gives "2", "Unit 3 part 12" gives "3, 12", no digits give "".
    static QString courseNumber(const QString &id);

    // The text up to and including the first ".", "!", "。" or "！"; the whole
    // text without any of them. Question marks do not end a sentence.
    static QString firstSentence(const QString &text);

    // An integer sent as a JSON number or as a numeric text; none otherwise.
    static std::optional<int> integer(const QJsonValue &value);
};
