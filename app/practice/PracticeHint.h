#pragma once

#include <QString>
#include <QVariantMap>

// The learner line now expected: what the robot partner suggests the learner
// say, and the voice id the learner's recording of it is made under.
struct PracticeHint
{
    QString voiceId;
    QString cn;
    QString en;

    QVariantMap toContent() const
    {
        return {{QStringLiteral("voiceId"), voiceId},
                {QStringLiteral("cn"), cn},
                {QStringLiteral("en"), en}};
    }
};
