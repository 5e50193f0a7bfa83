/*
 * Shows the report of a practice just finished, with its recordings already in memory. open()
 * packs scores and recordings into a two-part list, creates the screen, fills it and displays it;
 * updateContent unpacks that list again. Row presses are then served from the stored recordings
 * without any request. Both ways out leave first and then tell the practice by signal what to do
 * next.
 */
#include "ReportScene.h"

#include "AudioClip.h"
#include "EvaluationResult.h"
#include "QXAudioPlayer.h"
#include "QXLogging.h"
#include "RecordContentItems.h"
#include "RecordHead.h"
#include "WordTipPanel.h"
#include "appmain.h"

#include <QJsonArray>
#include <QPointer>

ReportScene::ReportScene(QObject *parent)
    : SceneNode(parent), m_head(new RecordHead(this)), m_items(new RecordContentItems(this)),
      m_player(new QXAudioPlayer(this))
{
    setName(SceneName);
    setTitle(QStringLiteral("练习报告"));
    setViewUrl(QUrl(ViewPath));
    connect(m_items, &RecordContentItems::user_item_play, this, &ReportScene::playRow);
    connect(m_items, &RecordContentItems::teacher_word_started, m_player, &QXAudioPlayer::stop);
}

ReportScene::~ReportScene() = default;

QVariantList ReportScene::practiceInfo(const QJsonObject &reportScores,
                                       const QHash<QString, QByteArray> &recordings)
{
    QVariantMap audio;
    // The recordings go into a QVariantMap because updateContent accepts exactly that type in
    // second place.
    for (auto it = recordings.constBegin(); it != recordings.constEnd(); ++it) {
        audio.insert(it.key(), it.value());
    }
    return {reportScores, audio};
}

ReportScene *ReportScene::open(appmain *mainWindow, const QJsonObject &reportScores,
                               const QHash<QString, QByteArray> &recordings,
                               const QString &backSceneName, const QString &scId)
{
    if (!mainWindow) {
        return nullptr;
    }
    // The window is the parent and so owns the report; the returned pointer is not the caller's to
    // delete.
    auto *report = new ReportScene(mainWindow);
    mainWindow->appendScreen(report);
    report->setBackNodeName(backSceneName);
    report->setScId(scId);
    // Filled before display(), so the screen does not first appear without its scores.
    report->updateContent(practiceInfo(reportScores, recordings));
    mainWindow->display(report->name());
    return report;
}

void ReportScene::updateContent(const QVariantList &practiceInfo)
{
    // The stored types are compared and not converted: a QVariantMap in place of the QJsonObject
    // is refused, and the screen keeps its earlier content.
    if (practiceInfo.size() != 2 || practiceInfo.at(0).typeId() != QMetaType::QJsonObject ||
        practiceInfo.at(1).typeId() != QMetaType::QVariantMap) {
        qCCritical(lcReport, "##practiceInfo in report updatecontent is invalid.");
        return;
    }
    const QJsonObject scores = practiceInfo.at(0).toJsonObject();
    m_head->updateScores(EvaluationResult::scoreOf(scores.value(QLatin1String("totalScore"))),
                         EvaluationResult::scoreOf(scores.value(QLatin1String("pronScore"))),
                         EvaluationResult::scoreOf(scores.value(QLatin1String("fluScore"))));
    // A missing sentInfo reads as an empty array, so the rows are cleared and the head still shows
    // its scores.
    m_items->updateContent(scores.value(QLatin1String("sentInfo")).toArray());
    // The old recordings are dropped first; otherwise voice ids of an earlier report would still
    // be found.
    m_recordings.clear();
    const QVariantMap audio = practiceInfo.at(1).toMap();
    for (auto it = audio.constBegin(); it != audio.constEnd(); ++it) {
        m_recordings.insert(it.key(), it.value().toByteArray());
    }
}

void ReportScene::playRow(const QString &voiceId)
{
    const auto found = m_recordings.constFind(voiceId);
    if (found == m_recordings.constEnd()) {
        qCCritical(lcReport, "##resourceId audio is missing");
        return;
    }
    // The running recording stops before the empty check, so pressing a row with empty audio
    // silences the previous one. An unknown voice id returns earlier and leaves it playing.
    if (m_player->isPlaying()) {
        m_player->stop();
    }
    if (found->isEmpty()) {
        qCCritical(lcReport, "##audio data is empty.");
        return;
    }
    m_player->play(AudioClip::pcm16(*found, 16000, false));
}

void ReportScene::setScId(const QString &scId)
{
    // An unchanged id sends no signal, which spares bindings a needless update.
    if (m_scId == scId) {
        return;
    }
    m_scId = scId;
    emit scIdChanged();
}

void ReportScene::releaseFinish()
{
    // The practice leaves too, once: a second press finds the report gone.
    QPointer<ReportScene> self(this);
    // leave() may destroy this object. The QPointer is then null, and emitting from a dead object
    // is avoided.
    if (leave() && self) {
        emit back_button_down();
    }
}

void ReportScene::releaseBack()
{
    QPointer<ReportScene> self(this);
    // Copied first, so the signal's argument does not refer to a member that a slot could change
    // or destroy along with the screen.
    const QString scId = m_scId;
    if (leave() && self) {
        emit repractice_button_down(scId);
    }
}

bool ReportScene::handleBack()
{
    // Going back from a report therefore means repeating the practice, not finishing it.
    releaseBack();
    return true;
}

void ReportScene::onHidden()
{
    // Stops the learner's recording; closing the panel also ends the teacher's voice, which has
    // its own player.
    m_player->stop();
    m_items->wordTip()->close();
}
