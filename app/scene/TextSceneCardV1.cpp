/*
 * Fixes the buttons at construction; reads details only after the base accepts the summary.
 */
#include "TextSceneCardV1.h"

TextSceneCardV1::TextSceneCardV1(QObject *parent) : TextSceneCard(parent)
{
    setButtons(true, false);
}

bool TextSceneCardV1::readSummary(const QJsonObject &summary)
{
    return TextSceneCard::readSummary(summary) && readDetails(summary, true);
}
