#pragma once

#include "ConversationItem.h"

#include <QVariantMap>

// A teacher or robot bubble: an English line, its Chinese text behind a
// translate button, a play button with a waiting state.
class LineItem : public ConversationItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bubbles are created by their practice screen")
    Q_PROPERTY(QString englishText READ englishText NOTIFY contentChanged)
    Q_PROPERTY(QString chineseText READ chineseText NOTIFY contentChanged)
    Q_PROPERTY(bool translationShown READ translationShown NOTIFY translationShownChanged)
    Q_PROPERTY(bool waiting READ isWaiting NOTIFY waitingChanged)

public:
    using ConversationItem::ConversationItem;

    // "voiceId", "en" and "cn" of a content record.
    Q_INVOKABLE void updateContent(const QVariantMap &content);
    Q_INVOKABLE void updateCnText(const QString &text) override;
    // Hides the play button behind a running "waiting" indicator, and back.
    Q_INVOKABLE void displayWait();
    Q_INVOKABLE void hideWait();

    // The learner pressed play: the waiting indicator shows, then the play event.
    Q_INVOKABLE void pressPlay();
    // The learner pressed translate: the request event on every press, then
    // the translation is shown or hidden.
    Q_INVOKABLE void pressTranslate();

    QString englishText() const { return m_englishText; }
    QString chineseText() const { return m_chineseText; }
    bool translationShown() const { return m_translationShown; }
    bool isWaiting() const { return m_waiting; }

signals:
    void contentChanged();
    void translationShownChanged();
    void waitingChanged();
    void translate_button_clicked(const QString &strText, const QString &voiceId);

protected:
    virtual void raisePlay(const QString &enText) = 0;

private:
    void setWaiting(bool waiting);

    QString m_englishText;
    QString m_chineseText;
    bool m_translationShown = false;
    bool m_waiting = false;
};
