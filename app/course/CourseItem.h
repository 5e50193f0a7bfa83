#pragma once

#include "TapRule.h"

#include <QJsonObject>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QString>

class CourseImage;
Q_MOC_INCLUDE("CourseImage.h")

// One course card of the course home: course number, English and Chinese
// title, the first sentence of the description, a study-state badge and the
// title picture. A tap (tap rule of scrolling lists) raises
// course_card_clicked.
class CourseItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Cards are made by the course home")

    Q_PROPERTY(QString unitId READ unitId NOTIFY contentChanged)
    Q_PROPERTY(QString courseNumber READ courseNumber NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString titleTrans READ titleTrans NOTIFY contentChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY contentChanged)
    Q_PROPERTY(int studyState READ studyState NOTIFY studyStateChanged)
    Q_PROPERTY(CourseImage *image READ image CONSTANT)

public:
    static inline const QString MissingTitleTrans = QStringLiteral("待补充");

    explicit CourseItem(const QString &rankId, QObject *parent = nullptr);
    ~CourseItem() override;

    QString rankId() const { return m_rankId; }
    QString unitId() const { return m_unitId; }
    QString courseNumber() const { return m_courseNumber; }
    QString title() const { return m_title; }
    QString titleTrans() const { return m_titleTrans; }
    QString detail() const { return m_detail; }
    int studyState() const { return m_studyState; }
    CourseImage *image() const { return m_image; }
    // Shows the picture of another card of the same list (the same URL):
    // it is fetched once for both.
    void shareImage(CourseImage *image);
    TapRule &tapRule() { return m_tap; }

    // Fills the card from a course summary and starts the picture download.
    void updateContent(const QJsonObject &summary);
    // Shows the badge of a study state; values outside 0 to 2 change nothing.
    Q_INVOKABLE void updateStudyState(int state);

    // Touch or mouse on the card, in design units; mouse: a real mouse's
    // button, not a touch (the tap rule of scrolling lists).
    Q_INVOKABLE void press(const QPointF &position, bool mouse = false);
    Q_INVOKABLE void release(const QPointF &position);

signals:
    void contentChanged();
    void studyStateChanged();
    void course_card_clicked(const QString &rankId, const QString &unitId);

private:
    QString m_rankId;
    QString m_unitId;
    QString m_courseNumber;
    QString m_title;
    QString m_titleTrans;
    QString m_detail;
    int m_studyState = 0;
    CourseImage *m_image;
    TapRule m_tap;
};
