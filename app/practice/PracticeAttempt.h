#pragma once

#include "WordTips.h"

#include <QList>
#include <QString>

// One scored attempt of the learner, as a practice report takes it.
struct PracticeAttempt
{
    QString voiceId;
    QString displayText; // the evaluation's "displayText", shown in the report row
    double fluency = 0;
    double pronunciation = 0;
    QString chineseText; // the sentence's Chinese text at scoring time ("" in dialogs)
    QList<EvaluatedWord> words = {}; // the evaluation's words, when it judged each word
};
