#pragma once

#include <QPointer>
#include <QQuickPaintedItem>

class CourseImage;

Q_MOC_INCLUDE("CourseImage.h")

// Draws a course picture over the whole item, cropped to it and decoded at
// the item's size; asks for the picture when it is first given one (so only
// the pictures of cards in sight are fetched) and draws nothing until it
// has arrived.
class CoursePictureItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CourseImage *image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit CoursePictureItem(QQuickItem *parent = nullptr);

    CourseImage *image() const { return m_image; }
    void setImage(CourseImage *image);
    void paint(QPainter *painter) override;

signals:
    void imageChanged();

private:
    QPointer<CourseImage> m_image;
    QMetaObject::Connection m_connection;
};
