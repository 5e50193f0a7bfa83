// Speech synthesis: the viseme list of espeak-ng's phoneme events and of
// the neural voices' durations, the text the voices can read, the MP3 clips
// and their cache, on both engines (espeak-ng, and the neural voices where
// this build has their runtime and install-deps has prepared them).
#include "EspeakSession.h"
#include "EspeakTtsEngine.h"
#include "SpeakableText.h"
#include "SpeechClipCache.h"
#include "SpeechFixture.h"
#include "SpeechLoudness.h"
#include "SpokenWords.h"
#include "VisemeTimeline.h"
#include "VoicePhonemes.h"

#ifdef KOUTOU_TEST_NEURAL_TTS
#include "NeuralTtsEngine.h"
#include "VitsOutput.h"
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <numeric>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace koutou;

namespace {

int totalMs(const std::vector<VisemeEntry> &entries)
{
    return std::accumulate(entries.begin(), entries.end(), 0,
                           [](int sum, const VisemeEntry &e) { return sum + e.durationMs; });
}

// Writes a list as "[0,100][12,50]", visemes first and milliseconds second, so that a whole
// timeline can be compared as one string and a failure prints readably.
std::string describe(const std::vector<VisemeEntry> &entries)
{
    std::ostringstream out;
    for (const VisemeEntry &e : entries) {
        out << '[' << e.visemes << ',' << e.durationMs << ']';
    }
    return out.str();
}

// Tests take this name as their parameter, not an engine pointer: parameters are made when the
// tests are registered, and no engine should be built or voice loaded that early. engineOf finds
// the engine inside the running test.
enum class Engine
{
    Espeak,
    Neural
};

// Becomes part of test names, where googletest accepts only letters, digits and underscores.
std::string engineName(Engine engine)
{
    return engine == Engine::Espeak ? "espeak" : "neural";
}

// The engine under test, shared by the tests of one run; nullptr when the
// neural voices are not there (the test is skipped).
TtsEngine *engineOf(Engine engine)
{
    // Static, so tests share this engine and also its clip cache. A test that counts cache entries
    // has to make an engine of its own.
    static EspeakTtsEngine espeak;
    if (engine == Engine::Espeak) {
        return &espeak;
    }
#ifdef KOUTOU_TEST_NEURAL_TTS
    // The lambda runs once per process, on the first request for the neural engine. A nullptr
    // result is kept as well, so the search for the voices is not repeated by each test.
    static std::unique_ptr<NeuralTtsEngine> neural = []() -> std::unique_ptr<NeuralTtsEngine> {
        NeuralTtsSettings settings;
        settings.voicesDir = NeuralTtsEngine::defaultVoicesDir();
        if (!NeuralTtsEngine::voicesPresent(settings)) {
            return nullptr;
        }
        // No fallback: a voice that does not load fails the tests.
        auto engine = std::make_unique<NeuralTtsEngine>(
            settings, nullptr, [](const std::string &why) { ADD_FAILURE() << why; });
        return engine;
    }();
    return neural.get();
#else
    return nullptr;
#endif
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in. It must
// therefore be used directly in the test body, before the pointer is first used.
#define SKIP_WITHOUT(engine)                                                                       \
    if ((engine) == nullptr) {                                                                     \
        GTEST_SKIP() << "no neural voices (this build has no voice runtime, or "                   \
                        "scripts/install-deps has not prepared them)";                             \
    }

} // namespace

// --- viseme timeline -------------------------------------------------------

struct TimelineCase
{
    // Names the test in the output, so it must be unique within its suite and hold only letters,
    // digits and underscores. The name fields of the other case types follow the same rule.
    const char *name;
    // Each mark is a phoneme and the sample where it starts. A sound lasts until the next mark or
    // the end of the clip.
    std::vector<PhonemeMark> marks;
    // Length of the whole clip in samples; it closes the last sound and cuts off marks that lie
    // beyond it.
    std::int64_t samples;
    int rate;
    // The entries in the form that describe writes; an empty string stands for no entries.
    std::string expected;
};

// Carries no state; it only ties the test body to its type of case, as the other empty fixture
// classes here do.
class VisemeTimelineTest : public testing::TestWithParam<TimelineCase>
{
};

// In "leading_silence" the first mark is at 100, so 100 ms of silence are put before it; h then
// lasts from 100 to 150, @ from 150 to 300, and the closing silence up to the clip's 400.
TEST_P(VisemeTimelineTest, BuildsEntries)
{
    const TimelineCase &c = GetParam();
    const std::vector<VisemeEntry> entries = visemeTimeline(c.marks, c.samples, c.rate);
    EXPECT_EQ(describe(entries), c.expected);
    // Checked apart from the text, because rounding must not let the mouth drift from the sound:
    // the entries have to add up to exactly the clip's length in milliseconds.
    EXPECT_EQ(totalMs(entries), clipMilliseconds(c.samples, c.rate));
}

// In "rounding_keeps_the_total" the marks at 7, 29 and 52 and the end at 77 samples lie at 0.32,
// 1.32, 2.36 and 3.49 ms, which round to 0, 1, 2 and 3. The silence before the first sound so
// vanishes and three entries of 1 ms remain. In "two_marks_at_one_sample" the t has no length and
// is dropped, and in "same_visemes_merge" p, b and m share viseme 21 and become one entry from 10
// to 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisemeTimelineTest,
    testing::Values(
        // 1000 samples a second: one sample is one millisecond.
        TimelineCase{"leading_silence",
                     {{"h", 100}, {"@", 150}, {"_:", 300}},
                     400,
                     1000,
                     "[0,100][12,50][1,150][0,100]"},
        TimelineCase{"first_sound_at_zero", {{"b", 0}, {"eI", 40}}, 200, 1000, "[21,40][4 6,160]"},
        TimelineCase{"same_visemes_merge",
                     {{"_", 0}, {"p", 10}, {"b", 30}, {"m", 50}, {"_:", 90}},
                     100,
                     1000,
                     "[0,10][21,80][0,10]"},
        TimelineCase{"marks_after_the_end_dropped",
                     {{"s", 0}, {"_:", 80}, {"_", 120}},
                     100,
                     1000,
                     "[15,80][0,20]"},
        TimelineCase{"two_marks_at_one_sample",
                     {{"t", 20}, {"aI", 20}, {"m", 60}},
                     100,
                     1000,
                     "[0,20][11,40][21,40]"},
        TimelineCase{"rounding_keeps_the_total",
                     {{"s", 7}, {"i:", 29}, {"_", 52}},
                     77,
                     22050,
                     "[15,1][6,1][0,1]"},
        TimelineCase{"no_marks", {}, 2205, 22050, "[0,100]"},
        TimelineCase{"empty_clip", {{"a", 0}}, 0, 22050, ""}),
    [](const testing::TestParamInfo<TimelineCase> &info) { return std::string(info.param.name); });

