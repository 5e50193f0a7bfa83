/*
 * Holds the rectangle and focus state of one frame; a press sets the focus first, so listeners of
 * text_box_clicked already find the block focused.
 */
#include "QXTextBlock.h"

QXTextBlock::QXTextBlock(int resourceId, QObject *parent)
    : QObject(parent), m_resourceId(resourceId)
{
}

void QXTextBlock::updateView(const QPointF &position, const QSizeF &size, bool isFocus)
{
    m_position = position;
    m_size = size;
    emit viewChanged();
    setPanelFocus(isFocus);
}

void QXTextBlock::setPanelFocus(bool isFocus)
{
    if (m_focus == isFocus) {
        return;
    }
    m_focus = isFocus;
    emit focusChanged();
}

void QXTextBlock::press()
{
    setPanelFocus(true);
    emit text_box_clicked(m_resourceId);
}
