/*
 * Keeps the sentences of one scene and gives each a voice id that carries the scene id, the line's
 * index and a time. updateContentItems fills the list and gives the first ids, renewVoiceIds
 * replaces them with later ones, and getItemIndex reads the index back out of an id. That index
 * counts in the scene's own list, so it can differ from the position that itemAt and
 * setChineseText take.
 */
#include "QXSceneModel.h"

#include "QXLogging.h"

#include <QDateTime>
#include <QJsonObject>

QXSceneModel::QXSceneModel(const QString &sceneId, QObject *parent)
    : QObject(parent), m_sceneId(sceneId),
      m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
}

// Items already in the list keep voice ids with the old scene id until they are renewed or
// refilled.
void QXSceneModel::setSceneId(const QString &sceneId)
{
    if (m_sceneId == sceneId) {
        return;
    }
    m_sceneId = sceneId;
    emit sceneIdChanged();
}

const QXReadContentItem *QXSceneModel::itemAt(int index) const
{
    if (index < 0 || index >= m_contentItems.size()) {
        return nullptr;
    }
    return &m_contentItems.at(index);
}

// Changes the item in place without raising contentItemsChanged.
bool QXSceneModel::setChineseText(int index, const QString &text)
{
    if (index < 0 || index >= m_contentItems.size()) {
        return false;
    }
    m_contentItems[index].chineseText = text;
    return true;
}

void QXSceneModel::renewVoiceIds()
{
    // Later than every id given so far, even within the same second.
    qint64 stamp = m_clock();
    for (const QXReadContentItem &item : std::as_const(m_contentItems)) {
        const QStringList parts = item.voiceId.split(QLatin1Char('#'));
        if (parts.size() == 3) {
            // With ids stamped 1000 and the clock still at 1000, the new stamp is 1001; with the
            // clock at 1005 it stays 1005.
            stamp = qMax(stamp, parts.at(2).toLongLong() + 1);
        }
    }
    for (QXReadContentItem &item : m_contentItems) {
        item.voiceId = m_sceneId + QLatin1Char('#') + QString::number(item.lineIndex) +
                       QLatin1Char('#') + QString::number(stamp);
    }
    emit contentItemsChanged();
}

void QXSceneModel::updateContentItems(const QJsonArray &lines)
{
    m_contentItems.clear();
    for (qsizetype lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const QJsonValue value = lines.at(lineIndex);
        const QJsonObject line = value.toObject();
        const QJsonValue en = line.value(QLatin1String("en"));
        if (!value.isObject() || !en.isString()) {
            qCWarning(lcPractice).noquote()
                << "##invalid practice line skipped:" << value.toVariant().toString();
            continue;
        }
        QXReadContentItem item;
        item.englishText = en.toString();
        // The voice id names the line by its place in the scene's own list.
        item.lineIndex = static_cast<int>(lineIndex);
        item.voiceId = getVoiceId(item.lineIndex);
        const QJsonValue cn = line.value(QLatin1String("cn"));
        if (cn.isString()) {
            item.chineseText = cn.toString();
        }
        item.hintText = item.englishText;
        m_contentItems.append(item);
    }
    emit contentItemsChanged();
}

QString QXSceneModel::getVoiceId(int index) const
{
    return m_sceneId + QLatin1Char('#') + QString::number(index) + QLatin1Char('#') +
           QString::number(m_clock());
}

// "S1#2#1000" gives 2. An id without exactly three parts, or with a middle part that is no number,
// gives -1. Neither the scene id nor the range of the index is checked against the list.
int QXSceneModel::getItemIndex(const QString &voiceId)
{
    const QStringList parts = voiceId.split(QLatin1Char('#'));
    if (parts.size() != 3) {
        return -1;
    }
    bool isNumber = false;
    const int index = parts.at(1).toInt(&isNumber);
    return isNumber ? index : -1;
}
