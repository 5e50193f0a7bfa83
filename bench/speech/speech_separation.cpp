// Scoring separation over the everyday sentences: the mean total of
// reading the reference, of reading another sentence, and of silence.
//   speech_separation [-v]   -v prints every evaluation
#include "SpeechFixture.h"
#include "SphinxSpeechScorer.h"

#include <cstdio>
#include <cstring>
#include <future>

using namespace koutou;

// Speaks each sentence, then starts five evaluations of it as concurrent tasks: one on its own
// audio, three on the audio of other sentences and one on silence. The tasks share one scorer over
// a pool created with 4. A second loop collects the results in sentence order and adds up the
// totals for the closing line.
int main(int argc, char **argv)
{
    const bool verbose = argc > 1 && std::strcmp(argv[1], "-v") == 0;
    auto pool = std::make_shared<SphinxDecoderPool>(SphinxModel::installedEnUs(), 4);
    SphinxSpeechScorer scorer(pool);
    const std::vector<std::string> &sentences = fixture::everydaySentences();
    const std::size_t n = sentences.size();
    std::vector<std::vector<std::int16_t>> audio;
    for (const std::string &s : sentences) {
        audio.push_back(fixture::spokenAt16k(s));
    }
    struct Row
    {
        std::future<EngineResult<Evaluation>> same;
        std::vector<std::future<EngineResult<Evaluation>>> other;
        std::future<EngineResult<Evaluation>> silence;
    };
    const std::vector<std::int16_t> quiet(2 * 16000, 0);
    // Sized once, after everything the tasks refer to: on an early exit the futures are destroyed
    // first, and each waits for its task while the scorer and audio still exist.
    std::vector<Row> rows(n);
    for (std::size_t i = 0; i < n; ++i) {
        rows[i].same = std::async(std::launch::async,
                                  [&, i] { return scorer.evaluate(audio[i], sentences[i]); });
        // The index wraps round: with 20 sentences, i = 15 and shift 7 give 22 % 20 = 2. A count
        // of 1, 7 or 13 would pair a sentence with itself.
        for (const std::size_t shift : {1u, 7u, 13u}) {
            rows[i].other.push_back(std::async(std::launch::async, [&, i, shift] {
                return scorer.evaluate(audio[(i + shift) % n], sentences[i]);
            }));
        }
        rows[i].silence =
            std::async(std::launch::async, [&, i] { return scorer.evaluate(quiet, sentences[i]); });
    }
    double same = 0;
    double other = 0;
    double silence = 0;
    int worstSame = 100;
    int worstOther = 0;
    int otherCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Waits for the task, so the printed order doesn't depend on which finishes first; a
        // future gives its result only once.
        const Evaluation right = rows[i].same.get().value;
        same += right.total;
        worstSame = std::min(worstSame, right.total);
        if (verbose) {
            std::printf("SAME  %3d (pron %3d flu %3d) %s\n      heard: %s\n", right.total,
                        right.pron, right.flu, right.displayText.c_str(), right.text.c_str());
        }
        for (auto &future : rows[i].other) {
            const Evaluation wrong = future.get().value;
            other += wrong.total;
            worstOther = std::max(worstOther, wrong.total);
            ++otherCount;
            if (verbose) {
                std::printf("OTHER %3d (pron %3d flu %3d) %s\n", wrong.total, wrong.pron, wrong.flu,
                            wrong.displayText.c_str());
            }
        }
        silence += rows[i].silence.get().value.total;
    }
    // With two sentences, same totals of 90 and 80 and six others summing to 180 give 85.0 - 30.0
    // = 55.0 points.
    std::printf("mean total: same sentence %.1f (lowest %d), another sentence %.1f (highest %d), "
                "silence %.1f; separation %.1f points\n",
                same / n, worstSame, other / otherCount, worstOther, silence / n,
                same / n - other / otherCount);
    return 0;
}
