/*
 * Keeps the rows of a practice report as a list model and ties them to one shared word tip panel
 * and one teacher voice. A tapped word opens the panel, whose request for the teacher goes out as
 * speech synthesis and is played when the clip arrives. The learner's recordings are not played
 * here: user_item_play passes their id on, after the teacher has been stopped so that the two
 * voices do not overlap.
 */
#include "RecordContentItems.h"

#include "AudioClip.h"
#include "QXAIHuman.h"
#include "QXAIProxy.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"
#include "ReportItem.h"
#include "WordTipPanel.h"

#include <QJsonObject>

RecordContentItems::RecordContentItems(QObject *parent)
    : QAbstractListModel(parent), m_wordTip(new WordTipPanel(this)), m_proxy(new QXAIProxy(this)),
      m_teacherPlayer(new QXAudioPlayer(this))
{
    connect(m_wordTip, &WordTipPanel::recording_requested, this, [this](const QString &id) {
        stopTeacher();
        emit user_item_play(id);
    });
    connect(m_wordTip, &WordTipPanel::teacher_word_requested, this,
            [this](const QString &word, double speed) {
                const QXClientConf *conf = QXClientConf::instance();
                // Without a configuration the speaker falls back to "1". The voice id is made from
                // the word alone, so the same word at two speeds has the same id.
                m_proxy->doTTS(conf ? conf->QXAIHuamenSpeakerId() : QStringLiteral("1"), word,
                               QXAIHuman::voiceIdOf(word), speed);
            });
    connect(m_proxy, &QXAIProxy::tts_result_generated, this,
            [this](int retCode, const AudioClip &clip, const QJsonValue &, const QString &) {
                if (retCode != 0) {
                    m_wordTip->setMessage(WordTipPanel::SpeechFailedText);
                    return;
                }
                // The reply can arrive after the panel was closed. Playing it then would start a
                // voice that the closing, already past, can no longer stop.
                if (!m_wordTip->isOpen()) {
                    return;
                }
                emit teacher_word_started();
                m_teacherPlayer->stop();
                m_teacherPlayer->play(clip);
            });
    connect(m_wordTip, &WordTipPanel::openChanged, this, [this] {
        if (!m_wordTip->isOpen()) {
            stopTeacher();
        }
    });
}

void RecordContentItems::stopTeacher()
{
    m_teacherPlayer->stop();
}

int RecordContentItems::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant RecordContentItems::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != ItemRole) {
        return {};
    }
    return QVariant::fromValue<QObject *>(m_items.at(index.row()));
}

QHash<int, QByteArray> RecordContentItems::roleNames() const
{
    return {{ItemRole, "item"}};
}

ReportItem *RecordContentItems::itemAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

void RecordContentItems::updateContent(const QJsonArray &sentInfoList)
{
    beginResetModel();
    // The panel may still show a word of a row that is about to be deleted, so it is closed first.
    m_wordTip->close();
    // Deleting leaves dangling pointers in the list, so it is cleared straight after, inside the
    // reset.
    qDeleteAll(m_items);
    m_items.clear();
    // Skipped entries leave no gap: with three entries of which the second is a string, the third
    // becomes row 1.
    for (const QJsonValue &entry : sentInfoList) {
        if (!entry.isObject()) {
            continue; // a stored report with a broken entry still shows the others
        }
        auto *item = new ReportItem(this);
        item->updateContent(entry.toObject());
        connect(item, &ReportItem::report_item_play, this,
                [this](const QString &resourceId, const QString &) {
                    stopTeacher();
                    emit user_item_play(resourceId);
                });
        connect(item, &ReportItem::word_tapped, this,
                [this](const EvaluatedWord &word, const QString &voiceId) {
                    m_wordTip->open(word, voiceId, !voiceId.isEmpty());
                });
        m_items.append(item);
    }
    endResetModel();
    emit countChanged();
}
