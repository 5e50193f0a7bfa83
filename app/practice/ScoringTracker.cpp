/*
 * Sorts an evaluation reply into failure, late, malformed or usable, and only the last yields a
 * result. On success endWait is not called, so ending the wait is then left to the caller.
 */
#include "ScoringTracker.h"

#include "PracticeStage.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"

#include <QJsonArray>
#include <QJsonDocument>

std::optional<EvaluationResult> ScoringTracker::accept(int retCode, const QJsonValue &evalResult,
                                                       const QString &voiceId, bool isCurrent,
                                                       const std::function<void()> &endWait)
{
    if (retCode != 0) {
        // A failure while nothing is being scored is ignored, without a banner.
        if (isScoring()) {
            reset();
            endWait();
            m_stage->showBanner(QStringLiteral("评分失败，请再录一次"));
        }
        return std::nullopt;
    }
    if (!isCurrent) {
        // A late result of a practice that is over, or of another line.
        qCInfo(lcPractice).noquote()
            << "evaluation result for another practice dropped:" << voiceId;
        // The tracked voice id stays, so a recording still being scored keeps waiting.
        return std::nullopt;
    }
    // Cleared before parsing, so a malformed result ends the scoring too.
    reset();
    auto result = EvaluationResult::fromJson(evalResult);
    if (!result) {
        qCCritical(lcPractice).noquote()
            << "##unexcepted evaluation result:"
            << QXReplyCheck::logText(
                   QJsonDocument(QJsonArray{evalResult}).toJson(QJsonDocument::Compact));
        endWait();
        m_stage->showBanner(QStringLiteral("评分结果异常，请再录一次"));
    }
    return result;
}
