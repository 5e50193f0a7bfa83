#pragma once

#include "AudioClip.h"

#include <QHash>
#include <QString>
#include <optional>

// The recording store: the learner's clips by voice id, for the whole process.
class QXSessionManager
{
public:
    // The store, created on first use.
    static QXSessionManager *get_instance();

    // Stores a clip under a voice id, replacing an earlier one; an empty
    // voice id is ignored.
    void addRecording(const QString &voiceId, const AudioClip &audioData);
    // The clip of a voice id, or none.
    std::optional<AudioClip> getRecording(const QString &voiceId) const;
    void clear();
    qsizetype size() const { return m_recordings.size(); }

private:
    QHash<QString, AudioClip> m_recordings;
};
