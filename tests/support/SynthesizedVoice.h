#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The learner's voice in end-to-end tests: a sentence spoken by the stand-in
// server's own speech synthesis, decoded and resampled to what a microphone
// recording is (16-bit PCM, 16 000 Hz, mono).
namespace SynthesizedVoice {

// Empty when the server gives no speech.
QByteArray say(const QUrl &serverUrl, const QString &text);

} // namespace SynthesizedVoice
