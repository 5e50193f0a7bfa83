/*
 * Keeps the clips in one hash behind a single shared instance, where a clip stays until it is
 * replaced or clear() empties the store.
 */
#include "QXSessionManager.h"

QXSessionManager *QXSessionManager::get_instance()
{
    static QXSessionManager instance;
    return &instance;
}

void QXSessionManager::addRecording(const QString &voiceId, const AudioClip &audioData)
{
    if (voiceId.isEmpty()) {
        return;
    }
    m_recordings.insert(voiceId, audioData);
}

std::optional<AudioClip> QXSessionManager::getRecording(const QString &voiceId) const
{
    const auto it = m_recordings.constFind(voiceId);
    if (it == m_recordings.constEnd()) {
        return std::nullopt;
    }
    // The result holds its own AudioClip, not a pointer into the hash.
    return *it;
}

void QXSessionManager::clear()
{
    m_recordings.clear();
}
