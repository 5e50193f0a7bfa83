/*
 * Keeps one question's state: setContent replaces the item and resets the choice, releaseOption
 * changes it, and getAnswerItem writes the grade into the stored item and returns it.
 */
#include "ChoiceItem.h"

#include <QJsonArray>

ChoiceItem::ChoiceItem(bool showsQuestion, const QString &prompt, QObject *parent)
    : QObject(parent), m_showsQuestion(showsQuestion), m_prompt(prompt)
{
}

ChoiceItem::~ChoiceItem() = default;

void ChoiceItem::setContent(const QJsonObject &item)
{
    m_item = item;
    m_choice = DefaultChoice;
    m_highlighted = -1;
    m_question = m_showsQuestion ? item.value(QLatin1String("question")).toString() : QString();
    m_options.clear();
    const QJsonArray options = item.value(QLatin1String("options")).toArray();
    for (qsizetype i = 0; i < options.size() && i < MaxOptions; ++i) {
        m_options.append(options.at(i).toString());
    }
    m_answer = item.value(QLatin1String("answer")).toString();
    emit contentChanged();
    emit choiceChanged();
    if (!m_prompt.isEmpty()) {
        emit qx_aihuman_speak(m_prompt);
    }
}

QJsonObject ChoiceItem::getAnswerItem()
{
    // An untouched item is still graded: with the answer "D" the default choice scores 100.
    m_item.insert(QStringLiteral("result"), m_choice == m_answer ? 100 : 0);
    return m_item;
}

void ChoiceItem::releaseOption(int index)
{
    if (index < 0 || index >= m_options.size()) {
        return;
    }
    // Index 0 gives "A" and index 2 gives "C"; this letter, not the option's text, is compared
    // with the answer.
    m_choice = QString(QLatin1Char(static_cast<char>('A' + index)));
    m_highlighted = index;
    emit choiceChanged();
}
