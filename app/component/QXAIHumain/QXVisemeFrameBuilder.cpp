/*
 * Turns a viseme list into timed lip images in two steps. frameIds expands each entry into frame
 * ids that share its duration evenly, without knowing which images exist. build then checks every
 * id against the frame set and keeps those that have an image.
 */
#include "QXVisemeFrameBuilder.h"

#include "QXLogging.h"
#include "QXVisemeFrameSet.h"

#include <QJsonArray>

#include <cmath>

namespace {

void formatError()
{
    qCCritical(lcAvatar) << "##visemeList format error";
}

} // namespace

// More time gives a fuller opening and closing of the mouth; a single frame period leaves room for
// one image, a wider one if the entry has several ids.
QList<int> QXVisemeFrameBuilder::imageNumbers(double k, bool multi)
{
    if (k < 0 || k >= 9) {
        return {1, 2, 3, 4, 5, 4, 3, 2, 1};
    }
    switch (int(k)) {
    case 0:
        return {1};
    case 1:
        return {multi ? 2 : 1};
    case 2:
        return {1, 3};
    case 3:
        return {1, 3, 5};
    case 4:
        return {1, 3, 5, 3};
    case 5:
        return {1, 3, 5, 3, 1};
    case 6:
        return {1, 2, 3, 5, 3, 1};
    case 7:
        return {1, 2, 3, 5, 3, 2, 1};
    default:
        return {1, 2, 3, 4, 5, 3, 2, 1};
    }
}

QList<QXVisemeFrameBuilder::FrameRef> QXVisemeFrameBuilder::frameIds(const QJsonValue &visemeList,
                                                                     double framePeriodMs)
{
    QList<FrameRef> frames;
    if (!visemeList.isArray()) {
        formatError();
        return frames;
    }
    const QJsonArray entries = visemeList.toArray();
    for (const QJsonValue &value : entries) {
        const QJsonArray entry = value.toArray();
        // An entry is [text, duration]; a duration of no length (zero,
        // negative, not a number) would make frames that never show.
        const double duration = entry.size() == 2 ? entry.at(1).toDouble(-1) : -1;
        // A bad entry is skipped alone; the rest of the list is still used.
        if (!value.isArray() || entry.size() != 2 || !entry.at(0).isString() ||
            !entry.at(1).isDouble() || !(duration > 0) || !std::isfinite(duration)) {
            formatError();
            continue;
        }
        // The split keeps empty parts, so a doubled space counts as an id and takes a share of the
        // time.
        const QStringList ids = entry.at(0).toString().split(QLatin1Char(' '));
        const bool multi = ids.size() > 1;
        // For "3 5" with 400 ms and a 50 ms period, each id has 200 ms, so k is 4 and each gets
        // the images 1, 3, 5, 3.
        const double idTime = duration / double(ids.size());
        const double k = std::trunc(idTime / framePeriodMs);
        const qsizetype first = frames.size();
        for (const QString &id : ids) {
            for (int image : imageNumbers(k, multi)) {
                frames.append({id + QLatin1Char('_') + QString::number(image), 0});
            }
        }
        // The time lost by cutting k is spread over the frames: 130 ms for one id at 50 ms gives
        // two frames of length 1.3, or 65 ms each.
        const double relativeLength = duration / (framePeriodMs * double(frames.size() - first));
        for (qsizetype i = first; i < frames.size(); ++i) {
            frames[i].relativeLength = relativeLength;
        }
    }
    return frames;
}

QXLipAnimation QXVisemeFrameBuilder::build(const QString &aniName, const QJsonValue &visemeList,
                                           int frameRate, const QXVisemeFrameSet &frameSet)
{
    // A rate of zero or less falls back to 20 frames per second, a 50 ms period.
    const double framePeriodMs = 1000.0 / double(frameRate > 0 ? frameRate : 20);
    QList<QXLipFrame> frames;
    for (const FrameRef &ref : frameIds(visemeList, framePeriodMs)) {
        const QStringList parts = ref.frameId.split(QLatin1Char('_'));
        bool numbered = false;
        const int image = parts.size() == 2 ? parts.at(1).toInt(&numbered) : 0;
        // Image numbers start at 1, and an unknown viseme has a count of 0, so its frames are all
        // rejected here.
        if (parts.size() != 2 || !numbered || image < 1 ||
            image > frameSet.imageCount(parts.at(0))) {
            qCCritical(lcAvatar).noquote()
                << QStringLiteral("##frameId:%1 is invalid for %2").arg(ref.frameId, aniName);
            continue;
        }
        frames.append({ref.frameId, parts.at(0), image, ref.relativeLength});
    }
    return QXLipAnimation(aniName, frames, framePeriodMs);
}
