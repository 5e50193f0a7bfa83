#pragma once

#include <QMetaType>
#include <QString>

// One sentence of a read-after scene.
struct QXReadContentItem
{
    Q_GADGET
    Q_PROPERTY(QString voiceId MEMBER voiceId)
    Q_PROPERTY(QString englishText MEMBER englishText)
    Q_PROPERTY(QString chineseText MEMBER chineseText)
    Q_PROPERTY(QString hintText MEMBER hintText)

public:
    // Fixed when the model is filled: scene id, "#", index, "#", Unix seconds.
    QString voiceId;
    // "en" of the practice line.
    QString englishText;
    // "cn" of the practice line, or empty; replaced by a machine translation.
    QString chineseText;
    // What the robot partner speaks as a hint: always the English text.
    QString hintText;
    // The line's index in the scene's own list (the index in its voice id),
    // which differs from its place in the model when lines before it were
    // left out.
    int lineIndex = 0;
};

Q_DECLARE_METATYPE(QXReadContentItem)
