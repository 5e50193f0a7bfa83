/*
 * Keeps the word being explained and turns the two buttons into signals; playing the sound is left
 * to whoever receives them. Opening and closing also announce the mouth shape to hold, and an
 * empty one releases it.
 */
#include "WordTipPanel.h"

#include <QVariantMap>

WordTipPanel::WordTipPanel(QObject *parent) : QObject(parent) {}

void WordTipPanel::open(const EvaluatedWord &word, const QString &voiceId, bool recordingAvailable)
{
    if (!word.hasTip()) {
        return;
    }
    m_word = word;
    m_voiceId = voiceId;
    m_recordingAvailable = recordingAvailable;
    // The content changes before the panel opens, so the view never opens on the previous word.
    emit contentChanged();
    setMessage(QString());
    if (!m_open) {
        m_open = true;
        emit openChanged();
    }
    // Sent even if the panel was already open, since a new word may need another shape. It must
    // follow m_open, because visemeId() is empty while closed.
    emit viseme_changed(visemeId());
}

void WordTipPanel::close()
{
    if (!m_open) {
        return;
    }
    m_open = false;
    emit openChanged();
    emit viseme_changed(QString());
}

void WordTipPanel::setMessage(const QString &message)
{
    if (m_message != message) {
        m_message = message;
        emit messageChanged();
    }
}

void WordTipPanel::hearTeacher()
{
    if (m_open) {
        // A new try clears the message left by an earlier one.
        setMessage(QString());
        emit teacher_word_requested(m_word.word, SlowSpeed);
    }
}

void WordTipPanel::hearMine()
{
    if (m_open && m_recordingAvailable) {
        emit recording_requested(m_voiceId);
    }
}

QString WordTipPanel::visemeId() const
{
    return m_open ? WordTips::targetViseme(m_word.issue, m_word.word) : QString();
}

QVariantList WordTipPanel::sounds() const
{
    QVariantList out;
    for (const WordSound &sound : m_word.sounds) {
        // The grades of the sentence's colours: red below 45, yellow below 70.
        const int grade = sound.score >= 70 ? 2 : sound.score >= 45 ? 1 : 0;
        out.append(QVariantMap{{QStringLiteral("letters"), sound.letters},
                               {QStringLiteral("grade"), grade}});
    }
    return out;
}
