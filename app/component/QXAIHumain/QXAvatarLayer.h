#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QUrl>

// One image layer of an avatar: the image it shows now, where it sits in
// design units (its place in the art plus any shift), and whether it shows.
class QXAvatarLayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("layers belong to their avatar")
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    Q_PROPERTY(QPointF position READ position NOTIFY positionChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)

public:
    explicit QXAvatarLayer(QObject *parent = nullptr);

    QUrl source() const { return m_source; }
    QPointF position() const { return m_position; }
    bool isVisible() const { return m_visible; }

    void setSource(const QUrl &source);
    void setPosition(const QPointF &position);
    void setVisible(bool visible);
    // Adds the offset to the position (a shift, not a placement).
    void shift(const QPointF &offset) { setPosition(m_position + offset); }

signals:
    void sourceChanged();
    void positionChanged();
    void visibleChanged();

private:
    QUrl m_source;
    QPointF m_position;
    bool m_visible = true;
};
