#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QImage>
#include <QQmlEngine>
#include <QString>

// The thumbnail bar of the content selector: three slots, left to right,
// each with a photo and the title of its group. Slots without a photo are
// hidden.
class ImageButtonList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the content selector")

public:
    static constexpr int IMAGE_TOTLE_NUM = 3;
    // Thumbnails are kept at most this many pixels on their longer side.
    static constexpr int ThumbnailSide = 480;

    enum Roles
    {
        TitleRole = Qt::UserRole + 1,
        ImageRole,
        ShownRole,
    };

    explicit ImageButtonList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Places a thumbnail: a slot of that title gets the new picture, else
    // the next free slot. False when the JPEG is invalid or all three slots
    // are taken.
    bool addButton(const QString &title, const QByteArray &jpeg);
    void clearButtons();
    // A slot pressed: raises image_button_clicked with its title.
    Q_INVOKABLE void press(int slot);

    QString titleAt(int slot) const;
    bool isShown(int slot) const;

signals:
    void image_button_clicked(const QString &strTitle);

private:
    struct Slot
    {
        QString title;
        QImage image;
        bool shown = false;
    };
    Slot m_slots[IMAGE_TOTLE_NUM];
};
