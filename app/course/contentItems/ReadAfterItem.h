#pragma once

#include "AudioClip.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPair>
#include <QQmlEngine>
#include <QString>

class AudioPanel;
class QXAIProxy;
class QXAudioPlayer;
class RecordPanel;
Q_MOC_INCLUDE("AudioPanel.h")
Q_MOC_INCLUDE("RecordPanel.h")

// The read-aloud item (type 3): the learner reads a sentence aloud; the
// server's pronunciation score of the latest recording is the answer. The
// audio panel plays the sentence (through the teacher), records it and plays
// the recording back; the recording panel takes the learner's voice.
class ReadAfterItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the level test")

    Q_PROPERTY(QString sentence READ sentence NOTIFY contentChanged)
    // The sentence as shown: the English to read, then its Chinese (from
    // the first Chinese character on), each in its own style.
    Q_PROPERTY(QString englishPart READ englishPart NOTIFY contentChanged)
    Q_PROPERTY(QString chinesePart READ chinesePart NOTIFY contentChanged)
    Q_PROPERTY(QString referenceText READ referenceText NOTIFY contentChanged)
    Q_PROPERTY(QString voiceId READ voiceId NOTIFY contentChanged)
    Q_PROPERTY(double score READ score NOTIFY scoreChanged)
    Q_PROPERTY(bool scoring READ isScoring NOTIFY scoreChanged)
    Q_PROPERTY(bool recordPanelVisible READ isRecordPanelVisible NOTIFY recordPanelVisibleChanged)
    Q_PROPERTY(AudioPanel *audioPanel READ audioPanel CONSTANT)
    Q_PROPERTY(RecordPanel *recordPanel READ recordPanel CONSTANT)

public:
    // recordPanel: taken over; without one, the form this process can use.
    explicit ReadAfterItem(QObject *parent = nullptr, RecordPanel *recordPanel = nullptr);
    ~ReadAfterItem() override;

    QString sentence() const { return m_sentence; }
    QString englishPart() const { return splitSentence(m_sentence).first; }
    QString chinesePart() const { return splitSentence(m_sentence).second; }
    // The text before its first Chinese character (or full-width mark) and
    // the rest, each trimmed.
    static QPair<QString, QString> splitSentence(const QString &text);
    QString referenceText() const { return m_referenceText; }
    QString voiceId() const { return m_voiceId; }
    double score() const { return m_score; }
    bool isScoring() const { return m_scoring; }
    bool isRecordPanelVisible() const { return m_recordPanelVisible; }
    AudioPanel *audioPanel() const { return m_audioPanel; }
    RecordPanel *recordPanel() const { return m_recordPanel; }
    QXAIProxy *proxy() const { return m_proxy; }
    QXAudioPlayer *echoPlayer() const { return m_echoPlayer; }
    QJsonObject item() const { return m_item; }

    Q_INVOKABLE void setContent(const QJsonObject &item);
    Q_INVOKABLE QJsonObject getAnswerItem();
    // The teacher has started speaking: the play button stops waiting.
    Q_INVOKABLE void hideAudioPanelWaiting();
    // The item leaves the screen: the playback stops, a recording is dropped.
    void stop();

    // What is spoken and scored: the ASCII letters and digits of the text
    // and ". ? ! '" and the blank, in order; everything else is dropped.
    static QString filterText(const QString &text);

signals:
    void contentChanged();
    void scoreChanged();
    void recordPanelVisibleChanged();
    void qx_aihuman_speak(const QString &text);
    void qx_aihuman_stop_speak();
    // A Chinese message for the learner (no microphone, nothing recorded).
    void record_unavailable(const QString &message);

private:
    void setRecordPanelVisible(bool visible);
    void onRecordStart(const QString &voiceId);
    void onRecordCancel(const QString &voiceId);
    void onRecordStop(const QString &voiceId, const AudioClip &clip);
    void onEvaluation(int retCode, const QJsonValue &evalResult, const QString &voiceId);

    AudioPanel *m_audioPanel;
    RecordPanel *m_recordPanel;
    QXAudioPlayer *m_echoPlayer;
    QXAIProxy *m_proxy;
    QJsonObject m_item;
    QString m_sentence;
    QString m_referenceText;
    QString m_voiceId;
    double m_score = 0;
    bool m_scoring = false;
    bool m_recordPanelVisible = false;
    AudioClip m_lastRecording;
};
