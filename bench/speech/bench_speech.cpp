// Real-time factor (processing time / audio length) of speech synthesis and
// of pronunciation evaluation, for a 5-word and a 20-word sentence. The
// counter "rtf" is the figure by the wall clock, "rtf_cpu" by the process's
// processor time (fairer on a busy machine); goals: synthesis <= 0.1,
// evaluation <= 0.5. Also the time to refuse what cannot be scored (a
// recording over 60 s, a reference without English words), evaluation and
// recognition together; goal < 2 s each.
#include "EspeakTtsEngine.h"
#include "SpeechFixture.h"
#include "SphinxSpeechRecognizer.h"
#include "SphinxSpeechScorer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

using namespace koutou;

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

const std::string kFiveWords = "I would like some tea.";
const std::string kTwentyWords = "After school on Friday my friends and I usually walk to the "
                                 "little park near the river and play football together.";

const std::string &sentence(std::int64_t words)
{
    return words == 5 ? kFiveWords : kTwentyWords;
}

void BM_SynthesisRtf(benchmark::State &state)
{
    EspeakTtsEngine engine({0, 1000}); // no cache: every call synthesises
    const std::string &text = sentence(state.range(0));
    double audioSeconds = 0;
    double busySeconds = 0;
    const double cpuStart = cpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const EngineResult<SpeechClip> clip = engine.synthesize(text, "1", 1.0);
        busySeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(clip.value.mp3.data());
        int ms = 0;
        for (const VisemeEntry &e : clip.value.visemes) {
            ms += e.durationMs;
        }
        audioSeconds += ms / 1000.0;
    }
    state.counters["audio_s"] = audioSeconds / state.iterations();
    state.counters["rtf"] = busySeconds / audioSeconds;
    state.counters["rtf_cpu"] = (cpuSeconds() - cpuStart) / audioSeconds;
}

void BM_EvaluationRtf(benchmark::State &state)
{
    static auto pool = std::make_shared<SphinxDecoderPool>(SphinxModel::installedEnUs(), 1);
    SphinxSpeechScorer scorer(pool);
    const std::string &text = sentence(state.range(0));
    const std::vector<std::int16_t> audio = fixture::spokenAt16k(text);
    scorer.evaluate(audio, text); // loads the models
    const double seconds = audio.size() / 16000.0;
    double busySeconds = 0;
    const double cpuStart = cpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const EngineResult<Evaluation> e = scorer.evaluate(audio, text);
        busySeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(e.value.total);
    }
    state.counters["audio_s"] = seconds;
    state.counters["rtf"] = busySeconds / (seconds * state.iterations());
    state.counters["rtf_cpu"] = (cpuSeconds() - cpuStart) / (seconds * state.iterations());
}

// Arg: seconds of silence; reference "Hello", or "?!" for the 1 s case.
void BM_BadInputRejection(benchmark::State &state)
{
    static auto pool = std::make_shared<SphinxDecoderPool>(SphinxModel::installedEnUs(), 2);
    SphinxSpeechScorer scorer(pool);
    SphinxSpeechRecognizer recognizer(pool);
    const std::size_t seconds = std::size_t(state.range(0));
    const std::vector<std::int16_t> audio(seconds * 16000, 0);
    const std::string reference = seconds > 1 ? "Hello" : "?!";
    double worst = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const EngineResult<Evaluation> e = scorer.evaluate(audio, reference);
        const EngineResult<std::string> heard = recognizer.recognize(audio, "en");
        worst = std::max(
            worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (e.ok) {
            state.SkipWithError("a bad input was scored");
            break;
        }
        benchmark::DoNotOptimize(heard.ok);
    }
    state.counters["worst_s"] = worst;
    state.counters["goal_met"] = worst < 2.0 ? 1 : 0;
}

} // namespace

BENCHMARK(BM_BadInputRejection)
    ->Arg(61)
    ->Arg(600)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SynthesisRtf)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EvaluationRtf)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
