#pragma once

#include "WordTips.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The small panel of a word the learner did not say well: the word, the tip
// in Chinese, and two buttons — the teacher says the word slowly, or the
// learner's own recording plays. While it is open the teacher's mouth holds
// the shape of the sound the tip is about (`visemeId`).
class WordTipPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by its practice screen")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString word READ word NOTIFY contentChanged)
    Q_PROPERTY(QString tip READ tip NOTIFY contentChanged)
    // The word cut at its sounds, each {"letters", "grade"} with grade 0
    // (said wrongly), 1 (fair) or 2 (well), in order; [] when the server
    // gave no sounds and the word shows whole.
    Q_PROPERTY(QVariantList sounds READ sounds NOTIFY contentChanged)
    Q_PROPERTY(bool recordingAvailable READ recordingAvailable NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    // The speed asked of the teacher's voice for a word said slowly (the
    // learner's speed setting scales it further).
    static constexpr double SlowSpeed = 0.6;
    static inline const QString SpeechFailedText =
        QStringLiteral("老师的示范发音暂时无法播放，请稍后再试");

    explicit WordTipPanel(QObject *parent = nullptr);

    // Opens the panel on a word with a tip, heard in the recording under
    // voiceId ("" for none); a word without a tip leaves the panel as it is.
    void open(const EvaluatedWord &word, const QString &voiceId, bool recordingAvailable);
    Q_INVOKABLE void close();
    Q_INVOKABLE void hearTeacher();
    Q_INVOKABLE void hearMine();

    bool isOpen() const { return m_open; }
    QString word() const { return m_word.word; }
    QString tip() const { return m_word.tip; }
    QVariantList sounds() const;
    QString issue() const { return m_word.issue; }
    QString voiceId() const { return m_voiceId; }
    bool recordingAvailable() const { return m_recordingAvailable; }
    // The viseme the teacher's mouth holds while open; "" when closed.
    QString visemeId() const;
    // A line under the buttons (the teacher's voice failed); "" for none.
    QString message() const { return m_message; }
    void setMessage(const QString &message);

signals:
    void openChanged();
    void contentChanged();
    void messageChanged();
    // The viseme to hold changed ("" to let the mouth rest).
    void viseme_changed(const QString &visemeId);
    void teacher_word_requested(const QString &word, double speed);
    void recording_requested(const QString &voiceId);

private:
    bool m_open = false;
    EvaluatedWord m_word;
    QString m_voiceId;
    bool m_recordingAvailable = false;
    QString m_message;
};
