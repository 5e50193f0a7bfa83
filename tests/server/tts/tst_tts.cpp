// Speech synthesis: the viseme list of espeak-ng's phoneme events, the text
// the voices can read, the MP3 clips and their cache.
#include "EspeakTtsEngine.h"
#include "SpeakableText.h"
#include "SpeechClipCache.h"
#include "SpeechFixture.h"
#include "VisemeTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <set>
#include <sstream>
#include <thread>

using namespace koutou;

namespace {

int totalMs(const std::vector<VisemeEntry> &entries)
{
    return std::accumulate(entries.begin(), entries.end(), 0,
                           [](int sum, const VisemeEntry &e) { return sum + e.durationMs; });
}

std::string describe(const std::vector<VisemeEntry> &entries)
{
    std::ostringstream out;
    for (const VisemeEntry &e : entries) {
        out << '[' << e.visemes << ',' << e.durationMs << ']';
    }
    return out.str();
}

} // namespace

// --- viseme timeline -------------------------------------------------------

struct TimelineCase
{
    const char *name;
    std::vector<PhonemeMark> marks;
    std::int64_t samples;
    int rate;
    std::string expected;
};

class VisemeTimelineTest : public testing::TestWithParam<TimelineCase>
{
};

TEST_P(VisemeTimelineTest, BuildsEntries)
{
    const TimelineCase &c = GetParam();
    const std::vector<VisemeEntry> entries = visemeTimeline(c.marks, c.samples, c.rate);
    EXPECT_EQ(describe(entries), c.expected);
    EXPECT_EQ(totalMs(entries), clipMilliseconds(c.samples, c.rate));
}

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
    bool ok;
    std::string expected; // the text, or a part of the error
};

class SpeakableTextTest : public testing::TestWithParam<TextCase>
{
};

