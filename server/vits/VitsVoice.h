#pragma once

#include "EngineResult.h"
#include "VitsOutput.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace koutou {

struct VitsVoiceSettings
{
    std::filesystem::path folder; // model.onnx, tokens.txt (see scripts/prepare-voice.py)
    int threads = 2;              // per synthesis
    float noiseScale = 0.667f;    // the voice's variation of sound
    float noiseW = 0.8f;          // the voice's variation of rhythm
    int samplesPerFrame = 256;    // the audio of one duration frame
};

// A VITS voice prepared for the server, loaded once and run from several
// threads at once. It reads phonemes (Unicode code points of the voice's
// phoneme symbols), one sentence per call.
class VitsVoice
{
public:
    ~VitsVoice();
    VitsVoice(const VitsVoice &) = delete;
    VitsVoice &operator=(const VitsVoice &) = delete;

    static EngineResult<std::unique_ptr<VitsVoice>> load(const VitsVoiceSettings &settings);

    // lengthScale > 1 speaks slower.
    EngineResult<VitsSpeech> speak(const std::vector<std::int32_t> &phonemes,
                                   float lengthScale) const;

    int sampleRate() const { return m_sampleRate; }

private:
    VitsVoice(const void *tts, int sampleRate, int samplesPerFrame);

    const void *m_tts = nullptr; // the runtime's handle
    int m_sampleRate = 0;
    int m_samplesPerFrame = 0;
};

} // namespace koutou
