#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

// The lip images of the teacher avatar, grouped by viseme id: image i of
// viseme v is the file "v_i.png" in the folder, numbered from 1.
class QXVisemeFrameSet
{
public:
    QXVisemeFrameSet() = default;
    // Counts as given (tests, or a folder already scanned).
    QXVisemeFrameSet(QString folder, QHash<QString, int> imageCounts);

    // Scans the folder (a resource path such as ":/Koutou/assets/viseme" or a
    // file path): a viseme has as many images as are numbered without a gap.
    static QXVisemeFrameSet fromFolder(const QString &folder);

    // Number of images of a viseme; 0 for an unknown one.
    int imageCount(const QString &visemeId) const { return m_imageCounts.value(visemeId); }
    int visemeCount() const { return int(m_imageCounts.size()); }
    QString folder() const { return m_folder; }
    // URL of an image for a view: qrc:/... for resources, file:... otherwise.
    QUrl imageUrl(const QString &frameId) const;

private:
    QString m_folder;
    QHash<QString, int> m_imageCounts;
};
