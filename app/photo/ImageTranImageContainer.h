#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

class QXTextBlock;
Q_MOC_INCLUDE("QXTextBlock.h")

// The frames of the photo's text blocks, in the server's order.
class TextBlockList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the photo translation screen")

public:
    enum Roles
    {
        BlockRole = Qt::UserRole + 1,
    };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<QXTextBlock *> &blocks);
    const QList<QXTextBlock *> &blocks() const { return m_blocks; }

private:
    QList<QXTextBlock *> m_blocks;
};

// The photo of the translation screen, stretched over an area 1200 units
// wide and targetHeight high (each axis scaled on its own, no turn), with a
// tappable frame over each text block the server found.
class ImageTranImageContainer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the photo translation screen")
    Q_PROPERTY(double targetHeight READ targetHeight NOTIFY layoutChanged)
    // The drawn copy (a QImage) for PhotoItem.
    Q_PROPERTY(QVariant preview READ previewVariant NOTIFY imageChanged)
    Q_PROPERTY(TextBlockList *blocks READ blocks CONSTANT)

public:
    static constexpr double AreaWidth = 1200.0;

    explicit ImageTranImageContainer(QObject *parent = nullptr);
    ~ImageTranImageContainer() override;

    Q_INVOKABLE void updateTargetHeight(double height);
    // Shows a photo (of photoSize pixels when texture is a smaller copy);
    // false when no picture can be made of it.
    bool setIamge(const QImage &texture, const QSize &photoSize = QSize());
    // Removes every frame and places one per block of "tboxList", in order,
    // unfocused, each with its index as resource id.
    void updateBoxList(const QJsonArray &list);
    // A primary press on the area outside every frame.
    Q_INVOKABLE void pressBlank();

    double targetHeight() const { return m_targetHeight; }
    QImage preview() const { return m_preview; }
    QVariant previewVariant() const { return m_preview; }
    QSize imageSize() const { return m_imageSize; }
    TextBlockList *blocks() const { return m_blocks; }
    QXTextBlock *block(int resourceId) const;
    double scaleX() const;
    double scaleY() const;

signals:
    void layoutChanged();
    void imageChanged();
    void display_trans_info(const QString &strEn, const QString &strCn);
    void blank_area_pressed();

private:
    void placeBlocks();
    void onBlockClicked(int resourceId);

    QImage m_preview;
    QSize m_imageSize;
    double m_targetHeight = 0.0;
    QJsonArray m_list;
    TextBlockList *m_blocks;
};
