/*
 * Turns a list of attempts into the JSON of a practice report, with no state kept between calls.
 * build() makes the scores, withWords() adds the judged words to a copy of them, and
 * practiceRecord() wraps the result with its scene for sending. withWords() pairs entries and
 * attempts by position, so it must get the same list, in the same order, as build() did.
 */
#include "PracticeReport.h"

#include <QJsonArray>
#include <cmath>

int PracticeReport::roundUp(double value)
{
    // Scores carry at most a few decimals; anything within a millionth of a
    // whole number is that number, so sums and means of scores round as
    // their exact values would.
    const double nearest = std::round(value);
    if (std::abs(value - nearest) < 1e-6) {
        return static_cast<int>(nearest);
    }
    return static_cast<int>(std::ceil(value));
}

int PracticeReport::attemptScore(double fluency, double pronunciation)
{
    return roundUp((fluency + pronunciation) / 2.0);
}

QJsonObject PracticeReport::build(const QList<PracticeAttempt> &attempts)
{
    // Returning here also keeps the means below from dividing by zero.
    if (attempts.isEmpty()) {
        return {};
    }
    QJsonArray sentInfo;
    double scoreSum = 0;
    double fluencySum = 0;
    double pronunciationSum = 0;
    for (const PracticeAttempt &attempt : attempts) {
        const int score = attemptScore(attempt.fluency, attempt.pronunciation);
        // The total is the mean of scores already rounded up, so it can exceed the rounded mean of
        // the raw ones: attempts at 80.1 and 81.1 count as 81 and 82, which gives 81.5 and a total
        // of 82, where the raw mean of 80.6 would give 81.
        scoreSum += score;
        fluencySum += attempt.fluency;
        pronunciationSum += attempt.pronunciation;
        sentInfo.append(QJsonObject{
            {QStringLiteral("voiceId"), attempt.voiceId},
            {QStringLiteral("en"), attempt.displayText},
            {QStringLiteral("score"), score},
            {QStringLiteral("cn"), attempt.chineseText},
        });
    }
    const double n = static_cast<double>(attempts.size());
    return QJsonObject{
        {QStringLiteral("totalScore"), roundUp(scoreSum / n)},
        {QStringLiteral("fluScore"), roundUp(fluencySum / n)},
        {QStringLiteral("pronScore"), roundUp(pronunciationSum / n)},
        {QStringLiteral("sentInfo"), sentInfo},
    };
}

QJsonObject PracticeReport::withWords(const QJsonObject &reportScores,
                                      const QList<PracticeAttempt> &attempts)
{
    // Without this an empty record would come out holding a "sentInfo" key, and a caller's
    // isEmpty() test for "no attempts" would fail.
    if (reportScores.isEmpty()) {
        return {};
    }
    QJsonArray sentInfo = reportScores.value(QLatin1String("sentInfo")).toArray();
    for (qsizetype i = 0; i < sentInfo.size() && i < attempts.size(); ++i) {
        if (attempts.at(i).words.isEmpty()) {
            continue;
        }
        QJsonArray words;
        for (const EvaluatedWord &word : attempts.at(i).words) {
            QJsonObject entry{{QStringLiteral("word"), word.word},
                              {QStringLiteral("score"), word.score},
                              {QStringLiteral("issue"), word.issue},
                              {QStringLiteral("tip"), word.tip}};
            if (!word.sounds.isEmpty()) {
                entry.insert(QStringLiteral("sounds"), WordTips::soundsJson(word.sounds));
            }
            words.append(entry);
        }
        // toObject() gives a copy, so the changed entry has to be put back into the array, and the
        // array into the record.
        QJsonObject entry = sentInfo.at(i).toObject();
        entry.insert(QStringLiteral("words"), words);
        sentInfo.replace(i, entry);
    }
    QJsonObject shown = reportScores;
    shown.insert(QStringLiteral("sentInfo"), sentInfo);
    return shown;
}

QJsonObject PracticeReport::practiceRecord(const QString &sceneId, const QString &sceneType,
                                           const QJsonObject &reportScores)
{
    // Only a null scene type becomes JSON null; an empty one that is not null stays an empty
    // string.
    return QJsonObject{
        {QStringLiteral("scId"), sceneId},
        {QStringLiteral("scType"),
         sceneType.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(sceneType)},
        {QStringLiteral("reportInfo"), reportScores},
    };
}
