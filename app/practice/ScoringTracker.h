#pragma once

#include "EvaluationResult.h"

#include <QJsonValue>
#include <QString>
#include <functional>
#include <optional>

class PracticeStage;

// The recording a practice screen has sent for scoring, and what an
// evaluation reply means for it. A failure names no voice id: it belongs to
// the recording being scored, if any. A result for a voice id the screen no
// longer asks about is late and dropped. Failures and malformed results end
// the wait and tell the learner to record again.
class ScoringTracker
{
public:
    explicit ScoringTracker(const PracticeStage *stage) : m_stage(stage) {}

    void begin(const QString &voiceId) { m_voiceId = voiceId; }
    void reset() { m_voiceId.clear(); }
    bool isScoring() const { return !m_voiceId.isEmpty(); }

    // The result to show, or none when the reply was a failure, malformed or
    // late. `isCurrent` tells whether the screen still waits for `voiceId`;
    // `endWait` hides the screen's scoring indicator.
    std::optional<EvaluationResult> accept(int retCode, const QJsonValue &evalResult,
                                           const QString &voiceId, bool isCurrent,
                                           const std::function<void()> &endWait);

private:
    const PracticeStage *m_stage;
    QString m_voiceId;
};
