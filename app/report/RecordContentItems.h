#pragma once

#include "ReplyText.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QList>
#include <QQmlEngine>

class QXAIProxy;
class QXAudioPlayer;
class ReportItem;
class WordTipPanel;
Q_MOC_INCLUDE("WordTipPanel.h")

// The rows of a practice report, one per sentence entry, in order.
class RecordContentItems : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a report screen")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(WordTipPanel *wordTip READ wordTip CONSTANT)

public:
    enum Roles
    {
        ItemRole = Qt::UserRole + 1
    };

    explicit RecordContentItems(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // More rows than a learner can use are not made: a report is cut here.
    static constexpr int MaxRows = int(ReplyText::MaxListEntries);

    // Clears the rows, then one row per entry of "sentInfo" (at most
    // MaxRows); an entry that is not a sentence with a numeric score is left
    // out, and one log line counts what was left out or cut.
    Q_INVOKABLE void updateContent(const QJsonArray &sentInfoList);
    ReportItem *itemAt(int row) const;
    // The tip of a word of a row: the teacher's voice says the word slowly
    // on its own player, the learner's recording plays through user_item_play.
    WordTipPanel *wordTip() const { return m_wordTip; }
    QXAudioPlayer *teacherPlayer() const { return m_teacherPlayer; }
    // The teacher's voice falls silent.
    void stopTeacher();

signals:
    void countChanged();
    // A row's play button, with the row's voice id.
    void user_item_play(const QString &resourceId);
    // The teacher's voice starts a word: other sound of the screen stops.
    void teacher_word_started();

private:
    QList<ReportItem *> m_items;
    WordTipPanel *m_wordTip;
    QXAIProxy *m_proxy;
    QXAudioPlayer *m_teacherPlayer;
};
