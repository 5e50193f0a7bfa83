/*
 * Lays a viseme list out as timed frame ids and tells which one is due at a given moment. The
 * constructor does this once, appending spans in order of start time; frameAt() relies on that
 * order for its search and wraps the time by the total length.
 */
#include "ReferenceLipTimeline.h"

#include <cmath>

namespace {

QList<int> imagesFor(int k, bool multi)
{
    static const QList<QList<int>> table = {
        {1},
        {1},
        {1, 3},
        {1, 3, 5},
        {1, 3, 5, 3},
        {1, 3, 5, 3, 1},
        {1, 2, 3, 5, 3, 1},
        {1, 2, 3, 5, 3, 2, 1},
        {1, 2, 3, 4, 5, 3, 2, 1},
        {1, 2, 3, 4, 5, 4, 3, 2, 1},
    };
    if (k == 1 && multi) {
        return {2};
    }
    return table.at(qBound(0, k, 9));
}

} // namespace

ReferenceLipTimeline::ReferenceLipTimeline(const QJsonArray &visemeList, double framePeriodMs)
{
    double at = 0;
    for (const QJsonValue &value : visemeList) {
        const QJsonArray entry = value.toArray();
        const double duration = entry.at(1).toDouble();
        const QStringList ids = entry.at(0).toString().split(' ');
        // The whole frame periods each id gets. "3 7" for 200 ms at 50 ms gives 200 / 2 / 50 = 2,
        // so both ids show images 1 and 3: four frames of 50 ms.
        const int k = int(std::trunc(duration / ids.size() / framePeriodMs));
        QStringList frames;
        for (const QString &id : ids) {
            for (int image : imagesFor(k, ids.size() > 1)) {
                frames.append(id + '_' + QString::number(image));
            }
        }
        const double share = duration / frames.size();
        for (const QString &frame : frames) {
            m_spans.append({at, frame});
            at += share;
        }
    }
    m_lengthMs = at;
}

QString ReferenceLipTimeline::frameAt(double ms, double *dueSinceMs) const
{
    if (m_spans.isEmpty()) {
        return {};
    }
    const double within = std::fmod(ms, m_lengthMs);
    qsizetype index = 0;
    while (index + 1 < m_spans.size() && m_spans.at(index + 1).startMs <= within) {
        ++index;
    }
    if (dueSinceMs) {
        *dueSinceMs = ms - (within - m_spans.at(index).startMs);
    }
    return m_spans.at(index).frameId;
}
