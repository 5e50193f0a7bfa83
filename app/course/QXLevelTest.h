#pragma once

#include "EnglishLevelResult.h"
#include "PracticeLayout.h"
#include "SceneNode.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

class GramarItem;
class ListenItem;
class LoadState;
class QXAIHuman;
class QXHttpRequest;
class QXProgressBar;
class ReadAfterItem;
class RecordPanel;
class TransItem;
class appmain;
Q_MOC_INCLUDE("GramarItem.h")
Q_MOC_INCLUDE("ListenItem.h")
Q_MOC_INCLUDE("LoadState.h")
Q_MOC_INCLUDE("QXAIHuman.h")
Q_MOC_INCLUDE("QXProgressBar.h")
Q_MOC_INCLUDE("ReadAfterItem.h")
Q_MOC_INCLUDE("TransItem.h")

// The level test: the server hands out one item at a time, the screen shows
// it in the view of its kind (translation, grammar, read aloud, listening)
// with the teacher speaking prompts and sentences, sends each answer with
// its grade and at the end stores the level it names as the learner's and
// shows it on the result screen. Created for each opening.
class QXLevelTest : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created for each test")

    Q_PROPERTY(QXAIHuman *avatar READ avatar CONSTANT)
    Q_PROPERTY(QXProgressBar *progressBar READ progressBar CONSTANT)
    Q_PROPERTY(TransItem *transItem READ transItem CONSTANT)
    Q_PROPERTY(GramarItem *gramarItem READ gramarItem CONSTANT)
    Q_PROPERTY(ReadAfterItem *readAfterItem READ readAfterItem CONSTANT)
    Q_PROPERTY(ListenItem *listenItem READ listenItem CONSTANT)
    // 1 translation, 2 grammar, 3 read aloud, 4 listening; 0 before the first item.
    Q_PROPERTY(int currentType READ currentType NOTIFY currentItemChanged)
    Q_PROPERTY(bool nextPending READ isNextPending NOTIFY nextPendingChanged)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(PracticeLayout layout READ layout NOTIFY layoutChanged)

public:
    static inline const QString SceneName = QStringLiteral("QXLevelTest");
    static inline const QString ViewPath = QStringLiteral("qrc:/Koutou/course/QXLevelTestView.qml");
    static constexpr const char *FirstPath = "/logic/course/getFirstTestItem";
    static constexpr const char *NextPath = "/logic/course/getNextTestItem";
    static constexpr const char *StorePath = "/logic/user/submitSettingInfo";

    // recordPanel: for the read-aloud view; without one, the form this
    // process can use.
    explicit QXLevelTest(QObject *parent = nullptr, RecordPanel *recordPanel = nullptr);
    ~QXLevelTest() override;

    // Opens a new test on the main window: back target (empty = "CourseHome"),
    // first item requested, screen shown.
    static QXLevelTest *open(appmain *mainWindow, const QString &backNodeName);

    QXAIHuman *avatar() const { return m_avatar; }
    QXProgressBar *progressBar() const { return m_progressBar; }
    TransItem *transItem() const { return m_transItem; }
    GramarItem *gramarItem() const { return m_gramarItem; }
    ReadAfterItem *readAfterItem() const { return m_readAfterItem; }
    ListenItem *listenItem() const { return m_listenItem; }
    int currentType() const { return m_currentType; }
    bool isNextPending() const;
    LoadState *load() const { return m_load; }
    PracticeLayout layout() const { return m_layout; }
    QString testId() const { return m_testId; }
    int total() const { return m_total; }
    int currentIndex() const { return m_currentIndex; }
    QString resultLevel() const { return m_resultLevel; }
    EnglishLevelResult *resultScreen() const { return m_result; }

    // Starts the test; false when the request could not start.
    Q_INVOKABLE bool getFirstTestItem();
    // The next button, on release: sends the current item's answer.
    Q_INVOKABLE void releaseNext();
    // The back button, on release: the test is abandoned.
    Q_INVOKABLE void releaseBack();
    bool handleBack() override;

signals:
    void currentItemChanged();
    void nextPendingChanged();
    void layoutChanged();

protected:
    void onHidden() override;

private:
    void showItem(QJsonObject item);
    QJsonObject answerRecord();
    void finish(const QString &level);
    void onFirstCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void onNextCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void onStoreCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void storeHandled();
    // The result screen says whether the level was stored.
    void tellResult(bool stored);
    void updateLayout();

    QXAIHuman *m_avatar;
    QXProgressBar *m_progressBar;
    TransItem *m_transItem;
    GramarItem *m_gramarItem;
    ReadAfterItem *m_readAfterItem;
    ListenItem *m_listenItem;
    QXHttpRequest *m_firstRequest;
    QXHttpRequest *m_nextRequest;
    QXHttpRequest *m_storeRequest;
    // The load of the first item or of the next one; "重试" asks again.
    LoadState *m_load;
    QString m_testId;
    int m_total = 0;
    int m_currentIndex = 0;
    int m_currentType = 0;
    bool m_hasItem = false;
    // An item of a kind without a view, sent back as it came.
    QJsonObject m_currentItem;
    QString m_resultLevel;
    QPointer<EnglishLevelResult> m_result;
    PracticeLayout m_layout;
};
