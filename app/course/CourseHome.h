#pragma once

#include "SceneNode.h"

#include <QString>

class CourseHomeHead;
class CourseItem;
class CourseItemModel;
class CourseTask;
class LoadState;
class QXHttpRequest;
Q_MOC_INCLUDE("CourseHomeHead.h")
Q_MOC_INCLUDE("LoadState.h")
Q_MOC_INCLUDE("CourseItemModel.h")

// The course tab: the course cards of the learner's level under a head that
// recommends the next course or invites to the level test. A card or the
// head's button opens the course's task screen; the head's test button opens
// the level test, the level button the practice settings. Kept once created.
class CourseHome : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the main window")

    Q_PROPERTY(CourseHomeHead *head READ head CONSTANT)
    Q_PROPERTY(CourseItemModel *cards READ cards CONSTANT)
    Q_PROPERTY(QString listLevel READ listLevel NOTIFY listLevelChanged)
    Q_PROPERTY(bool listPending READ isListPending NOTIFY listPendingChanged)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(QString settingsButtonText READ settingsButtonText NOTIFY settingsButtonTextChanged)

public:
    static constexpr const char *ListPath = "/logic/course/getCourseList";
    static inline const QString LevelSuffix = QStringLiteral("等级");

    explicit CourseHome(QObject *parent = nullptr);
    ~CourseHome() override;

    CourseHomeHead *head() const { return m_head; }
    CourseItemModel *cards() const { return m_cards; }
    // The level whose course list the cards show (set when a list arrives).
    QString listLevel() const { return m_listLevel; }
    // The end-of-list panel's spinner turns while a list request is pending.
    bool isListPending() const { return m_listPending; }
    // The course list's load: a failure shows with "重试" under the cards.
    LoadState *load() const { return m_load; }
    QString settingsButtonText() const { return m_settingsButtonText; }

    // Requests the course list of a level; false when it could not start.
    Q_INVOKABLE bool getCourseItems(const QString &level);

    // A course task reports the course's state when it is left: the first
    // card of that unit takes it, when the report is for the listed level.
    void updateCourseCard(const QString &rankId, const QString &unitId, int cardState);

    // Opens a course's task screen (a card or the head's button).
    CourseTask *openCourseTask(const QString &rankId, const QString &unitId);
    // The head's start-test button and the level (settings) button, on release.
    Q_INVOKABLE void releaseStartTest();
    Q_INVOKABLE void releaseSettings();

signals:
    void listLevelChanged();
    void listPendingChanged();
    void settingsButtonTextChanged();

protected:
    void onShown() override;
    void onHidden() override;

private:
    void refresh();
    void setListPending(bool pending);
    void onListCompleted(int transferResult, int httpStatus, const QByteArray &body);

    CourseHomeHead *m_head;
    CourseItemModel *m_cards;
    QXHttpRequest *m_listRequest;
    LoadState *m_load;
    QString m_listLevel;
    QString m_requestedLevel;
    bool m_listPending = false;
    QString m_settingsButtonText;
};
