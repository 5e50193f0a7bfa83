#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QSizeF>

// The frame over one text block of a photo: a plain frame and a focus frame
// over the same rectangle, exactly one of them shown. A tap focuses it and
// raises text_box_clicked with its resource id (the block's index).
class QXTextBlock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the photo translation screen")
    Q_PROPERTY(QPointF position READ position NOTIFY viewChanged)
    Q_PROPERTY(QSizeF size READ size NOTIFY viewChanged)
    Q_PROPERTY(bool focus READ hasFocus NOTIFY focusChanged)
    Q_PROPERTY(int resourceId READ resourceId CONSTANT)

public:
    explicit QXTextBlock(int resourceId, QObject *parent = nullptr);

    Q_INVOKABLE void updateView(const QPointF &position, const QSizeF &size, bool isFocus = false);
    Q_INVOKABLE void setPanelFocus(bool isFocus);
    // A primary press on the frame.
    Q_INVOKABLE void press();

    QPointF position() const { return m_position; }
    QSizeF size() const { return m_size; }
    bool hasFocus() const { return m_focus; }
    int resourceId() const { return m_resourceId; }

signals:
    void viewChanged();
    void focusChanged();
    void text_box_clicked(int resourceId);

private:
    int m_resourceId;
    QPointF m_position;
    QSizeF m_size;
    bool m_focus = false;
};
