#pragma once

#include "QXLipAnimation.h"

#include <QJsonValue>
#include <QList>
#include <QString>

class QXVisemeFrameSet;

// Builds the lip animation of an utterance from its viseme list, the JSON
// array of [viseme text, duration in ms] entries that speech synthesis sends.
//
// Each entry's viseme text holds one id or several separated by single
// spaces, which share its time. Every id gets k = its time / frame period
// (cut toward zero) and the image numbers of k; all frames of the entry get
// the same relative length, so together they last the entry's duration.
// Entries that are not [text, duration > 0] are skipped with
// "##visemeList format error"; frames without an image with
// "##frameId:{0} is invalid for {1}".
class QXVisemeFrameBuilder
{
public:
    struct FrameRef
    {
        QString frameId;
        double relativeLength = 0;
        bool operator==(const FrameRef &other) const = default;
    };

    // The image numbers for k frame periods; multi: the entry holds more than one id.
    static QList<int> imageNumbers(double k, bool multi);
    // Step one: frame ids and relative lengths, in order.
    static QList<FrameRef> frameIds(const QJsonValue &visemeList, double framePeriodMs);
    // Both steps: the animation with the images that exist.
    static QXLipAnimation build(const QString &aniName, const QJsonValue &visemeList, int frameRate,
                                const QXVisemeFrameSet &frameSet);
};
