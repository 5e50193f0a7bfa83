/*
 * Counts the images of each viseme in a folder and builds their URLs from frame ids.
 */
#include "QXVisemeFrameSet.h"

#include "ResourceUrl.h"

#include <QDir>
#include <QSet>

QXVisemeFrameSet::QXVisemeFrameSet(QString folder, QHash<QString, int> imageCounts)
    : m_folder(std::move(folder)), m_imageCounts(std::move(imageCounts))
{
}

QXVisemeFrameSet QXVisemeFrameSet::fromFolder(const QString &folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*_*.png")}, QDir::Files);
    QSet<QString> present(files.cbegin(), files.cend());
    QHash<QString, int> counts;
    for (const QString &file : files) {
        const QString visemeId = file.section(QLatin1Char('_'), 0, 0);
        // The files of one viseme share its count, so the first one met settles it.
        if (counts.contains(visemeId)) {
            continue;
        }
        // With 3_1, 3_2 and 3_4 present the count is 2; without a 3_1 it is 0, as for an unknown
        // viseme.
        int count = 0;
        while (present.contains(QStringLiteral("%1_%2.png").arg(visemeId).arg(count + 1))) {
            ++count;
        }
        counts.insert(visemeId, count);
    }
    return QXVisemeFrameSet(folder, counts);
}

QUrl QXVisemeFrameSet::imageUrl(const QString &frameId) const
{
    return resourceUrl(m_folder + QLatin1Char('/') + frameId + QStringLiteral(".png"));
}
