/*
 * Lets a developer record one fixed sentence and see its score. The action panel delivers a
 * recording to onRecordStop(), which sends it for scoring; the answer comes back in onEvalResult()
 * and fills the score, the stars and the status line. Each recording goes out under its own voice
 * id, prepared before the recording begins.
 */
#include "RecordLab.h"

#include "ActionPanel.h"
#include "AudioPanel.h"
#include "QXAIProxy.h"
#include "QXLogging.h"
#include "QXProgressBar.h"
#include "RankPanel.h"
#include "RecordPanel.h"
#include "appmain.h"

#include <QDateTime>
#include <QJsonObject>

RecordLab::RecordLab(QObject *parent, ActionPanel *actionPanel)
    : SceneNode(parent), m_actionPanel(actionPanel ? actionPanel : new ActionPanel),
      m_rankPanel(new RankPanel(this)), m_proxy(new QXAIProxy(this))
{
    setName(Name);
    setTitle(QStringLiteral("录音试验"));
    setViewUrl(QUrl(ViewPath));
    // A panel passed in by the caller is taken over too, so it is deleted together with this
    // screen.
    m_actionPanel->setParent(this);
    m_actionPanel->progressBar()->updateBar(1, 1);
    // The panel needs an id before the first recording can stop and report one.
    nextVoiceId();

    // No teacher here: the play button only shows that it was heard.
    connect(m_actionPanel->audioPanel(), &AudioPanel::qxaudio_panel_play,
            m_actionPanel->audioPanel(), &AudioPanel::hidePlayWait);
    connect(m_actionPanel, &ActionPanelBase::actionpanel_record_stop, this,
            &RecordLab::onRecordStop);
    connect(m_actionPanel, &ActionPanelBase::record_unavailable, this,
            [this](const QString &message) {
                setStatus(message);
                if (appmain *window = mainWindow()) {
                    window->displayWarning(message);
                }
            });
    connect(m_proxy, &QXAIProxy::eval_result_generated, this, &RecordLab::onEvalResult);
    setStatus(QStringLiteral("点击录音，读出上面的句子"));
}

RecordLab::~RecordLab() = default;

void RecordLab::nextVoiceId()
{
    // Gives ids such as RecordLab#0#seconds; the counter keeps two attempts within the same second
    // apart.
    m_actionPanel->updateVoiceId(QStringLiteral("%1#%2#%3")
                                     .arg(Name)
                                     .arg(m_attempt++)
                                     .arg(QDateTime::currentSecsSinceEpoch()));
}

void RecordLab::setStatus(const QString &status)
{
    if (m_status == status) {
        return;
    }
    m_status = status;
    emit statusChanged();
}

void RecordLab::onRecordStop(const QString &voiceId, const QByteArray &recording)
{
    m_actionPanel->audioPanel()->displayRecordWait();
    setStatus(QStringLiteral("正在评分…"));
    const int started = m_proxy->doEval(recording, DefaultSentence, voiceId);
    // When scoring has not started, the wait display is taken down here instead of being left for
    // a reply.
    if (started != 0) {
        qCCritical(lcRecord) << "##failed to start scoring:" << started;
        m_actionPanel->audioPanel()->hideRecordWait();
        setStatus(QStringLiteral("服务器繁忙"));
    }
    // The next id is set after doEval() has been given the current one, and also after a failed
    // start.
    nextVoiceId();
}

void RecordLab::onEvalResult(int retCode, const QJsonValue &evalResult, const QString &voiceId)
{
    Q_UNUSED(voiceId)
    m_actionPanel->audioPanel()->hideRecordWait();
    // A success code without a result object is treated as a failure, so stars and score keep
    // their last values.
    if (retCode != 0 || !evalResult.isObject()) {
        setStatus(QStringLiteral("评分失败，请检查服务器"));
        return;
    }
    const QJsonObject result = evalResult.toObject();
    // A score missing from the result reads as 0.
    const double total = result.value(QStringLiteral("total")).toDouble();
    m_actionPanel->displayScore(total);
    m_rankPanel->updateRank(RankPanel::starsForScore(total));
    setStatus(QStringLiteral("总分 %1  发音 %2  流利 %3")
                  .arg(total, 0, 'f', 1)
                  .arg(result.value(QStringLiteral("pron")).toDouble(), 0, 'f', 1)
                  .arg(result.value(QStringLiteral("flu")).toDouble(), 0, 'f', 1));
}

void RecordLab::onHidden()
{
    // Leaving the screen drops a recording in progress.
    m_actionPanel->cancelRecord();
    m_actionPanel->leaveScreen();
}
