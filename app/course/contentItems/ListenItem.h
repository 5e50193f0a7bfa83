#pragma once

#include "ChoiceItem.h"

// The listening item (type 4): only the options are shown and nothing is
// said when the item appears; the play button has the teacher say the
// item's "text", which the learner then matches to an option.
class ListenItem : public ChoiceItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the level test")

public:
    explicit ListenItem(QObject *parent = nullptr) : ChoiceItem(false, QString(), parent) {}

    // The play button, on release.
    Q_INVOKABLE void releasePlay();
};
