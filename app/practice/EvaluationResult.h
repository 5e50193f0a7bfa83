#pragma once

#include "WordTips.h"

#include <QJsonValue>
#include <QString>
#include <optional>

// The server's scoring of one recording, read from "evalResult": "total",
// "pron", "flu" (numbers, held to 0 … 100), "text", "displayText" and the
// optional per-word "words" (empty when absent or not well formed).
struct EvaluationResult
{
    double total = 0;
    double pron = 0;
    double flu = 0;
    QString text;
    QString displayText;
    QList<EvaluatedWord> words;

    // A score read from a reply, held to 0 … 100; 0 for anything that is not
    // a finite number. Every score the app reads from a reply goes through it.
    static double scoreOf(const QJsonValue &value);

    // None when the record is not an object or a score is missing or not a number.
    static std::optional<EvaluationResult> fromJson(const QJsonValue &evalResult);
};
