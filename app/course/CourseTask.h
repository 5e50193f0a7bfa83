#pragma once

#include "SceneNode.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QString>
#include <optional>

class LoadState;
class CourseImage;
class CourseTaskModel;
class QXHttpRequest;
Q_MOC_INCLUDE("LoadState.h")
Q_MOC_INCLUDE("CourseImage.h")
Q_MOC_INCLUDE("CourseTaskModel.h")

// One course (unit) of a level: its picture, its description and its four
// tasks with their study states. A task starts on the read-after screen
// (words, sentences) or the dialog screen (grammar, dialog) under a course
// scene id; leaving reports the course's state to the course home. Created
// for each opening and removed when left.
class CourseTask : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the course home")

    Q_PROPERTY(QString titleText READ titleText NOTIFY contentChanged)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY contentChanged)
    Q_PROPERTY(QString level READ level NOTIFY courseChanged)
    Q_PROPERTY(QString unitId READ unitId NOTIFY courseChanged)
    Q_PROPERTY(QString courseNumber READ courseNumber NOTIFY courseChanged)
    Q_PROPERTY(CourseImage *image READ image CONSTANT)
    Q_PROPERTY(CourseTaskModel *tasks READ tasks CONSTANT)
    Q_PROPERTY(LoadState *load READ load CONSTANT)

public:
    static inline const QString SceneName = QStringLiteral("CourseTask");
    static inline const QString ViewPath = QStringLiteral("qrc:/Koutou/course/CourseTaskView.qml");
    static constexpr const char *ContentPath = "/logic/course/getCourseContent";
    static constexpr const char *StudyStatePath = "/logic/course/submitStudyState";

    explicit CourseTask(QObject *parent = nullptr);
    ~CourseTask() override;

    QString titleText() const { return m_titleText; }
    bool hasContent() const { return m_hasContent; }
    QString level() const { return m_level; }
    QString unitId() const { return m_unitId; }
    QString courseNumber() const;
    CourseImage *image() const { return m_image; }
    CourseTaskModel *tasks() const { return m_tasks; }
    QJsonObject content() const { return m_content; }

    // Records the course and requests its content; false when the request
    // could not start.
    Q_INVOKABLE bool getCourseContent(const QString &level, const QString &unitId);
    // The content's load: a failure shows with "重试", which asks again.
    LoadState *load() const { return m_load; }
    // The start button of a task (row of the task model), on release.
    Q_INVOKABLE void startTask(int row);
    // Tells the server the state of a task.
    void submitStudyState(const QString &task, int state);
    // The back button, on release.
    Q_INVOKABLE void releaseBack();
    bool handleBack() override;

    // The scene id of a task's practice.
    static QString courseSceneId(const QString &level, const QString &unitId, const QString &task,
                                 const QString &userId);
    // The course's state from its task states: the mean of the integer
    // values, below 0.1 → 0, above 1.9 → 2, else 1; none without any value.
    static std::optional<int> cardState(const QJsonObject &states);
    // "Tom: Hello" → ("Tom", "Hello"): split at the first ASCII colon, both
    // sides trimmed; without one the role is empty.
    static QPair<QString, QString> splitRole(const QString &line);
    // The practice lines of a content list: word and sentence entries one by
    // one; dialog entries after the first (a header), split into role and line.
    static QJsonArray practiceLines(const QJsonArray &entries, bool dialog);

signals:
    void contentChanged();
    void courseChanged();
    void update_course_card(const QString &rankId, const QString &unitId, int cardState);

protected:
    void onShown() override;
    void onHidden() override;

private:
    bool requestContent();
    void refresh();
    void onContentCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void handleContentReply(int transferResult, int httpStatus, const QByteArray &body);
    void onStudyStateCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void showContent(const QJsonObject &content);

    CourseImage *m_image;
    CourseTaskModel *m_tasks;
    QXHttpRequest *m_contentRequest;
    LoadState *m_load;
    QXHttpRequest *m_stateRequest;
    QString m_level;
    QString m_unitId;
    QString m_titleText;
    QString m_imageUrl;
    QJsonObject m_content;
    bool m_hasContent = false;
    bool m_firstShowing = false;
    bool m_refreshAgain = false;
};
