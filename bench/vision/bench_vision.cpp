// Photo reading, translation and the dialogue engine of koutou-server:
// recognition time of a phone-size and a 12-megapixel photo of a printed
// page, translation throughput (seed sentences and word glosses), and the
// time of a scene by topic and of a free-talk turn.
#include "GlossaryTranslator.h"
#include "ScriptedDialogEngine.h"
#include "SeedData.h"
#include "SeedPhrases.h"
#include "TesseractPhotoReader.h"
#include "TextPageRenderer.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using koutou::testing::TextPageRenderer;

// Both photos are drawn from this one list, so the phone and 12-megapixel figures compare the same
// text at different sizes.
const std::vector<std::string> &pageText()
{
    static const std::vector<std::string> lines{
        "Unit 3  My Weekend",
        "",
        "Last Saturday I got up early because my family",
        "had a plan. We took the bus to the old town and",
        "visited a small museum near the river. My little",
        "brother liked the dinosaurs best. After lunch we",
        "walked along the water and bought ice cream.",
        "",
        "A: What did you do on Sunday?",
        "B: I stayed at home and finished my homework.",
        "A: Did you watch the football match in the evening?",
        "B: Yes, I did. It was very exciting!",
        "",
        "Read the text again and answer the questions.",
        "1. Where did the family go on Saturday?",
        "2. What did the little brother like best?",
    };
    return lines;
}

// A phone photo of a page: 1080 x 1440 pixels.
const std::vector<std::uint8_t> &phonePhoto()
{
    // The lambda runs once, on the first call. Later calls return the same encoded bytes, so
    // drawing and JPEG encoding are not repeated for each iteration.
    static const std::vector<std::uint8_t> bytes = [] {
        TextPageRenderer page(1080, 1440, 12);
        page.addLines(pageText(), 70, 80);
        page.addSpecks(80, 3, 900, 0, 1080, 1440);
        return page.jpeg(85);
    }();
    return bytes;
}

// A 12-megapixel photo of the same page: 4000 x 3000 pixels.
const std::vector<std::uint8_t> &largePhoto()
{
    static const std::vector<std::uint8_t> bytes = [] {
        // The page is laid out at 1000 x 750 and enlarged by 4.0 when encoded, which gives 4000 x
        // 3000, or 12 million pixels.
        TextPageRenderer page(1000, 750, 6);
        page.addLines(pageText(), 40, 30);
        return page.scaledJpeg(4.0, 85);
    }();
    return bytes;
}

// One reader with default settings serves all three photo benchmarks. It is built on first use,
// and whatever it sets up or keeps carries over from one benchmark to the next.
koutou::TesseractPhotoReader &reader()
{
    static koutou::TesseractPhotoReader instance;
    return instance;
}

// Loaded once, from a folder fixed at compile time. The translator and dialogue engine call this
// while they are being built, so the data is complete before them and destroyed after them at
// exit.
const koutou::SeedData &seed()
{
    static const koutou::SeedData data = koutou::loadSeedData(KOUTOU_SEED_DATA_DIR);
    return data;
}

// On Linux ru_maxrss counts kilobytes, so 204800 is reported as 200 MB. It is the peak of the
// whole process and never falls: a benchmark that runs later also shows the peak reached by those
// before it.
void reportPeakMemory(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_ReadPhonePhoto(benchmark::State &state)
{
    // Overwritten on each pass, so the counter shows the words of the last read and not a sum over
    // the iterations. A change in this number means that the recognised text changed, not just its
    // speed.
    std::size_t words = 0;
    for (auto _ : state) {
        auto text = reader().read(phonePhoto());
        words = text.value.words.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["words"] = double(words);
    reportPeakMemory(state);
}
BENCHMARK(BM_ReadPhonePhoto)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_Read12MegapixelPhoto(benchmark::State &state)
{
    std::size_t words = 0;
    for (auto _ : state) {
        auto text = reader().read(largePhoto());
        words = text.value.words.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["words"] = double(words);
    reportPeakMemory(state);
}
BENCHMARK(BM_Read12MegapixelPhoto)->Unit(benchmark::kMillisecond)->MinTime(5);

// Times parse instead of read, so the figure covers the call that turns a photo into dialogue
// items and can be set against BM_ReadPhonePhoto on the same bytes.
void BM_ParsePhonePhotoAsDialog(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader().parse(phonePhoto(), "DIALOG"));
    }
}
BENCHMARK(BM_ParsePhonePhotoAsDialog)->Unit(benchmark::kMillisecond)->MinTime(3);

// Flattens the English side of the seed scenes into one list, in scene and line order. Repeated
// sentences stay in, so they weigh on the throughput as often as they occur.
std::vector<std::string> seedSentences()
{
    std::vector<std::string> sentences;
    for (const auto &entry : seed().scenes) {
        for (const auto &line : entry.scene.lines) {
            sentences.push_back(line.en);
        }
    }
    return sentences;
}

void translateAll(benchmark::State &state, const std::vector<std::string> &sentences)
{
    // Built on the first call and shared by the three translation benchmarks, so building the
    // phrase table stays outside the timed loop.
    static koutou::GlossaryTranslator translator(koutou::phraseTableOf(seed()));
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string &sentence : sentences) {
            benchmark::DoNotOptimize(translator.translate(sentence));
            bytes += sentence.size();
        }
    }
    // An item is one sentence: 100 iterations over six sentences count as 600 items. The bytes
    // were already summed inside the loop, so they are not multiplied again.
    state.SetItemsProcessed(std::int64_t(state.iterations() * sentences.size()));
    state.SetBytesProcessed(std::int64_t(bytes));
}

