#pragma once

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

// What the three multiple-choice item views of the level test share: up to
// four options on buttons A to D, the learner's choice ("D" until they
// choose, for every item anew) and the grade: 100 when the choice is the
// item's "answer", else 0. Options are shown as sent, letter prefix and all.
class ChoiceItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the level test")

    Q_PROPERTY(QString question READ question NOTIFY contentChanged)
    Q_PROPERTY(bool showsQuestion READ showsQuestion CONSTANT)
    Q_PROPERTY(QStringList options READ options NOTIFY contentChanged)
    Q_PROPERTY(QString choice READ choice NOTIFY choiceChanged)
    // The button drawn highlighted (0 to 3), -1 while the learner has not chosen.
    Q_PROPERTY(int highlighted READ highlighted NOTIFY choiceChanged)

public:
    static inline const QString DefaultChoice = QStringLiteral("D");
    static inline const QString ChoosePrompt = QStringLiteral("Please choose the right answer");
    static constexpr int MaxOptions = 4;

    ~ChoiceItem() override;

    QString question() const { return m_question; }
    bool showsQuestion() const { return m_showsQuestion; }
    QStringList options() const { return m_options; }
    QString choice() const { return m_choice; }
    int highlighted() const { return m_highlighted; }
    QJsonObject item() const { return m_item; }

    // Shows a new item and resets the answer.
    Q_INVOKABLE void setContent(const QJsonObject &item);
    // The item with "result" set.
    Q_INVOKABLE QJsonObject getAnswerItem();
    // Button A to D (0 to 3), on release.
    Q_INVOKABLE void releaseOption(int index);

signals:
    void contentChanged();
    void choiceChanged();
    void qx_aihuman_speak(const QString &text);

protected:
    // prompt: spoken when an item is shown; empty = nothing.
    ChoiceItem(bool showsQuestion, const QString &prompt, QObject *parent);

private:
    bool m_showsQuestion;
    QString m_prompt;
    QJsonObject m_item;
    QString m_question;
    QStringList m_options;
    QString m_answer;
    QString m_choice = DefaultChoice;
    int m_highlighted = -1;
};
