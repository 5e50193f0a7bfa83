#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <optional>

// A recording the server stored, as its getAudioData reply carries it.
struct StoredAudio
{
    QString voiceId;
    QByteArray samples; // 16 kHz mono 16-bit PCM
};

// Reads a getAudioData reply: the reply checks, then "audioData" as Base64.
class StoredAudioReply
{
public:
    // The recording, or nothing (logged under the given category) when the
    // reply is not one or carries no samples.
    static std::optional<StoredAudio> read(const QByteArray &body,
                                           const QLoggingCategory &category);
};
