#pragma once

#include "QXHttpRequest.h"
#include "SceneNode.h"

#include <QString>

class LoadState;
class ProgressModel;
class QXAIHuman;
class WeakSoundModel;

Q_MOC_INCLUDE("LoadState.h")
Q_MOC_INCLUDE("ProgressModel.h")
Q_MOC_INCLUDE("QXAIHuman.h")
Q_MOC_INCLUDE("WeakSoundModel.h")

// "我的发音": the sounds the learner gets wrong most often across their
// practices, worst first, each with a drill, and a chart of the daily scores
// of the last 30 days. Made for one opening from the personal screen or the
// home card; it loads when made and again each time it comes back into view
// (after a drill, say). A failed load says why and offers a retry; what was
// loaded stays.
class WeakSounds : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the personal screen")
    Q_PROPERTY(WeakSoundModel *sounds READ sounds CONSTANT)
    Q_PROPERTY(ProgressModel *progress READ progress CONSTANT)
    Q_PROPERTY(QXAIHuman *avatar READ avatar CONSTANT)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY stateChanged)

public:
    static inline const QString SceneName = QStringLiteral("WeakSounds");
    static inline const QString ViewPath = QStringLiteral("qrc:/Koutou/mine/WeakSoundsView.qml");
    static inline const QString WeakSoundsPath = QStringLiteral("/logic/user/getWeakSounds");
    static inline const QString ProgressPath = QStringLiteral("/logic/user/getProgress");
    // The speed of the teacher saying an example word (slow, as in the tips).
    static constexpr double ExampleSpeed = 0.6;

    explicit WeakSounds(QObject *parent = nullptr);
    ~WeakSounds() override;

    WeakSoundModel *sounds() const { return m_sounds; }
    ProgressModel *progress() const { return m_progress; }
    QXAIHuman *avatar() const { return m_avatar; }
    LoadState *load() const { return m_load; }
    bool isLoading() const { return m_weakRequest.isBusy() || m_progressRequest.isBusy(); }
    // Both lists arrived at least once.
    bool isLoaded() const { return m_weakLoaded && m_progressLoaded; }
    // Why the last load failed ("" when it did not).
    QString failureText() const;
    // Loaded, and nothing to show yet: the learner has no judged practice.
    bool isEmpty() const;

    // Asks the server for both lists (a request already out is left to finish).
    Q_INVOKABLE void reload();
    // The learner's input, on release.
    Q_INVOKABLE void releaseExample(int row);
    Q_INVOKABLE void releaseDrill(int row);
    Q_INVOKABLE void releaseBack();
    bool handleBack() override;

signals:
    void stateChanged();

protected:
    void onShown() override;
    void onHidden() override;

private:
    void onWeakSoundsCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void onProgressCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void finishOne();
    bool post(QXHttpRequest &request, const QString &path);

    WeakSoundModel *m_sounds;
    ProgressModel *m_progress;
    QXAIHuman *m_avatar;
    LoadState *m_load;
    QXHttpRequest m_weakRequest;
    QXHttpRequest m_progressRequest;
    bool m_weakLoaded = false;
    bool m_progressLoaded = false;
    bool m_shownOnce = false;
    // A failure of either list is kept until the next load.
    bool m_failed = false;
};
