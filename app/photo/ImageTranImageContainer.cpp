/*
 * Stretches a photo over the image area, lays a frame over each text block of a JSON list and
 * reports which one was tapped. The photo's pixel size and the area height give the two scales,
 * with which placeBlocks turns boxes from photo pixels into area units. A block's index is at once
 * its model row, its resource id and its position in m_list, so the list and the blocks are
 * replaced together. The photo has to be set before the boxes, because setting it does not move
 * existing frames.
 */
#include "ImageTranImageContainer.h"

#include "PhotoImage.h"
#include "QXLogging.h"
#include "QXTextBlock.h"

#include <QJsonObject>

int TextBlockList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_blocks.size());
}

QVariant TextBlockList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_blocks.size() ||
        role != BlockRole) {
        return {};
    }
    return QVariant::fromValue(m_blocks.at(index.row()));
}

QHash<int, QByteArray> TextBlockList::roleNames() const
{
    return {{BlockRole, "block"}};
}

void TextBlockList::reset(const QList<QXTextBlock *> &blocks)
{
    beginResetModel();
    const QList<QXTextBlock *> old = m_blocks;
    m_blocks = blocks;
    endResetModel();
    // The old blocks are out of the model by now. Deletion waits for the event loop, so a block
    // that is still inside its own signal is not destroyed under it.
    for (QXTextBlock *block : old) {
        block->deleteLater();
    }
}

ImageTranImageContainer::ImageTranImageContainer(QObject *parent)
    : QObject(parent), m_blocks(new TextBlockList(this))
{
}

ImageTranImageContainer::~ImageTranImageContainer() = default;

void ImageTranImageContainer::updateTargetHeight(double height)
{
    m_targetHeight = height;
    emit layoutChanged();
    // The vertical scale depends on the height, so frames already there have to be placed again.
    placeBlocks();
}

bool ImageTranImageContainer::setIamge(const QImage &texture, const QSize &photoSize)
{
    const QImage preview = PhotoImage::preview(texture, 1600);
    if (preview.isNull()) {
        return false;
    }
    m_preview = preview;
    // Boxes count in pixels of the full photo, so its size is kept and not the copy's: 4000 pixels
    // across give a scale of 0.3, a copy of 1600 would give 0.75.
    m_imageSize = photoSize.isValid() ? photoSize : texture.size();
    emit imageChanged();
    emit layoutChanged();
    return true;
}

double ImageTranImageContainer::scaleX() const
{
    return m_imageSize.width() > 0 ? AreaWidth / m_imageSize.width() : 1.0;
}

double ImageTranImageContainer::scaleY() const
{
    return m_imageSize.height() > 0 ? m_targetHeight / m_imageSize.height() : 1.0;
}

void ImageTranImageContainer::updateBoxList(const QJsonArray &list)
{
    // Stored first, since placeBlocks reads each box from m_list by resource id.
    m_list = list;
    QList<QXTextBlock *> blocks;
    for (qsizetype i = 0; i < list.size(); ++i) {
        auto *block = new QXTextBlock(int(i), this);
        connect(block, &QXTextBlock::text_box_clicked, this,
                &ImageTranImageContainer::onBlockClicked);
        blocks.append(block);
    }
    m_blocks->reset(blocks);
    placeBlocks();
}

void ImageTranImageContainer::placeBlocks()
{
    const double sx = scaleX();
    const double sy = scaleY();
    const QList<QXTextBlock *> &blocks = m_blocks->blocks();
    for (QXTextBlock *block : blocks) {
        const QJsonArray box =
            m_list.at(block->resourceId()).toObject().value(QLatin1String("bbox_2d")).toArray();
        // A box is two corners, x1, y1, x2, y2. With scales 0.5 and 0.4, [200, 100, 600, 300]
        // becomes a frame at (100, 40) of 200 x 80.
        bool valid = box.size() == 4;
        for (const QJsonValue &v : box) {
            valid = valid && v.isDouble();
        }
        if (!valid) {
            // A block without a usable box gets no frame to tap.
            qCWarning(lcPhoto).noquote()
                << "##text block" << block->resourceId() << "has no valid bbox_2d";
            block->updateView(QPointF(), QSizeF(), block->hasFocus());
            continue;
        }
        const double x1 = box.at(0).toDouble() * sx;
        const double y1 = box.at(1).toDouble() * sy;
        const double x2 = box.at(2).toDouble() * sx;
        const double y2 = box.at(3).toDouble() * sy;
        // The current focus is passed back in, so a new layout keeps the tapped block marked.
        block->updateView(QPointF(x1, y1), QSizeF(x2 - x1, y2 - y1), block->hasFocus());
    }
}

QXTextBlock *ImageTranImageContainer::block(int resourceId) const
{
    const QList<QXTextBlock *> &blocks = m_blocks->blocks();
    return resourceId >= 0 && resourceId < blocks.size() ? blocks.at(resourceId) : nullptr;
}

void ImageTranImageContainer::onBlockClicked(int resourceId)
{
    const QList<QXTextBlock *> &blocks = m_blocks->blocks();
    for (QXTextBlock *block : blocks) {
        block->setPanelFocus(block->resourceId() == resourceId);
    }
    // A missing text reads as an empty string, so the signal goes out even without a translation.
    const QJsonObject entry = m_list.at(resourceId).toObject();
    emit display_trans_info(entry.value(QLatin1String("text_content")).toString(),
                            entry.value(QLatin1String("CN")).toString());
}

void ImageTranImageContainer::pressBlank()
{
    emit blank_area_pressed();
}
