#pragma once

#include "ChoiceItem.h"

// The grammar item (type 2): a sentence with a gap and its options; the teacher asks to choose.
class GramarItem : public ChoiceItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the level test")

public:
    explicit GramarItem(QObject *parent = nullptr) : ChoiceItem(true, ChoosePrompt, parent) {}
};
