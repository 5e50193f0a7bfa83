#pragma once

#include "AvatarPreviewOptions.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"

#include <QJsonArray>
#include <QObject>
#include <QQmlEngine>

#include <memory>

class ManualAudioClock;
class QQuickWindow;

// A developer screen: the teacher speaks a text (with the logic server's
// voice, or a made-up utterance through every viseme) with the robot beside
// her, who translates it and says it again in its own voice. With a manual
// clock it takes pictures at known times of the voice, so the mouth shapes
// can be checked against the viseme list.
class QXAvatarPreview : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the preview")
    Q_PROPERTY(QXAIHuman *teacher READ teacher CONSTANT)
    Q_PROPERTY(QXAIRobot *robot READ robot CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString translation READ translation NOTIFY translationChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY statusChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY captionChanged)
    // Where the teacher stands, in design units (the robot has its own position).
    Q_PROPERTY(QPointF teacherPosition READ teacherPosition CONSTANT)

public:
    explicit QXAvatarPreview(const AvatarPreviewOptions &options, QObject *parent = nullptr);
    ~QXAvatarPreview() override;

    // Shows the preview in a window and runs until it is closed, or until
    // the timed pictures are written; returns the exit code.
    static int run(const AvatarPreviewOptions &options);

    // The made-up utterance: every viseme in turn, then a few pairs.
    static QJsonArray demoVisemeList();
    // "viseme 2 (ɑ)": the entry of a viseme list due at a time, looping.
    static QString visemeDueAt(const QJsonArray &visemeList, qint64 ms);

    QXAIHuman *teacher() const { return m_teacher; }
    QXAIRobot *robot() const { return m_robot; }
    QString text() const { return m_text; }
    QString translation() const { return m_translation; }
    QString status() const { return m_status; }
    bool isBusy() const { return m_busy; }
    QString caption() const { return m_caption; }
    QPointF teacherPosition() const { return {240, 260}; }

    void start();
    Q_INVOKABLE void teacherPressed();

signals:
    void translationChanged();
    void statusChanged();
    void captionChanged();
    // Timed pictures written (true) or failed.
    void picturesDone(bool ok);

private:
    void setStatus(const QString &status, bool busy);
    void updateCaption();
    void takePictures(QQuickWindow *window);

    AvatarPreviewOptions m_options;
    QXAIHuman *m_teacher;
    QXAIRobot *m_robot;
    std::unique_ptr<ManualAudioClock> m_clock;
    QString m_text;
    QString m_translation;
    QString m_status;
    bool m_busy = false;
    QString m_caption;
    QJsonArray m_visemeList;
};
