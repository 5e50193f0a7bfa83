// A practice with the neural teacher's voice through the real server over
// HTTP: the teacher's line is synthesised, the learner reads it back (here
// the teacher's own clip as the recording) and the real scorer marks it.
#include "Base64.h"
#include "EngineSetup.h"
#include "NeuralTtsEngine.h"
#include "SeedData.h"
#include "SpeechFixture.h"
#include "TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <numeric>

using namespace koutou;
using namespace koutou::test;
using json = nlohmann::json;

// Runs the clip through MP3 decoding, resampling and base64 before scoring, so a fault in any of
// these steps can also lower the mark.
TEST(NeuralVoicePractice, TheTeachersLineReadBackScoresHigh)
{
    // The factory below writes this flag through a reference, so it is declared before the server
    // and outlives it; being atomic, it may be written from another thread.
    std::atomic<bool> neural{false};
    TestServer server([&neural](const EngineContext &context) {
        // The context arrives const, so the changed setting goes into a copy that only this
        // server's engines see.
        EngineContext quick = context;
        quick.settings["speech.warmup"] = "0";
        Engines engines = createEngines(quick);
        // The cast gives null both for another engine and for an empty pointer, so either one
        // leaves the flag false.
        neural = dynamic_cast<NeuralTtsEngine *>(engines.tts.get()) != nullptr;
        return engines;
    });
    const json first = server.post("/logic/contentGen/qxtts/realtime",
                                   {{"userId", TestServer::kSeedLearner},
                                    {"speakerId", "1"},
                                    {"data", "Good morning. May I see your passport, please?"},
                                    {"voiceId", "t1"}});
    // Read only after a request has been answered. Without the neural engine the sample rate and
    // score expected below do not apply, so the test skips instead of failing.
    if (!neural) {
        GTEST_SKIP() << "no neural voices (scripts/install-deps prepares them)";
    }
    ASSERT_EQ(first["retCode"], 0) << first.dump().substr(0, 300);
    EXPECT_EQ(first["sampleRate"], 22050);
    const auto mp3 = base64::decode(first["mp3Data"].get<std::string>());
    ASSERT_TRUE(mp3);
    const fixture::DecodedAudio audio = fixture::decodeMp3(*mp3);
    ASSERT_TRUE(audio.ok);
    // The second value of each entry is added up as milliseconds and must match the clip's length:
    // 44100 samples at 22050 Hz last 2000 ms, so sums from 1950 to 2050 pass.
    int visemeMs = 0;
    for (const json &entry : first["visemeList"]) {
        visemeMs += entry[1].get<int>();
    }
    EXPECT_NEAR(visemeMs, audio.pcm.size() * 1000.0 / audio.sampleRate, 50.0);

    // The recording as the app sends it: 16 kHz 16-bit mono PCM.
    std::vector<std::int16_t> recording(8000, 0);
    // The voice is brought to 16000 Hz and set between two runs of 8000 zero samples, half a
    // second of silence on each side.
    const std::vector<std::int16_t> voice = fixture::resample(audio.pcm, audio.sampleRate, 16000);
    recording.insert(recording.end(), voice.begin(), voice.end());
    recording.insert(recording.end(), 8000, 0);
    std::vector<std::uint8_t> bytes(recording.size() * 2);
    for (std::size_t i = 0; i < recording.size(); ++i) {
        // Going through the unsigned type keeps the bit pattern and makes the shift well defined.
        // The low byte goes first: -2 becomes 0xFFFE and is stored as FE, FF.
        const auto v = static_cast<std::uint16_t>(recording[i]);
        bytes[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    const json score = server.post("/logic/api/qxScore",
                                   {{"userId", TestServer::kSeedLearner},
                                    {"text", "Good morning. May I see your passport, please?"},
                                    {"audioData", base64::encode(bytes)},
                                    {"voiceId", "s#0#1"}});
    ASSERT_EQ(score["retCode"], 0) << score.dump().substr(0, 300);
    const json &result = score["evalResult"];
    EXPECT_GE(result["total"].get<int>(), 85) << result.dump();
    EXPECT_EQ(result["displayText"].get<std::string>().find("#ff4d4f"), std::string::npos)
        << "no word of the teacher's own reading is red: " << result.dump();
}

// The speech engine the settings choose: espeak-ng when asked for, or when
// the voices' folder has none.
TEST(NeuralVoicePractice, SettingsChooseTheEngine)
{
    const auto ttsOf = [](std::map<std::string, std::string> settings) {
        const SeedData seed = loadSeedData(KOUTOU_SOURCE_SEED_DIR);
        const EngineContext context{seed, {}, std::move(settings)};
        std::vector<EngineStart> starts = engineStarts(context);
        // Only the start named "tts" is kept, so no other engine is started. Wrapping the name in
        // std::string makes the comparison one of characters.
        starts.erase(
            std::remove_if(starts.begin(), starts.end(),
                           [](const EngineStart &s) { return std::string(s.name) != "tts"; }),
            starts.end());
        Engines engines = startEngines(starts);
        // The move is needed because a member of a local object is not moved implicitly on return,
        // and a unique_ptr cannot be copied.
        return std::move(engines.tts);
    };
    const auto isNeural = [](const std::unique_ptr<TtsEngine> &tts) {
        return dynamic_cast<NeuralTtsEngine *>(tts.get()) != nullptr;
    };
    EXPECT_FALSE(isNeural(ttsOf({{"tts.backend", "espeak"}})));
    EXPECT_FALSE(isNeural(ttsOf({{"tts.voices", "/nonexistent/voices"}})));
    const std::unique_ptr<TtsEngine> fallback = ttsOf({{"tts.voices", "/nonexistent/voices"}});
    // isNeural() is false for a null pointer too, so the fallback must also be shown to exist and
    // to speak.
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(fallback->synthesize("Hello.", "1", 1.0).ok);
    NeuralTtsSettings prepared;
    prepared.voicesDir = NeuralTtsEngine::defaultVoicesDir();
    // The expectation is worked out from the voices' folder, so the test holds on machines with
    // and without prepared voices.
    EXPECT_EQ(isNeural(ttsOf({})), NeuralTtsEngine::voicesPresent(prepared))
        << "the neural voices answer by default where they are prepared";
}
