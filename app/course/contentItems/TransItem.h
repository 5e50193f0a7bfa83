#pragma once

#include "ChoiceItem.h"

// The translation item (type 1): a question and its options; the teacher asks to choose.
class TransItem : public ChoiceItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the level test")

public:
    explicit TransItem(QObject *parent = nullptr) : ChoiceItem(true, ChoosePrompt, parent) {}
};
