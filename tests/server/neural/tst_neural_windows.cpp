// Long recordings are scored in windows (each a model run of bounded
// memory): the frames put together are as many as one whole run gives and
// say the same letters.
#include "ModelFolder.h"
#include "NeuralSpeech.h"
#include "SpeechFixture.h"
#include "Wav2Vec2Model.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace koutou::neural;

namespace {

TEST(ScoringWindows, GiveTheFramesOfOneWholeRun)
{
    const NeuralSpeechSettings settings;
    const auto folder = findModelFolder(settings.scoringModel);
    if (!folder) {
        GTEST_SKIP() << settings.scoringModel << " is not in the hub's cache";
    }
    std::vector<std::int16_t> pcm;
    const auto &sentences = koutou::fixture::everydaySentences();
    for (std::size_t i = 0; pcm.size() < 25 * 16000; ++i) {
        const auto spoken = koutou::fixture::spokenAt16k(sentences[i % sentences.size()]);
        pcm.insert(pcm.end(), spoken.begin(), spoken.end());
        pcm.insert(pcm.end(), 4000, 0);
    }
    pcm.resize(25 * 16000 + 1234); // not a whole number of frames
    NeuralSpeechSettings scoringOnly = settings;
    scoringOnly.recognitionModel = "none/none";
    const NeuralSpeech speech = startNeuralSpeech(scoringOnly, nullptr);
    ASSERT_TRUE(speech.letters && speech.letters->usable());
    const auto windowed = speech.letters->posteriors(pcm);
    ASSERT_TRUE(windowed.ok) << windowed.error;
    const Wav2Vec2Model whole(*folder);
    const koutou::CtcPosteriors expected = whole.posteriors(pcm, 2);
    ASSERT_EQ(windowed.value.frames, expected.frames);
    ASSERT_EQ(windowed.value.tokens, expected.tokens);
    // The letters each says (best token per frame, repeats and blanks
    // dropped): the windows' CTC spikes may sit a frame apart and a window
    // hears less context than the whole (on this recording 18 of 344
    // letters differ, about as many as between two margins), but the
    // letters are the same but for a few; frames put together at the wrong
    // place would repeat or drop whole words.
    const auto letters = [](const koutou::CtcPosteriors &p) {
        std::vector<int> out;
        int previous = -1;
        for (int f = 0; f < p.frames; ++f) {
            int top = 0;
            for (int t = 1; t < p.tokens; ++t) {
                top = p.at(f, t) > p.at(f, top) ? t : top;
            }
            if (top != previous && top != 0) {
                out.push_back(top);
            }
            previous = top;
        }
        return out;
    };
    const std::vector<int> a = letters(windowed.value);
    const std::vector<int> b = letters(expected);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    ASSERT_GT(b.size(), 100u);
    EXPECT_LE(row[b.size()], b.size() * 8 / 100)
        << row[b.size()] << " letters differ of " << b.size();
    // A short recording is one run, as before.
    const std::vector<std::int16_t> shortPcm(pcm.begin(), pcm.begin() + 3 * 16000);
    const auto shortRun = speech.letters->posteriors(shortPcm);
    ASSERT_TRUE(shortRun.ok);
    EXPECT_EQ(shortRun.value.frames, whole.posteriors(shortPcm, 2).frames);
}

} // namespace
