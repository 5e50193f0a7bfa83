/*
 * Removes repeated words from a transcript and works out how long a transcript may be. cutOne
 * looks for one repeat by comparing normalised keys and cuts it from the words; withoutRepeats
 * calls it until it finds none, so a cut can bring a further repeat to light. Separately,
 * speechSeconds measures the span of speech in the samples, and maxTranscriptTokens turns a length
 * in seconds into a token limit.
 */
#include "TranscriptRepeats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace koutou::neural {

namespace {

constexpr std::size_t kShortestRepeatedPhrase = 3;
constexpr std::size_t kShortestUnfinishedRepeat = 2;

// Bytes from 0x80 up are kept, so that letters outside ASCII in UTF-8 still count. "Don't,"
// becomes "dont"; a word of ASCII punctuation alone gives an empty key and matches other such
// words.
std::string keyOf(const std::string &word)
{
    std::string key;
    for (const char c : word) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || u >= 0x80) {
            key += static_cast<char>(std::tolower(u));
        }
    }
    return key;
}

bool endsSentence(const std::string &word)
{
    for (auto it = word.rbegin(); it != word.rend(); ++it) {
        if (*it == '.' || *it == '?' || *it == '!') {
            return true;
        }
        if (*it != '"' && *it != '\'' && *it != ')') {
            return false;
        }
    }
    return false;
}

// The caller must make sure that both runs of k lie within `keys`.
bool sameRun(const std::vector<std::string> &keys, std::size_t a, std::size_t b, std::size_t k)
{
    return std::equal(keys.begin() + static_cast<long>(a), keys.begin() + static_cast<long>(a + k),
                      keys.begin() + static_cast<long>(b));
}

// One repeat cut out, the first found from the start; false when none.
bool cutOne(std::vector<std::string> &words)
{
    std::vector<std::string> keys;
    for (const std::string &w : words) {
        keys.push_back(keyOf(w));
    }
    const std::size_t n = words.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool sentenceStart = i == 0 || endsSentence(words[i - 1]);
        // The bound leaves room for a second copy after the first. Shorter runs are tried before
        // longer ones at the same start.
        for (std::size_t k = 1; i + 2 * k <= n; ++k) {
            if (!sameRun(keys, i, i + k, k)) {
                continue;
            }
            // One or two words count as a repeat here if they form a whole sentence: "Yes. Yes."
            // is cut, "yes yes" is not.
            const bool sentence = sentenceStart && endsSentence(words[i + k - 1]);
            const bool thirdWord = k == 1 && i + 3 <= n && keys[i + 2] == keys[i];
            if (k >= kShortestRepeatedPhrase || sentence || thirdWord) {
                const std::size_t copies = thirdWord ? 2 : 1;
                // `end` is one past the last word to cut. For "no no no no" at i = 0, it starts at
                // 0 + 1 + 2 = 3, the loop moves it to 4, and words 1 to 3 go.
                std::size_t end = i + k + copies * k;
                if (thirdWord) {
                    while (end < n && keys[end] == keys[i]) {
                        ++end;
                    }
                }
                // The last copy's closing mark stays when the first has none.
                std::string closing;
                // "go home now go home now." keeps its full stop: "." is taken from the last word
                // before the erase removes it, then added to the first "now".
                if (!endsSentence(words[i + k - 1]) && endsSentence(words[end - 1])) {
                    closing = words[end - 1].substr(words[end - 1].find_last_not_of(".?!\"')") + 1);
                }
                words.erase(words.begin() + static_cast<long>(i + k),
                            words.begin() + static_cast<long>(end));
                words[i + k - 1] += closing;
                return true;
            }
        }
    }
    // An unfinished last sentence that starts the one before it again.
    if (n >= 2 && !endsSentence(words.back())) {
        // Finds where the last two sentences start. In "We went home. We went", start is 3 and
        // previous 0; the tail of 2 words is shorter than the 3 before it and matches their
        // beginning, so the words are cut back to 3.
        std::size_t start = n;
        while (start > 0 && !endsSentence(words[start - 1])) {
            --start;
        }
        if (start > 0) {
            std::size_t previous = start - 1;
            while (previous > 0 && !endsSentence(words[previous - 1])) {
                --previous;
            }
            const std::size_t tail = n - start;
            if (tail >= kShortestUnfinishedRepeat && tail < start - previous &&
                sameRun(keys, previous, start, tail)) {
                words.resize(start);
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::vector<std::string> withoutRepeats(std::vector<std::string> words)
{
    // Each successful cut shortens the list, so the loop ends.
    while (cutOne(words)) {
    }
    return words;
}

std::string withoutRepeats(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    const std::vector<std::string> kept = withoutRepeats(words);
    if (kept == words) {
        return text;
    }
    // Reached after a cut. Words are joined by single spaces, and a leading space in the text is
    // kept.
    std::string joined = text.empty() || text[0] != ' ' ? "" : " ";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        joined += (i == 0 ? "" : " ") + kept[i];
    }
    return joined;
}

// 2.5 seconds allow 12 + 15 = 27 tokens; a negative length counts as 0 and still leaves 12.
int maxTranscriptTokens(double speechSeconds)
{
    return 12 + static_cast<int>(std::ceil(6.0 * std::max(0.0, speechSeconds)));
}

double speechSeconds(const std::vector<short> &pcm16kMono)
{
    constexpr std::size_t kFrame = 320; // 20 ms
    constexpr double kFloor = 60.0;     // RMS of near silence
    std::vector<double> rms;
    // Samples left over after the last full frame are ignored. The sum is a double, as the squares
    // of 320 loud samples would overflow an int.
    for (std::size_t at = 0; at + kFrame <= pcm16kMono.size(); at += kFrame) {
        double sum = 0;
        for (std::size_t i = at; i < at + kFrame; ++i) {
            sum += double(pcm16kMono[i]) * pcm16kMono[i];
        }
        rms.push_back(std::sqrt(sum / kFrame));
    }
    if (rms.empty()) {
        return 0;
    }
    // A tenth of the amplitude is 20 dB down: a peak of 3000 sets 300, while a peak of 400 is held
    // at the floor of 60.
    const double threshold = std::max(kFloor, 0.1 * *std::max_element(rms.begin(), rms.end()));
    // `first` starts beyond `last`, so a recording with no frame over the threshold gives 0. Quiet
    // frames between loud ones count: frames 10 to 59 make 50 * 320 / 16000 = 1 second.
    std::size_t first = rms.size();
    std::size_t last = 0;
    for (std::size_t f = 0; f < rms.size(); ++f) {
        if (rms[f] >= threshold) {
            first = std::min(first, f);
            last = f;
        }
    }
    return first > last ? 0.0 : double(last - first + 1) * kFrame / 16000.0;
}

} // namespace koutou::neural
