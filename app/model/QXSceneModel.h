#pragma once

#include "QXReadContentItem.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <functional>

// The read-after screen's model of a scene: its id and one item per
// practice line, each with the voice id under which the learner records it.
class QXSceneModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString sceneId READ sceneId WRITE setSceneId NOTIFY sceneIdChanged)
    Q_PROPERTY(int count READ count NOTIFY contentItemsChanged)

public:
    using Clock = std::function<qint64()>; // Unix time in whole seconds

    explicit QXSceneModel(const QString &sceneId = QString(), QObject *parent = nullptr);

    QString sceneId() const { return m_sceneId; }
    void setSceneId(const QString &sceneId);

    const QList<QXReadContentItem> &contentItems() const { return m_contentItems; }
    int count() const { return static_cast<int>(m_contentItems.size()); }
    // The item at index, or nullptr when out of range.
    const QXReadContentItem *itemAt(int index) const;
    // Replaces the Chinese text of one item; false when the index is out of range.
    bool setChineseText(int index, const QString &text);
    // Gives every item a new voice id, stamped with the current time or, when
    // the clock has not moved on, one second after the previous stamp (a new
    // practice of the same lines must not share recordings with the last one).
    void renewVoiceIds();

    // Clears the items, then appends one per practice line, in order. A line
    // that is not an object with a text "en" is skipped and logged.
    void updateContentItems(const QJsonArray &lines);

    // sceneId, "#", index, "#", the current Unix time in whole seconds.
    QString getVoiceId(int index) const;
    // The middle part of a three-part voice id as a number; -1 for any other
    // form, and -1 when the middle part is not a whole number.
    static int getItemIndex(const QString &voiceId);

    // For tests: the source of the Unix time.
    void setClock(Clock clock) { m_clock = std::move(clock); }

signals:
    void sceneIdChanged();
    void contentItemsChanged();

private:
    QString m_sceneId;
    QList<QXReadContentItem> m_contentItems;
    Clock m_clock;
};
