/*
 * Keeps the rows of a report as a list model and joins them to one shared word tip panel. A tapped
 * word travels from its row to the panel; the panel then asks either for the learner's recording,
 * which is passed on as user_item_play for the owning screen to play, or for the teacher's voice,
 * which is synthesised and played here. Both sides are kept from sounding together: the teacher
 * stops before a recording is requested, and teacher_word_started goes out before the teacher
 * speaks.
 */
#include "RecordContentItems.h"

#include "AudioClip.h"
#include "QXAIHuman.h"
#include "QXAIProxy.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"
#include "QXLogging.h"
#include "ReportItem.h"
#include "WordTipPanel.h"

#include <QJsonObject>
#include <algorithm>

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
                // Without a client configuration the speaker falls back to "1", so the request is
                // still made.
                const QXClientConf *conf = QXClientConf::instance();
                m_proxy->doTTS(conf ? conf->QXAIHuamenSpeakerId() : QStringLiteral("1"), word,
                               QXAIHuman::voiceIdOf(word), speed);
            });
    connect(m_proxy, &QXAIProxy::tts_result_generated, this,
            [this](int retCode, const AudioClip &clip, const QJsonValue &, const QString &) {
                // A failure is reported before the open check, so the message is set even on a
                // closed panel.
                if (retCode != 0) {
                    m_wordTip->setMessage(WordTipPanel::SpeechFailedText);
                    return;
                }
                // Speech arrives some time after the request; if the learner has closed the panel
                // meanwhile, the clip is dropped.
                if (!m_wordTip->isOpen()) {
                    return;
                }
                // Emitted before play() so that a directly connected screen has silenced its own
                // player by the time the word starts.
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
    // The list is flat: an index with a parent, one out of range or a role other than ItemRole
    // gives an empty QVariant.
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
    // The panel may show a word of a row that is about to go, so it closes before the rows are
    // deleted. Pointers from itemAt() end here as well.
    m_wordTip->close();
    qDeleteAll(m_items);
    m_items.clear();
    qsizetype skipped = 0;
    // Broken entries count towards the limit: the cut is made on the incoming entries, not on the
    // rows that result, so skipped ones are not replaced by later ones.
    const qsizetype taken = std::min<qsizetype>(sentInfoList.size(), MaxRows);
    for (qsizetype i = 0; i < taken; ++i) {
        const QJsonValue entry = sentInfoList.at(i);
        auto *item = new ReportItem(this);
        // A stored report with a broken entry still shows the others.
        if (!entry.isObject() || !item->updateContent(entry.toObject())) {
            delete item;
            ++skipped;
            continue;
        }
        connect(item, &ReportItem::report_item_play, this,
                [this](const QString &resourceId, const QString &) {
                    stopTeacher();
                    emit user_item_play(resourceId);
                });
        connect(item, &ReportItem::word_tapped, this,
                [this](const EvaluatedWord &word, const QString &voiceId) {
                    // The last argument tells the panel whether there is a recording to play,
                    // which an empty voice id rules out.
                    m_wordTip->open(word, voiceId, !voiceId.isEmpty());
                });
        m_items.append(item);
    }
    endResetModel();
    emit countChanged();
    if (skipped > 0) {
        qCWarning(lcReport).noquote()
            << QStringLiteral("##%1 of %2 report entries are no sentence with a score; left out")
                   .arg(skipped)
                   .arg(taken);
    }
    if (sentInfoList.size() > MaxRows) {
        qCWarning(lcReport).noquote()
            << QStringLiteral("##report of %1 entries cut to its first %2")
                   .arg(sentInfoList.size())
                   .arg(MaxRows);
    }
}