TEST_P(SpeakableTextTest, KeepsWhatEnglishSpeechCanSay)
{
    const TextCase &c = GetParam();
    const EngineResult<std::string> result = speakableText(c.input, 40);
    ASSERT_EQ(result.ok, c.ok) << result.value << result.error;
    if (c.ok) {
        EXPECT_EQ(result.value, c.expected);
    } else {
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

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
    SpeechClipCache cache(3500);
    cache.insert("a", clip);
    cache.insert("b", clip);
    cache.insert("c", clip);
    ASSERT_EQ(cache.count(), 3u);
    ASSERT_TRUE(cache.find("a")); // "b" is now the oldest
    cache.insert("d", clip);
    EXPECT_TRUE(cache.find("a"));
    EXPECT_FALSE(cache.find("b"));
    EXPECT_TRUE(cache.find("c"));
    EXPECT_TRUE(cache.find("d"));
    EXPECT_LE(cache.sizeBytes(), 3500u);

    SpeechClip other;
    other.mp3.assign(1000, 9);
    EXPECT_EQ(cache.insert("d", other).mp3, clip.mp3); // the first clip of a key stays
    EXPECT_EQ(cache.find("d")->mp3, clip.mp3);
    EXPECT_EQ(cache.count(), 3u);
    SpeechClip huge;
    huge.mp3.assign(5000, 1);
    cache.insert("huge", huge); // larger than the whole cache: not kept
    EXPECT_FALSE(cache.find("huge"));
    EXPECT_EQ(cache.count(), 3u);
}

// --- the engine ------------------------------------------------------------------

struct ClipCase
{
    std::string text;
    std::string speaker;
    double speed;
};

class TtsClipTest : public testing::TestWithParam<ClipCase>
{
protected:
    static EspeakTtsEngine &engine()
    {
        static EspeakTtsEngine instance;
        return instance;
    }
};

// The clip is an MP3 that decodes to mono audio at the reported rate, and
// its viseme list covers the decoded length within one 50 ms frame and ends
// in silence.
TEST_P(TtsClipTest, ClipDecodesAndVisemesCoverIt)
{
    const ClipCase &c = GetParam();
    const EngineResult<SpeechClip> clip = engine().synthesize(c.text, c.speaker, c.speed);
    ASSERT_TRUE(clip.ok) << clip.error;
    const fixture::DecodedAudio audio = fixture::decodeMp3(clip.value.mp3);
    ASSERT_TRUE(audio.ok);
    EXPECT_EQ(audio.channels, 1);
    EXPECT_EQ(audio.sampleRate, clip.value.sampleRate);
    EXPECT_EQ(clip.value.sampleRate, 22050);
    const double decodedMs = audio.pcm.size() * 1000.0 / audio.sampleRate;
    EXPECT_GT(decodedMs, 300.0);
    EXPECT_NEAR(totalMs(clip.value.visemes), decodedMs, 50.0);

    ASSERT_GE(clip.value.visemes.size(), 3u);
    EXPECT_EQ(clip.value.visemes.back().visemes, "0");
    std::set<std::string> spoken;
    for (const VisemeEntry &entry : clip.value.visemes) {
        EXPECT_TRUE(fixture::validVisemeText(entry.visemes)) << entry.visemes;
        EXPECT_GT(entry.durationMs, 0);
        spoken.insert(entry.visemes);
    }
    EXPECT_GE(spoken.size(), 3u) << describe(clip.value.visemes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TtsClipTest,
                         testing::Values(ClipCase{"Good morning, how are you?", "1", 1.0},
                                         ClipCase{"Hi.", "1", 1.0},
                                         ClipCase{"Well Done!", "2", 1.0},
                                         ClipCase{"The library opens at nine in the morning, "
                                                  "and closes at six in the evening.",
                                                  "1", 0.5},
                                         ClipCase{"Could you speak more slowly, please?", "2", 2.0},
                                         ClipCase{"你好 Tom, nice to meet you 😀", "1", 1.0}));

// espeak-ng carries its pitch phase from one utterance to the next: the
// cache is what makes a repeated request give the same bytes, and a clip
// made again differs only by a few samples.
TEST(TtsEngine, SameRequestGivesTheSameBytes)
{
    EspeakTtsEngine cached;
    const EngineResult<SpeechClip> first = cached.synthesize("Nice to meet you.", "1", 1.0);
    const EngineResult<SpeechClip> second = cached.synthesize("Nice to meet you.", "1", 1.0);
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_EQ(first.value.mp3, second.value.mp3);
    EXPECT_EQ(describe(first.value.visemes), describe(second.value.visemes));
    EXPECT_EQ(cached.cache().count(), 1u);

    EspeakTtsEngine uncached({0, 1000});
    const EngineResult<SpeechClip> again = uncached.synthesize("Nice to meet you.", "1", 1.0);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(uncached.cache().count(), 0u);
    ASSERT_EQ(again.value.visemes.size(), first.value.visemes.size());
    for (std::size_t i = 0; i < again.value.visemes.size(); ++i) {
        EXPECT_EQ(again.value.visemes[i].visemes, first.value.visemes[i].visemes);
        EXPECT_NEAR(again.value.visemes[i].durationMs, first.value.visemes[i].durationMs, 10);
    }
}

TEST(TtsEngine, SpeakersAndSpeedsSoundDifferent)
{
    EspeakTtsEngine engine({0, 1000});
    const std::string text = "Let's go to the park this afternoon.";
    const EngineResult<SpeechClip> teacher = engine.synthesize(text, "1", 1.0);
    const EngineResult<SpeechClip> robot = engine.synthesize(text, "2", 1.0);
    const EngineResult<SpeechClip> slow = engine.synthesize(text, "1", 0.5);
    const EngineResult<SpeechClip> fast = engine.synthesize(text, "1", 2.0);
    ASSERT_TRUE(teacher.ok && robot.ok && slow.ok && fast.ok);
    EXPECT_NE(teacher.value.mp3, robot.value.mp3);
    EXPECT_GT(totalMs(slow.value.visemes), totalMs(teacher.value.visemes) * 1.5);
    EXPECT_LT(totalMs(fast.value.visemes), totalMs(teacher.value.visemes) * 0.75);
}

struct RefusalCase
{
    const char *name;
    std::string text;
    std::string speaker;
    double speed;
    std::string error;
};

class TtsRefusalTest : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(TtsRefusalTest, FailsClearly)
{
    const RefusalCase &c = GetParam();
    EspeakTtsEngine engine;
    const EngineResult<SpeechClip> clip = engine.synthesize(c.text, c.speaker, c.speed);
    EXPECT_FALSE(clip.ok);
    EXPECT_NE(clip.error.find(c.error), std::string::npos) << clip.error;
    EXPECT_TRUE(clip.value.mp3.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TtsRefusalTest,
    testing::Values(
        RefusalCase{"empty", "", "1", 1.0, "no English"},
        RefusalCase{"chinese", "你好", "1", 1.0, "no English"},
        RefusalCase{"ten_thousand_characters", std::string(10000, 'a'), "1", 1.0, "at most 1000"},
        RefusalCase{"unknown_speaker", "Hello", "3", 1.0, "speakerId"},
        RefusalCase{"nan_speed", "Hello", "1", std::numeric_limits<double>::quiet_NaN(), "speed"},
        RefusalCase{"zero_speed", "Hello", "1", 0.0, "speed"}),
    [](const testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

// espeak-ng is used from several request threads at once: each clip is
// whole, and threads asking for the same text get the same bytes.
TEST(TtsEngine, ConcurrentRequestsGiveWholeClips)
{
    const std::vector<std::string> &sentences = fixture::everydaySentences();
    constexpr std::size_t kTexts = 6;
    constexpr std::size_t kThreads = 4;
    EspeakTtsEngine shared;
    std::vector<std::vector<SpeechClip>> got(kThreads, std::vector<SpeechClip>(kTexts));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t k = 0; k < kTexts; ++k) {
                const std::size_t i = (k + t) % kTexts;
                got[t][i] = shared.synthesize(sentences[i], i % 2 ? "2" : "1", 1.0).value;
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < kTexts; ++i) {
        const fixture::DecodedAudio audio = fixture::decodeMp3(got[0][i].mp3);
        ASSERT_TRUE(audio.ok) << sentences[i];
        EXPECT_NEAR(totalMs(got[0][i].visemes), audio.pcm.size() * 1000.0 / audio.sampleRate, 50.0);
        for (std::size_t t = 1; t < kThreads; ++t) {
            EXPECT_EQ(got[t][i].mp3, got[0][i].mp3) << sentences[i];
        }
    }
}
