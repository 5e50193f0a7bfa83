/*
 * Holds a fixed row of thumbnail slots that are filled, replaced and emptied in place. Rows are
 * neither inserted nor removed, so changes are reported through dataChanged and the view hides
 * free slots by ShownRole. A press hands on the slot's title, which the receiver uses to find the
 * matching group.
 */
#include "ImageButtonList.h"

#include "PhotoImage.h"
#include "QXLogging.h"

ImageButtonList::ImageButtonList(QObject *parent) : QAbstractListModel(parent) {}

int ImageButtonList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : IMAGE_TOTLE_NUM;
}

QVariant ImageButtonList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= IMAGE_TOTLE_NUM) {
        return {};
    }
    const Slot &slot = m_slots[index.row()];
    switch (role) {
    case TitleRole:
        return slot.title;
    case ImageRole:
        return slot.image;
    case ShownRole:
        return slot.shown;
    default:
        return {};
    }
}

QHash<int, QByteArray> ImageButtonList::roleNames() const
{
    return {{TitleRole, "title"}, {ImageRole, "image"}, {ShownRole, "shown"}};
}

bool ImageButtonList::addButton(const QString &title, const QByteArray &jpeg)
{
    // Decoding comes before the search for a slot, so an invalid picture changes nothing, not even
    // a slot that already has this title.
    const PhotoImage::Decoded decoded = PhotoImage::decodePreview(jpeg, ThumbnailSide, nullptr);
    if (!decoded.ok()) {
        qCCritical(lcPhoto) << "##the image data is invalid";
        return false;
    }
    int slot = -1;
    for (int i = 0; i < IMAGE_TOTLE_NUM; ++i) {
        // Free slots have empty titles, so an empty title is left out of the matching and goes to
        // the first free slot instead.
        if (!m_slots[i].title.isEmpty() && m_slots[i].title == title) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        for (int i = 0; i < IMAGE_TOTLE_NUM; ++i) {
            if (!m_slots[i].shown) {
                slot = i;
                break;
            }
        }
    }
    if (slot < 0) {
        qCCritical(lcPhoto) << "##the button number is more than IMAGE_TOTLE_NUM";
        return false;
    }
    m_slots[slot].title = title;
    m_slots[slot].image = decoded.image;
    m_slots[slot].shown = true;
    // No roles are named, which tells the view that all of them may have changed.
    emit dataChanged(index(slot), index(slot));
    return true;
}

void ImageButtonList::clearButtons()
{
    for (Slot &slot : m_slots) {
        slot = Slot{};
    }
    emit dataChanged(index(0), index(IMAGE_TOTLE_NUM - 1));
}

void ImageButtonList::press(int slot)
{
    // A free slot has no title to hand on, so a press on it is ignored.
    if (slot < 0 || slot >= IMAGE_TOTLE_NUM || !m_slots[slot].shown) {
        return;
    }
    emit image_button_clicked(m_slots[slot].title);
}

QString ImageButtonList::titleAt(int slot) const
{
    return slot >= 0 && slot < IMAGE_TOTLE_NUM ? m_slots[slot].title : QString();
}

bool ImageButtonList::isShown(int slot) const
{
    return slot >= 0 && slot < IMAGE_TOTLE_NUM && m_slots[slot].shown;
}