void BM_TranslateSeedSentences(benchmark::State &state)
{
    static const std::vector<std::string> sentences = seedSentences();
    translateAll(state, sentences);
}
BENCHMARK(BM_TranslateSeedSentences)->Unit(benchmark::kMicrosecond);

// The longest text a translation request may carry: 10 000 bytes of prose;
// goal < 5 s.
void BM_TranslateLongestText(benchmark::State &state)
{
    std::string text;
    // Whole 57-byte sentences are added until the length reaches at least 10000, which takes 176
    // copies and ends at 10032 bytes.
    while (text.size() < 10000) {
        text += "The weather is nice today and we walk to the old bridge. ";
    }
    // The list holds a single element, so one item in the report is the entire text.
    translateAll(state, {text});
}
BENCHMARK(BM_TranslateLongestText)->Unit(benchmark::kMillisecond);

void BM_GlossUnknownSentences(benchmark::State &state)
{
    static const std::vector<std::string> sentences{
        "My grandmother grows tomatoes and beans in her small garden.",
        "We usually play basketball with our classmates after school.",
        "Could you tell me where the nearest bus stop is?",
        "The museum was crowded, so we went to the park instead.",
        "He is taller than his brother but younger than his sister.",
        "I have been learning English for three years."};
    translateAll(state, sentences);
}
BENCHMARK(BM_GlossUnknownSentences)->Unit(benchmark::kMicrosecond);

koutou::ScriptedDialogEngine &dialog()
{
    static koutou::ScriptedDialogEngine engine(seed());
    return engine;
}

void BM_SceneFromTopic(benchmark::State &state)
{
    const std::vector<std::string> topics{"我想练习在餐厅点餐", "job interview", "去医院看医生",
                                          "xyzzy"};
    // The index runs on across iterations and wraps with the modulo: calls 0 to 3 take the four
    // topics in order and call 4 starts over. The reported time is therefore a mean over the
    // topics.
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dialog().sceneFromTopic("A1", topics[i++ % topics.size()]));
    }
}
BENCHMARK(BM_SceneFromTopic)->Unit(benchmark::kMicrosecond);

void BM_FreeTalkTurn(benchmark::State &state)
{
    // Untimed preparation: the opening line, ten student and teacher pairs and a last student line
    // make a history of 1 + 20 + 1 = 22 entries.
    const auto first = dialog().firstExchange("13800138000#1", "A1").value;
    std::vector<std::string> history{first.teacher.first + ":" + first.teacher.second};
    for (int k = 0; k < 10; ++k) {
        history.push_back("Student:I like it very much.");
        const auto next =
            dialog().nextExchange("13800138000#1", history, "I like it very much.", 80, "A1").value;
        history.push_back(next.teacher.first + ":" + next.teacher.second);
    }
    // The student's line goes into the history before the engine is asked, as in the loop above,
    // and the same words are passed as the current utterance. The timed loop adds nothing more, so
    // each iteration works on a history of the same length.
    history.push_back("Student:I play football.");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            dialog().nextExchange("13800138000#1", history, "I play football.", 85, "A1"));
    }
}
BENCHMARK(BM_FreeTalkTurn)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