// --- speakable text ----------------------------------------------------------

struct TextCase
{
    const char *name;
    std::string input;
    // Decides what expected means: the cleaned text when true, a part of the error message when
    // false.
    bool ok;
    std::string expected; // the text, or a part of the error
};

class SpeakableTextTest : public testing::TestWithParam<TextCase>
{
};

// The limit is 40 characters here, so that the cases on both sides of it stay short.
TEST_P(SpeakableTextTest, KeepsWhatEnglishSpeechCanSay)
{
    const TextCase &c = GetParam();
    const EngineResult<std::string> result = speakableText(c.input, 40);
    // Has to stop the test on a mismatch, since the branch below reads either the value or the
    // error. Both are printed, because it is not known which of them is filled.
    ASSERT_EQ(result.ok, c.ok) << result.value << result.error;
    if (c.ok) {
        EXPECT_EQ(result.value, c.expected);
    } else {
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

// Leaving out the Chinese word in "Hello 你好 world" puts two spaces side by side, and they must
// become one. A digit is enough to be spoken, as "42" shows, but punctuation alone is not. Broken
// UTF-8 is refused and not repaired: \xe4\xbd lacks the third byte of its character, and \xc0\xaf
// is a two-byte spelling of a slash, which UTF-8 forbids.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeakableTextTest,
    testing::Values(TextCase{"plain", "Good morning!", true, "Good morning!"},
                    TextCase{"spaces_and_controls", "  Hi,\n\tthere  ", true, "Hi, there"},
                    TextCase{"chinese_left_out", "Hello 你好 world", true, "Hello world"},
                    TextCase{"full_width_punctuation", "Hi！How are you？", true,
                             "Hi! How are you?"},
                    TextCase{"chinese_punctuation", "Yes。No，maybe", true, "Yes. No, maybe"},
                    TextCase{"curly_quotes", "I\u2019m \u201Cfine\u201D", true, "I'm \"fine\""},
                    TextCase{"accents_kept", "Caf\u00e9 na\u00efve", true, "Caf\u00e9 na\u00efve"},
                    TextCase{"emoji_left_out", "Great \U0001F600 job", true, "Great job"},
                    TextCase{"digits_alone", "42", true, "42"},
                    TextCase{"exactly_the_limit", std::string(40, 'a'), true, std::string(40, 'a')},
                    TextCase{"empty", "", false, "no English"},
                    TextCase{"only_spaces", "   ", false, "no English"},
                    TextCase{"only_chinese", "你好，世界", false, "no English"},
                    TextCase{"only_emoji", "\U0001F600\U0001F44D", false, "no English"},
                    TextCase{"only_punctuation", "...!?", false, "no English"},
                    TextCase{"over_the_limit", std::string(41, 'a'), false, "at most 40"},
                    TextCase{"far_over_the_limit", std::string(10000, 'a'), false, "at most 40"},
                    TextCase{"invalid_utf8", "ab\xff cd", false, "UTF-8"},
                    TextCase{"truncated_utf8", "ab\xe4\xbd", false, "UTF-8"},
                    TextCase{"overlong_utf8", "a\xc0\xaf", false, "UTF-8"}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// --- cache ---------------------------------------------------------------------

TEST(SpeechClipCache, DropsTheLeastRecentlyUsedBeyondItsCapacity)
{
    SpeechClip clip;
    clip.mp3.assign(1000, 7);
    // Room for three clips of 1000 bytes but not for four, so the fourth insert has to drop one.
    SpeechClipCache cache(3500);
    cache.insert("a", clip);
    cache.insert("b", clip);
    cache.insert("c", clip);
    ASSERT_EQ(cache.count(), 3u);
    ASSERT_TRUE(cache.find("a")); // "b" is now the oldest
    cache.insert("d", clip);
    // The find of "a" above counted as a use. Without that, "a" would be the oldest entry and
    // would be gone instead of "b".
    EXPECT_TRUE(cache.find("a"));
    EXPECT_FALSE(cache.find("b"));
    EXPECT_TRUE(cache.find("c"));
    EXPECT_TRUE(cache.find("d"));
    EXPECT_LE(cache.sizeBytes(), 3500u);

    // Same key, different bytes: insert hands back the clip already kept and ignores the new one.
    // A caller that rendered a text at the same time as another can so return the same bytes as
    // the other.
    SpeechClip other;
    other.mp3.assign(1000, 9);
    EXPECT_EQ(cache.insert("d", other).mp3, clip.mp3); // the first clip of a key stays
    EXPECT_EQ(cache.find("d")->mp3, clip.mp3);
    EXPECT_EQ(cache.count(), 3u);
    SpeechClip huge;
    huge.mp3.assign(5000, 1);
    cache.insert("huge", huge); // larger than the whole cache: not kept
    EXPECT_FALSE(cache.find("huge"));
    // Refusing the large clip must not cost the others their place.
    EXPECT_EQ(cache.count(), 3u);
}

// --- the engine ------------------------------------------------------------------

struct ClipCase
{
    std::string text;
    std::string speaker;
    // Pace of the voice: 1.0 is normal, 0.5 gives a longer clip and 2.0 a shorter one.
    double speed;
};

// The engine and the case come from testing::Combine, so each of the 8 texts runs on both engines,
// 16 tests in all.
class TtsClipTest : public testing::TestWithParam<std::tuple<Engine, ClipCase>>
{
};

// The clip is an MP3 that decodes to mono audio at the reported rate, and
// its viseme list covers the decoded length within one 50 ms frame and ends
// in silence.
TEST_P(TtsClipTest, ClipDecodesAndVisemesCoverIt)
{
    const auto &[which, c] = GetParam();
    TtsEngine *engine = engineOf(which);
    SKIP_WITHOUT(engine);
    const EngineResult<SpeechClip> clip = engine->synthesize(c.text, c.speaker, c.speed);
    ASSERT_TRUE(clip.ok) << clip.error;
    const fixture::DecodedAudio audio = fixture::decodeMp3(clip.value.mp3);
    ASSERT_TRUE(audio.ok);
    EXPECT_EQ(audio.channels, 1);
    EXPECT_EQ(audio.sampleRate, clip.value.sampleRate);
    EXPECT_EQ(clip.value.sampleRate, 22050);
    // Dividing the sample count by the rate gives the length only because the clip is mono; with
    // two channels it would come out double.
    const double decodedMs = audio.pcm.size() * 1000.0 / audio.sampleRate;
    // Even "Hi." has to last longer than this, so a clip cut off after its first frames is
    // noticed.
    EXPECT_GT(decodedMs, 300.0);
    EXPECT_NEAR(totalMs(clip.value.visemes), decodedMs, 50.0);

    // Must stop the test when it fails, as back() on an empty list is undefined.
    ASSERT_GE(clip.value.visemes.size(), 3u);
    EXPECT_EQ(clip.value.visemes.back().visemes, "0");
    std::set<std::string> spoken;
    for (const VisemeEntry &entry : clip.value.visemes) {
        EXPECT_TRUE(fixture::validVisemeText(entry.visemes)) << entry.visemes;
        // An entry of 0 ms would show a mouth shape for no time; the timeline has to drop such
        // entries.
        EXPECT_GT(entry.durationMs, 0);
        spoken.insert(entry.visemes);
    }
    // The closing silence is one of these, so at least two different mouth shapes must be spoken.
    // A list of one shape and silence would pass the checks above.
    EXPECT_GE(spoken.size(), 3u) << describe(clip.value.visemes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TtsClipTest,
                         testing::Combine(testing::Values(Engine::Espeak, Engine::Neural),
                         testing::Values(ClipCase{"Good morning, how are you?", "1", 1.0},
                                         ClipCase{"Hi.", "1", 1.0},
                                         ClipCase{"Well Done!", "2", 1.0},
                                         ClipCase{"The library opens at nine in the morning, "
                                                  "and closes at six in the evening.",
                                                  "1", 0.5},
                                         ClipCase{"Could you speak more slowly, please?", "2", 2.0},
                                         ClipCase{"你好 Tom, nice to meet you 😀", "1", 1.0},
                                         ClipCase{"First we read. Then we talk! Ready?", "1", 0.8},
                                         // Longer than the voice reads at once.
                                         ClipCase{"We met at the station early in the morning. "
                                                  "The train was late, so we bought coffee and "
                                                  "sat on a bench near the platform. An old man "
                                                  "told us stories about the city when he was "
                                                  "young. When the train finally came, it was "
                                                  "full, and we stood all the way. It was a long "
                                                  "trip, but we laughed a lot and arrived in "
                                                  "time for lunch with our friends by the lake. "
                                                  "After lunch we walked along the water and "
                                                  "took many photos of the hills.",
                                                  "2", 1.5})),
                         [](const auto &info) {
                             // The cases have no name of their own, so their index keeps the test
                             // names apart, as in "espeak_0".
                             return engineName(std::get<0>(info.param)) + "_" +
                                    std::to_string(info.index);
                         });

// espeak-ng carries its pitch phase from one utterance to the next: the
// cache is what makes a repeated request give the same bytes, and a clip
// made again differs only by a few samples.
TEST(TtsEngine, SameRequestGivesTheSameBytes)
{
    // An engine of its own and not the shared one, so that the cache count below can be exactly 1.
    EspeakTtsEngine cached;
    const EngineResult<SpeechClip> first = cached.synthesize("Nice to meet you.", "1", 1.0);
    const EngineResult<SpeechClip> second = cached.synthesize("Nice to meet you.", "1", 1.0);
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_EQ(first.value.mp3, second.value.mp3);
    EXPECT_EQ(describe(first.value.visemes), describe(second.value.visemes));
    // One entry after two requests shows that both used the same key and that the second was not
    // stored again.
    EXPECT_EQ(cached.cache().count(), 1u);

    // With these settings the cache keeps nothing, which the count of 0 confirms, so the sentence
    // is really rendered a second time.
    EspeakTtsEngine uncached({0, 1000});
    const EngineResult<SpeechClip> again = uncached.synthesize("Nice to meet you.", "1", 1.0);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(uncached.cache().count(), 0u);
    // The loop indexes both lists with one counter, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(again.value.visemes.size(), first.value.visemes.size());
    for (std::size_t i = 0; i < again.value.visemes.size(); ++i) {
        EXPECT_EQ(again.value.visemes[i].visemes, first.value.visemes[i].visemes);
        // 10 ms are about 220 samples at 22050 Hz, enough for the small shift between two
        // renderings but not for another sound.
        EXPECT_NEAR(again.value.visemes[i].durationMs, first.value.visemes[i].durationMs, 10);
    }
}

// The parameter is the engine alone. Tests of this suite share the engine and its cache, so a text
// used in one test may already be cached in the next.
class TtsEngineTest : public testing::TestWithParam<Engine>
{
};

TEST_P(TtsEngineTest, SpeakersAndSpeedsSoundDifferent)
{
    TtsEngine *engine = engineOf(GetParam());
    SKIP_WITHOUT(engine);
    const std::string text = "Let's go to the park this afternoon.";
    const EngineResult<SpeechClip> teacher = engine->synthesize(text, "1", 1.0);
    const EngineResult<SpeechClip> robot = engine->synthesize(text, "2", 1.0);
    const EngineResult<SpeechClip> slow = engine->synthesize(text, "1", 0.5);
    const EngineResult<SpeechClip> fast = engine->synthesize(text, "1", 2.0);
    ASSERT_TRUE(teacher.ok && robot.ok && slow.ok && fast.ok);
    EXPECT_NE(teacher.value.mp3, robot.value.mp3);
    // Half speed should about double the length and double speed halve it. The bounds lie midway,
    // as the voices need not scale exactly: for a clip of 2000 ms, the slow one must exceed 3000
    // and the fast one stay below 1500.
    EXPECT_GT(totalMs(slow.value.visemes), totalMs(teacher.value.visemes) * 1.5);
    EXPECT_LT(totalMs(fast.value.visemes), totalMs(teacher.value.visemes) * 0.75);
}

struct RefusalCase
{
    const char *name;
    std::string text;
    std::string speaker;
    double speed;
    // A part of the message that names the cause, so the rest of the wording may change freely.
    std::string error;
};

// Runs each bad request on both engines, which must refuse it for the same reason.
class TtsRefusalTest : public testing::TestWithParam<std::tuple<Engine, RefusalCase>>
{
};

TEST_P(TtsRefusalTest, FailsClearly)
{
    const auto &[which, c] = GetParam();
    TtsEngine *engine = engineOf(which);
    SKIP_WITHOUT(engine);
    const EngineResult<SpeechClip> clip = engine->synthesize(c.text, c.speaker, c.speed);
    EXPECT_FALSE(clip.ok);
    EXPECT_NE(clip.error.find(c.error), std::string::npos) << clip.error;
    // A refused request must not carry audio along with its error.
    EXPECT_TRUE(clip.value.mp3.empty());
}

// NaN needs its own case: it compares false with every number, so a check such as "speed <
// minimum" would let it through. The long text meets a limit of 1000 here, because the engine sets
// its own and not the 40 of the cases above.
INSTANTIATE_TEST_SUITE_P(
    Cases, TtsRefusalTest,
    testing::Combine(testing::Values(Engine::Espeak, Engine::Neural), testing::Values(
        RefusalCase{"empty", "", "1", 1.0, "no English"},
        RefusalCase{"chinese", "你好", "1", 1.0, "no English"},
        RefusalCase{"ten_thousand_characters", std::string(10000, 'a'), "1", 1.0, "at most 1000"},
        RefusalCase{"unknown_speaker", "Hello", "3", 1.0, "speakerId"},
        RefusalCase{"nan_speed", "Hello", "1", std::numeric_limits<double>::quiet_NaN(), "speed"},
        RefusalCase{"zero_speed", "Hello", "1", 0.0, "speed"})),
    [](const auto &info) {
        return engineName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

// The engine is used from several request threads at once: each clip is
// whole, and threads asking for the same text get the same bytes.
TEST_P(TtsEngineTest, ConcurrentRequestsGiveWholeClips)
{
    const std::vector<std::string> &sentences = fixture::everydaySentences();
    // Only the first six everyday sentences are used; the index below must stay within that list.
    constexpr std::size_t kTexts = 6;
    constexpr std::size_t kThreads = 4;
    TtsEngine *engine = engineOf(GetParam());
    SKIP_WITHOUT(engine);
    TtsEngine &shared = *engine;
    // Sized in full before the threads start. Each thread writes only to its own row, so the
    // results need no lock, and no vector grows while others write.
    std::vector<std::vector<SpeechClip>> got(kThreads, std::vector<SpeechClip>(kTexts));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        // Takes t by value, because the loop changes it while the threads run; the rest is shared
        // by reference and outlives them through the joins below.
        threads.emplace_back([&, t] {
            for (std::size_t k = 0; k < kTexts; ++k) {
                // Shifts the starting text by the thread's number: thread 0 asks for 0, 1, 2 and
                // so on, thread 1 for 1, 2, 3, 4, 5, 0. Different texts are so requested at one
                // moment, and each text by all threads sooner or later.
                const std::size_t i = (k + t) % kTexts;
                // The speaker depends on the text alone, so all threads send the same request for
                // a text and their bytes can be compared. A failed request leaves an empty MP3,
                // which the checks after the joins catch.
                got[t][i] = shared.synthesize(sentences[i], i % 2 ? "2" : "1", 1.0).value;
            }
        });
    }
    // All threads must have ended before the results are read.
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < kTexts; ++i) {
        // Decoding the clip of thread 0 is enough, since the other threads must have the very same
        // bytes.
        const fixture::DecodedAudio audio = fixture::decodeMp3(got[0][i].mp3);
        ASSERT_TRUE(audio.ok) << sentences[i];
        EXPECT_NEAR(totalMs(got[0][i].visemes), audio.pcm.size() * 1000.0 / audio.sampleRate, 50.0);
        for (std::size_t t = 1; t < kThreads; ++t) {
            EXPECT_EQ(got[t][i].mp3, got[0][i].mp3) << sentences[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TtsEngineTest, testing::Values(Engine::Espeak, Engine::Neural),
                         [](const auto &info) { return engineName(info.param); });

// A repeated request comes from the cache on either engine (the neural
// voices vary their rhythm from one rendering to the next).
TEST_P(TtsEngineTest, RepeatedRequestGivesTheSameBytes)
{
    TtsEngine *engine = engineOf(GetParam());
    SKIP_WITHOUT(engine);
    // No other test here asks for this sentence, so the first request has to render it and only
    // the second can be answered from the cache.
    const EngineResult<SpeechClip> first = engine->synthesize("See you next week.", "2", 1.0);
    const EngineResult<SpeechClip> second = engine->synthesize("See you next week.", "2", 1.0);
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_EQ(first.value.mp3, second.value.mp3);
    EXPECT_EQ(describe(first.value.visemes), describe(second.value.visemes));
}

// Every neural clip is brought to one loudness without clipping, whatever
// the voice or its pace (espeak-ng's own level is the target).
TEST(NeuralTts, ClipsAreEquallyLoudAndNotClipped)
{
    TtsEngine *engine = engineOf(Engine::Neural);
    SKIP_WITHOUT(engine);
    for (const auto &[speaker, speed] : {std::pair{"1", 1.0}, {"2", 1.0}, {"1", 0.6}}) {
        const EngineResult<SpeechClip> clip =
            engine->synthesize("Would you like a cup of tea with your breakfast?", speaker, speed);
        ASSERT_TRUE(clip.ok) << clip.error;
        const fixture::DecodedAudio audio = fixture::decodeMp3(clip.value.mp3);
        ASSERT_TRUE(audio.ok);
        // Converts the 16-bit samples to float; dividing by 32768 then brings them into the range
        // from -1 to 1, which the loudness functions work with.
        std::vector<float> samples(audio.pcm.begin(), audio.pcm.end());
        float peak = 0;
        for (float &s : samples) {
            s /= 32768.0f;
            peak = std::max(peak, std::abs(s));
        }
        // Wider than the 0.2 dB allowed for plain samples further down, because this audio has
        // also been through MP3 encoding and decoding.
        EXPECT_NEAR(speechLoudnessDbfs(samples, audio.sampleRate), kSpeechLoudnessDbfs, 1.5)
            << speaker << " at " << speed;
        // A clipped sample would sit at 32767 / 32768, or nearly 1, and fail this.
        EXPECT_LT(peak, 0.99f) << speaker << " at " << speed;
    }
}

// --- the neural voices' phonemes and timing (no model needed) -----------------------

namespace {

// The symbols of a small voice: a space, punctuation and a few IPA sounds.
const VoiceSymbols &smallVoice()
{
    // One symbol and its number per line; the line of two spaces and a 3 is the space itself. ɹ
    // and ʒ are not in the list, and the cases for unknown sounds depend on that.
    static const VoiceSymbols symbols = VoiceSymbols::fromTokens(
        "_ 0\n^ 1\n$ 2\n  3\n. 10\n, 8\nh 20\nə 59\nl 24\no 27\nʊ 100\nw 35\nɜ 62\n"
        "ː 122\nˈ 120\nd 17\na 14\nɪ 74\nt 32\n");
    return symbols;
}

// Makes the code points comparable with U"" literals.
std::u32string asUtf32(const std::vector<std::int32_t> &points)
{
    return std::u32string(points.begin(), points.end());
}

} // namespace

struct PhonemeCase
{
    const char *name;
    std::string ipa;
    // The phonemes that remain, one code point each.
    std::u32string expected;
};

class VoicePhonemesTest : public testing::TestWithParam<PhonemeCase>
{
};

TEST_P(VoicePhonemesTest, KeepsWhatTheVoiceKnows)
{
    const PhonemeCase &c = GetParam();
    EXPECT_EQ(asUtf32(voicePhonemes(c.ipa, smallVoice())), c.expected);
}

// "ɹˈaɪt" loses only its ɹ, while the stress mark stays although its consonant is gone. In
// "cut_utf8" the last byte opens a two-byte character that never ends; it is dropped without an
// error, unlike in speakableText, which refuses such text.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoicePhonemesTest,
    testing::Values(PhonemeCase{"words_and_marks", "həlˈoʊ, wˈɜːld.", U"həlˈoʊ, wˈɜːld."},
                    PhonemeCase{"unknown_left_out", "ɹˈaɪt", U"ˈaɪt"},
                    PhonemeCase{"spaces_collapse_and_trim", "  hə   lo  ", U"hə lo"},
                    PhonemeCase{"only_unknown", "ɹʒ", U""},
                    PhonemeCase{"cut_utf8", std::string("ha\xC9"), U"ha"}),
    [](const testing::TestParamInfo<PhonemeCase> &info) { return std::string(info.param.name); });

TEST(VoiceSymbols, ReadsOneSymbolPerLineWithTheSpace)
{
    // A carriage return at the end of a line is tolerated. Lines with a longer symbol or without a
    // number are passed over, and reading goes on: the ˈ after "broken" must still be known.
    const VoiceSymbols symbols = VoiceSymbols::fromTokens("  3\nə 59\r\nab 7\nbroken\nˈ 120\n");
    EXPECT_TRUE(symbols.knows(' '));
    EXPECT_TRUE(symbols.knows(U'ə'));
    EXPECT_TRUE(symbols.knows(U'ˈ'));
    EXPECT_FALSE(symbols.knows('a')) << "a two-letter symbol is not a phoneme code point";
    EXPECT_FALSE(symbols.knows('b'));
    EXPECT_TRUE(VoiceSymbols::fromTokens("").empty());
}

struct SpanCase
{
    const char *name;
    // Each code point counts as one phoneme, stress marks, spaces and punctuation included.
    std::u32string phonemes;
    std::vector<int> frames; // start, its pad, then each phoneme and its pad, end
    std::string expected;    // [visemes,frames]...
};

// The cases state lengths in frames, which are easier to add up by hand than samples.
class VoiceVisemeSpansTest : public testing::TestWithParam<SpanCase>
{
};

TEST_P(VoiceVisemeSpansTest, FollowsTheVoicesDurations)
{
    const SpanCase &c = GetParam();
    const std::vector<std::int32_t> phonemes(c.phonemes.begin(), c.phonemes.end());
    std::ostringstream got;
    // A frame is 256 samples here.
    for (const VisemeSpan &span : voiceVisemeSpans(phonemes, c.frames, 256)) {
        // Spans must be whole frames; otherwise the division below would round the remainder away
        // and hide it.
        ASSERT_EQ(span.samples % 256, 0);
        got << '[' << span.visemes << ',' << span.samples / 256 << ']';
    }
    EXPECT_EQ(got.str(), c.expected);
}

// For n phonemes there must be 2n + 3 durations: 15 for the six of "həlˈoʊ". There the start gives
// 2 + 1 = 3 frames, h 3 + 0, ə 4 + 1 and l 5 + 0, while stress, o and ʊ add up to 1 + 0 + 6 + 1 +
// 7 + 0 = 15. "hə" would need 7 durations but has 5, so no spans come back. Without phonemes, the
// start and the end stay two silent spans, as merging is left to visemeEntries.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceVisemeSpansTest,
    testing::Values(
        // h ə l ˈ o ʊ: the stress mark joins the o, the diphthong is one span.
        SpanCase{"diphthong_and_stress",
                 U"həlˈoʊ",
                 {2, 1, 3, 0, 4, 1, 5, 0, 1, 0, 6, 1, 7, 0, 3},
                 "[0,3][12,3][1,5][14,5][8,15][0,3]"},
        // A word gap belongs to the sound before it (here the comma's pause).
        SpanCase{"gap_and_comma",
                 U"ət, də",
                 {1, 0, 4, 0, 3, 1, 9, 2, 2, 0, 3, 0, 5, 0, 2},
                 "[0,1][1,4][19,4][0,13][19,3][1,5][0,2]"},
        SpanCase{"durations_do_not_fit", U"hə", {1, 0, 2, 0, 3}, ""},
        SpanCase{"no_phonemes_is_silence", U"", {2, 1, 3}, "[0,3][0,3]"}),
    [](const testing::TestParamInfo<SpanCase> &info) { return std::string(info.param.name); });

TEST(VisemeEntries, MergesAndAddsUpToTheClip)
{
    // 22050 Hz: spans of 100, 341, 341, 1000 and 5 samples.
    const std::vector<VisemeSpan> spans = {
        {"0", 100}, {"12", 341}, {"12", 341}, {"1", 1000}, {"0", 5}};
    // The ends of the sounds are rounded, not their lengths. They lie at 100, 782, 1782 and 1787
    // samples, or 4.54, 35.46, 80.82 and 81.04 ms, which round to 5, 35, 81 and 81. The
    // differences are 5, 30, 46 and 0, and the entry of 0 is dropped.
    const std::vector<VisemeEntry> entries = visemeEntries(spans, 22050);
    EXPECT_EQ(describe(entries), "[0,5][12,30][1,46]") << "the last 5 samples round away";
    EXPECT_EQ(totalMs(entries), clipMilliseconds(1787, 22050));
}

TEST(SpeechLoudness, BringsSpeechToTheTargetWithoutClipping)
{
    // A quiet tone with a silent half, and one too loud to raise fully.
    std::vector<float> quiet(22050, 0.0f);
    std::vector<float> spiky(22050, 0.0f);
    // Fills only the first half of the second; the rest stays silent in both signals.
    for (std::size_t i = 0; i < 11025; ++i) {
        quiet[i] = 0.01f * static_cast<float>(std::sin(i * 0.05));
        spiky[i] = 0.05f * static_cast<float>(std::sin(i * 0.05));
    }
    // A single high sample: raising the tone to the target would push this one far past full
    // scale.
    spiky[500] = 0.9f;
    // Gives the loudness and the highest amplitude of 16-bit samples, measured after scaling them
    // to the range from -1 to 1.
    const auto level = [](const std::vector<std::int16_t> &pcm) {
        std::vector<float> f(pcm.begin(), pcm.end());
        float peak = 0;
        for (float &s : f) {
            s /= 32768.0f;
            peak = std::max(peak, std::abs(s));
        }
        return std::pair{speechLoudnessDbfs(f, 22050), peak};
    };
    const auto [quietLevel, quietPeak] = level(normalisedPcm(quiet, 22050));
    EXPECT_NEAR(quietLevel, kSpeechLoudnessDbfs, 0.2) << "the silent half does not count";
    const auto [spikyLevel, spikyPeak] = level(normalisedPcm(spiky, 22050));
    // The spike starts at 0.9 and can grow by little more than a tenth before it reaches full
    // scale, so the tone of 0.05 has to stay below the target.
    EXPECT_LT(spikyLevel, kSpeechLoudnessDbfs);
    // Turns the limit from decibels into an amplitude, by 10 to the power of dB / 20; -20 dB would
    // be 0.1. Meeting the limit closely shows that the clip was raised as far as the spike allows.
    EXPECT_NEAR(spikyPeak, std::pow(10.0, kSpeechPeakDbfs / 20.0), 0.01);
    // Pure silence has no finite level in decibels, so a fixed floor of -100 stands in for minus
    // infinity.
    EXPECT_EQ(speechLoudnessDbfs(std::vector<float>(1000, 0.0f), 22050), -100.0);
}

// The voices read espeak-ng's IPA with each clause's closing mark, as they
// were trained to.
TEST(EspeakIpa, ClausesKeepTheirMarks)
{
    EspeakSession &espeak = EspeakSession::instance();
    ASSERT_TRUE(espeak.available());
    const EngineResult<std::string> ipa = espeak.ipaPhonemes("Hello, world. How are you?", "en-us");
    ASSERT_TRUE(ipa.ok) << ipa.error;
    // Compares the exact IPA, so an espeak-ng with other pronunciations changes this string. What
    // matters for the voices is that the comma, the full stop and the question mark each follow
    // their clause directly.
    EXPECT_EQ(ipa.value, "həlˈoʊ, wˈɜːld. hˈaʊ ɑːɹ juː?");
    EXPECT_FALSE(espeak.ipaPhonemes("Hello", "no-such-voice").ok);
}

// --- spoken words ------------------------------------------------------------

struct SpokenCase
{
    const char *name;
    std::string text;
    // The text as handed to the voices, respelled only where they would misread it.
    std::string said;
};

class SpokenWordsTest : public testing::TestWithParam<SpokenCase>
{
};

TEST_P(SpokenWordsTest, WritesWordsAsTheyAreSaid)
{
    EXPECT_EQ(spokenWords(GetParam().text), GetParam().said);
}

// The context decides. "Mr." is replaced before a capitalised name, but "Dr. who" and "MR. scan"
// stay, and "No." becomes "Number" only when a digit follows. "Li" turns into "Lee" with its
// capital, while "li", "Li's" and "Zhangjiajie" are left alone. Yuan is respelled in either case
// and keeps its first letter as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpokenWordsTest,
    testing::Values(
        SpokenCase{"titles", "Thank you, Mr. Zhang. Ask Mrs Li or Dr. Chen.",
                   "Thank you, Mister Jahng. Ask Missus Lee or Doctor Chen."},
        SpokenCase{"title_without_a_name", "Dr. who? The MR. scan", "Dr. who? The MR. scan"},
        SpokenCase{"number_sign", "Gate No. 5, no. No.", "Gate Number 5, no. No."},
        SpokenCase{"yuan_in_any_case", "It is fifty yuan. Yuan, please",
                   "It is fifty yu\u00e1n. Yu\u00e1n, please"},
        SpokenCase{"names_only_with_a_capital", "Li Na has a li", "Lee Na has a li"},
        SpokenCase{"parts_of_words_kept", "Mrsa yuans Zhangjiajie Li's Mr2",
                   "Mrsa yuans Zhangjiajie Li's Mr2"},
        SpokenCase{"plain_text_untouched", "Good morning, class.", "Good morning, class."}),
    [](const testing::TestParamInfo<SpokenCase> &info) { return std::string(info.param.name); });

// A title's full stop is no sentence end: the voices read no pause and no
// falling tone after "Mister".
TEST(SpokenWords, TitleReadsAsOneClauseWithItsName)
{
    EspeakSession &espeak = EspeakSession::instance();
    ASSERT_TRUE(espeak.available());
    const EngineResult<std::string> ipa =
        espeak.ipaPhonemes(spokenWords("May I speak to Mr. Smith, please?"), "en");
    ASSERT_TRUE(ipa.ok) << ipa.error;
    // The sentence itself ends in a question mark, so a full stop in the IPA could only come from
    // the title.
    EXPECT_EQ(ipa.value.find('.'), std::string::npos) << ipa.value;
    // Only a space may stand between title and name. The "en" voice is asked for here, which says
    // "mister" without a final r.
    EXPECT_NE(ipa.value.find("mˈɪstə smˈɪθ"), std::string::npos) << ipa.value;
}

#ifdef KOUTOU_TEST_NEURAL_TTS
// Voices that cannot be loaded leave espeak-ng to answer, and the log says
// so as soon as the loading fails.
TEST(NeuralTts, WithoutItsVoicesEspeakAnswers)
{
    NeuralTtsSettings settings;
    // The process id keeps runs at the same time apart and makes it unlikely that the directory
    // exists; the check below confirms that no voices are there.
    settings.voicesDir = std::filesystem::temp_directory_path() /
                         ("koutou-no-voices-" + std::to_string(::getpid()));
    EXPECT_FALSE(NeuralTtsEngine::voicesPresent(settings));
    // Declared before the engine, so that it is destroyed after it: the engine's callback holds a
    // reference to it. A promise takes its value once, so a second warning would throw.
    std::promise<std::string> warned;
    auto espeak = std::make_unique<EspeakTtsEngine>();
    // Kept to look into the cache later, as the engine takes over ownership. It is valid only
    // while the engine lives.
    EspeakTtsEngine *fallback = espeak.get();
    NeuralTtsEngine engine(settings, std::move(espeak),
                           [&warned](const std::string &why) { warned.set_value(why); });
    // Works even if the warning has already come, as the promise holds the value until it is
    // fetched.
    std::future<std::string> warning = warned.get_future();
    // Waits with a limit, so that a loading which never reports fails the test instead of hanging
    // it.
    ASSERT_EQ(warning.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_NE(warning.get().find("espeak-ng answers"), std::string::npos);
    EXPECT_FALSE(engine.voicesLoaded());
    const EngineResult<SpeechClip> clip = engine.synthesize("Good night.", "1", 1.0);
    ASSERT_TRUE(clip.ok) << clip.error;
    EXPECT_EQ(fallback->cache().count(), 1u) << "espeak-ng made the clip";

    // Without a fallback and without a log callback the engine must still be usable and report the
    // failure in its result. Nothing waits for the loading here, so the request may arrive while
    // it is still going on.
    NeuralTtsEngine alone(settings, nullptr, nullptr);
    EXPECT_FALSE(alone.synthesize("Good night.", "1", 1.0).ok);
}

// A part is its samples, then one duration per id, then the number of ids. As the number comes
// last, the parts can only be told apart from the end: the final 1 means one duration, that
// duration of 1 frame means 3 samples, and the 3 before them closes the first part with 1 + 0 + 1
// = 2 frames, or 6 samples.
TEST(VitsOutput, SplitsAudioFromDurations)
{
    // Frames of 3 samples. One part: 2 frames, durations 1, 0, 1 for three
    // ids; then a second part of 1 frame, one id.
    const std::vector<float> joined = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1,   0, 1,
                                       3,    0.7f, 0.8f, 0.9f, 1,    1};
    const EngineResult<VitsSpeech> speech =
        splitVitsOutput(joined.data(), joined.size(), 22050, 3);
    ASSERT_TRUE(speech.ok) << speech.error;
    EXPECT_EQ(speech.value.samples,
              (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}));
    ASSERT_EQ(speech.value.parts.size(), 2u);
    EXPECT_EQ(speech.value.parts[0].frames, (std::vector<int>{1, 0, 1}));
    // Counts in the joined audio without the durations, so the second part starts right after the
    // first 6 samples and not at its place in the raw values.
    EXPECT_EQ(speech.value.parts[1].audioStart, 6u);
    EXPECT_EQ(speech.value.parts[1].frames, (std::vector<int>{1}));

    // Each row breaks one rule of the layout, so a splitter that skips a check accepts at least
    // one of them. With the empty row, data() may be null and the size is 0, and that has to fail
    // without a read.
    const std::vector<std::vector<float>> broken = {
        {},
        {0.1f, 0.2f, 0.5f},                // a count that is not whole
        {0.1f, 0.2f, 1, 9},                // more ids than values
        {0.1f, 0.2f, 0.3f, 0.4f, 2, 1},    // 2 frames need 6 samples
        {0.1f, 0.2f, 0.3f, 0, 1},          // no frames at all
        {0.1f, 0.2f, 0.3f, 1.5f, 1},       // a duration that is not whole
        {0.5f, 0.1f, 0.2f, 0.3f, 1, 1}};   // a sample left over before the part
    for (const std::vector<float> &values : broken) {
        EXPECT_FALSE(splitVitsOutput(values.data(), values.size(), 22050, 3).ok) << values.size();
    }
}
#endif
