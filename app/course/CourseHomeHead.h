#pragma once

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QString>

class CourseImage;
class LoadState;
class QXHttpRequest;
Q_MOC_INCLUDE("CourseImage.h")
Q_MOC_INCLUDE("LoadState.h")

// The head of the course home: the recommended course with a start or
// continue button, an invitation to the level test for a learner who has
// never taken it, or a note that every course is done.
class CourseHomeHead : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the course home")

    Q_PROPERTY(Panel panel READ panel NOTIFY panelChanged)
    Q_PROPERTY(QString unitText READ unitText NOTIFY courseChanged)
    Q_PROPERTY(QString unitStyledText READ unitStyledText NOTIFY courseChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY courseChanged)
    Q_PROPERTY(QString titleTrans READ titleTrans NOTIFY courseChanged)
    Q_PROPERTY(CourseImage *image READ image CONSTANT)
    Q_PROPERTY(LoadState *load READ load CONSTANT)

public:
    enum Panel
    {
        NoPanel,
        CoursePanel,
        TestPanel,
        FinishPanel,
    };
    Q_ENUM(Panel)

    static inline const QString StartText = QStringLiteral("开始学习");
    static inline const QString ContinueText = QStringLiteral("继续学习");
    static constexpr const char *Path = "/logic/course/getRecommendCourse";

    explicit CourseHomeHead(QObject *parent = nullptr);
    ~CourseHomeHead() override;

    Panel panel() const { return m_panel; }
    // "[color=#694729]Unit 2:[/color] Title" and the same as styled text.
    QString unitText() const { return m_unitText; }
    QString unitStyledText() const;
    QString buttonText() const { return m_buttonText; }
    QString titleTrans() const { return m_titleTrans; }
    CourseImage *image() const { return m_image; }
    QJsonObject recommendedCourse() const { return m_course; }

    // Refreshes the panel: a tested learner's recommended course is asked
    // for, any other learner sees the test panel.
    Q_INVOKABLE void updateView();
    // The recommended course's load (the test invitation needs none).
    LoadState *load() const { return m_load; }
    // The start/continue button (on release).
    Q_INVOKABLE void releaseStart();

signals:
    void panelChanged();
    void courseChanged();
    void start_learn_course(const QString &rankId, const QString &unitId);

private:
    void setPanel(Panel panel);
    void onCompleted(int transferResult, int httpStatus, const QByteArray &body);

    QXHttpRequest *m_request;
    CourseImage *m_image;
    LoadState *m_load;
    Panel m_panel = NoPanel;
    QJsonObject m_course;
    QString m_unitText;
    QString m_buttonText;
    QString m_titleTrans;
    QString m_imageUrl;
    QJsonObject m_pendingBody;
};
