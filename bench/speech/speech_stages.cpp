// Where the time of a pronunciation evaluation goes: the median time of
// each stage (speech activity, phone loop, forced alignment, recognition,
// scoring and markup) run one after the other, and the median of the whole
// evaluation as the server runs it (recognition beside the alignment), for
// a 5-word, a 14-word (4.3 seconds, also with the silence of a recording
// around it: the stages decode all of it, the evaluation only the speech)
// and a 20-word sentence.
//   speech_stages [repetitions] [decoders]   (default 7, and 2 of each role)
#include "EvaluationMarkup.h"
#include "PronunciationScoring.h"
#include "ReferenceText.h"
#include "SpeechActivity.h"
#include "SpeechFixture.h"
#include "SphinxSpeechScorer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>

using namespace koutou;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Keeps a result the compiler would otherwise drop.
template<typename T> void benchmarkSink(const T &value)
{
    static volatile std::size_t sink = 0;
    sink = sink + static_cast<std::size_t>(value);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The wall-clock time of a stage, and its processor time (fairer on a busy
// machine: the stages run on this thread).
struct Stage
{
    std::vector<double> wall;
    std::vector<double> cpu;
};

template<typename Work> void timed(Stage &stage, Work &&work)
{
    const Clock::time_point start = Clock::now();
    const double cpuStart = threadCpuMilliseconds();
    work();
    stage.wall.push_back(millisecondsSince(start));
    stage.cpu.push_back(threadCpuMilliseconds() - cpuStart);
}

std::vector<std::int16_t> roomNoise(double seconds)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<int> sample(-40, 40);
    std::vector<std::int16_t> noise(static_cast<std::size_t>(seconds * 16000));
    for (std::int16_t &s : noise) {
        s = static_cast<std::int16_t>(sample(random));
    }
    return noise;
}

struct StageTimes
{
    Stage activity, phoneLoop, alignment, recognition, markup, evaluation;
};

void measure(const std::string &text, double silenceSeconds, SphinxDecoder &aligner,
             SphinxDecoder &recognizer, SphinxSpeechScorer &scorer, int repetitions)
{
    // A recording holds quiet room noise before and after the reading.
    std::vector<std::int16_t> pcm = roomNoise(silenceSeconds);
    const std::vector<std::int16_t> reading = fixture::spokenAt16k(text);
    pcm.insert(pcm.end(), reading.begin(), reading.end());
    const std::vector<std::int16_t> after = roomNoise(silenceSeconds);
    pcm.insert(pcm.end(), after.begin(), after.end());
    const double seconds = static_cast<double>(pcm.size()) / 16000.0;
    const std::vector<ReferenceToken> tokens = referenceTokens(text);
    ReadingEvidence evidence;
    for (const ReferenceToken &token : tokens) {
        evidence.words.insert(evidence.words.end(), token.spoken.begin(), token.spoken.end());
    }
    for (const std::string &word : evidence.words) {
        evidence.phonesPerWord.push_back(aligner.phoneCount(word));
        evidence.hearable.push_back(recognizer.knows(word));
    }
    StageTimes times;
    std::string heard;
    int total = 0;
    for (int i = 0; i < repetitions; ++i) {
        timed(times.activity, [&] { benchmarkSink(speechActivity(pcm).hasSpeech()); });
        timed(times.phoneLoop, [&] { evidence.phoneLoop = aligner.phoneLoop(pcm); });
        timed(times.alignment, [&] { evidence.alignment = aligner.align(evidence.words, pcm); });
        timed(times.recognition, [&] { heard = recognizer.recognize(pcm); });
        timed(times.markup, [&] {
            std::istringstream stream(heard);
            evidence.recognised.clear();
            for (std::string word; stream >> word;) {
                evidence.recognised.push_back(word);
            }
            const PronunciationScores scores = scorePronunciation(evidence);
            benchmarkSink(evaluationMarkup(tokens, scores.words).size());
        });
        timed(times.evaluation, [&] { total = scorer.evaluate(pcm, text).value.total; });
    }
    const double evaluation = median(times.evaluation.wall);
    std::printf("%zu words, %.2f s recording (%.1f s of silence at either end)\n"
                "  activity %.1f ms, phone loop %.1f ms, alignment %.1f ms, recognition %.1f ms, "
                "scoring and markup %.2f ms\n"
                "  processor time: phone loop %.1f ms, alignment %.1f ms, recognition %.1f ms\n"
                "  evaluation %.0f ms (real-time factor %.3f), total %d, heard \"%s\"\n",
                evidence.words.size(), seconds, silenceSeconds, median(times.activity.wall),
                median(times.phoneLoop.wall), median(times.alignment.wall),
                median(times.recognition.wall), median(times.markup.wall),
                median(times.phoneLoop.cpu), median(times.alignment.cpu),
                median(times.recognition.cpu), evaluation, evaluation / 1000.0 / seconds, total,
                heard.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int decoders = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2; // as the server
    const SphinxModel model = SphinxModel::installedEnUs();
    const auto aligner = SphinxDecoder::create(model, SphinxDecoder::Role::Alignment);
    const auto recognizer = SphinxDecoder::create(model, SphinxDecoder::Role::Recognition);
    auto pool = std::make_shared<SphinxDecoderPool>(model, decoders);
    SphinxSpeechScorer scorer(pool);
    if (!aligner || !recognizer || !scorer.evaluate(fixture::spokenAt16k("Hello."), "Hello.").ok) {
        std::fprintf(stderr, "the speech models could not be loaded\n");
        return 1;
    }
    const std::string everyday =
        "Excuse me, could you tell me how to get to the nearest train station?";
    measure("I would like some tea.", 0, *aligner, *recognizer, scorer, repetitions);
    measure(everyday, 0, *aligner, *recognizer, scorer, repetitions);
    measure(everyday, 0.6, *aligner, *recognizer, scorer, repetitions);
    measure("After school on Friday my friends and I usually walk to the little park near the "
            "river and play football together.",
            0, *aligner, *recognizer, scorer, repetitions);
    return 0;
}
