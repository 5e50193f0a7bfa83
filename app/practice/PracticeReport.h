#pragma once

#include "PracticeAttempt.h"

#include <QJsonObject>
#include <QList>

// Turns the learner's scored attempts into a practice report: each attempt's
// score is the mean of fluency and pronunciation rounded up, the totals are
// the means of the attempts rounded up.
class PracticeReport
{
public:
    // Rounds up to a whole number, exactly: 85.5 → 86, and 60.000000000001
    // (a mean that floating point carried past a whole number) → 60.
    static int roundUp(double value);
    // (fluency + pronunciation) / 2, rounded up.
    static int attemptScore(double fluency, double pronunciation);

    // The report scores record: "totalScore", "fluScore", "pronScore" and
    // "sentInfo" (one entry per attempt, in the given order: "voiceId", "en",
    // "score", "cn"). An empty object when there is no attempt.
    static QJsonObject build(const QList<PracticeAttempt> &attempts);

    // The scores record as it is submitted and shown: each "sentInfo" entry
    // of build(attempts) with its attempt's "words" ("word", "score",
    // "issue", "tip") when it has them, so that the stored report shows the
    // same tips as the report screen.
    static QJsonObject withWords(const QJsonObject &reportScores,
                                 const QList<PracticeAttempt> &attempts);

    // The practice record that is submitted and stored: "scId", "scType"
    // (null when unknown) and "reportInfo".
    static QJsonObject practiceRecord(const QString &sceneId, const QString &sceneType,
                                      const QJsonObject &reportScores);
};
