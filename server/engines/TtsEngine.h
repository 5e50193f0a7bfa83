#pragma once

#include "EngineResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace koutou {

// One entry of the viseme timeline: one viseme id (0..21, 0 = silence) or
// several separated by single spaces that share the duration.
struct VisemeEntry {
    std::string visemes;
    int durationMs = 0;
};

struct SpeechClip {
    std::vector<std::uint8_t> mp3; // an MP3 file
    int sampleRate = 0;            // the clip's sample rate
    std::vector<VisemeEntry> visemes; // durations add up to the clip's length
};

// Speech synthesis. Must be safe to call from several threads at once.
class TtsEngine
{
public:
    virtual ~TtsEngine() = default;
    // speakerId "1" = the teacher's voice, "2" = the robot's; speed 1.0 = normal.
    virtual EngineResult<SpeechClip> synthesize(const std::string &text, const std::string &speakerId,
                                                double speed) = 0;
};

} // namespace koutou
