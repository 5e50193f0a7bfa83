/*
 * Keeps a bubble's fixed kind and its voice id, announcing the id only when it changes.
 */
#include "ConversationItem.h"

ConversationItem::ConversationItem(const QString &itemType, QObject *parent)
    : QObject(parent), m_itemType(itemType)
{
}

void ConversationItem::setVoiceId(const QString &voiceId)
{
    if (m_voiceId == voiceId) {
        return;
    }
    m_voiceId = voiceId;
    emit voiceIdChanged();
}
