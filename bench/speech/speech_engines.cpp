// The two speech engines side by side, on one run:
//  - word level on voices the scoring was not tuned on (flite and festival
//    voices) and sentences outside the seed content: how often a one-word
//    swap is marked worse than the rest of its sentence and red, and how
//    many words of correct readings are red;
//  - sentence level: right sentence minus wrong sentence (the everyday
//    sentences, the teacher's voice), silence, correct readings by espeak's
//    en-us and en-gb voices;
//  - recognition: word error rate on 42 synthesised sentences;
//  - latency: a 4 s line's evaluation and recognition, median of warm runs;
//  - memory: the process's peak resident size; start to first answer.
//  - (neural) the typical errors named on minimal pairs, and tips on words
//    of correct readings.
//  - (sounds) one-sound swaps on voices the scoring was not calibrated on,
//    and recognition without repeats on clips with trailing quiet or noise;
//    (sounds-margins, sounds-margins-dev) the margins of the sounds heard
//    alone, one line per word, to choose their scale on the development
//    voices.
//   speech_engines [--engine neural|sphinx|both|issues|issues-dev|sounds|sounds-dev|
//                            sounds-only|sounds-margins|sounds-margins-dev|repeats|latency]
//                  [--whisper NAME]
//                  [--window full|recording] [--threads N] [-v]
//   speech_engines --probe REFERENCE [VOICE] [SAID]   one reading in detail
#include "CtcSpeechScorer.h"
#include "EspeakSession.h"
#include "EspeakTtsEngine.h"
#include "NeuralSpeech.h"
#include "SoundSwaps.h"
#include "SpeechActivity.h"
#include "SpeechFixture.h"
#include "SphinxSpeechRecognizer.h"
#include "SphinxSpeechScorer.h"
#include "TranscribingRecognizer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <regex>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace koutou;

namespace {

using Clock = std::chrono::steady_clock;

// The clock behind this is the steady one, so a change of the system time during a long run cannot
// bend or reverse a measured duration.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes the list by value, so sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values: {1, 2, 3, 4} gives v[2] = 3. The latency loops take nine runs,
// so the fifth smallest is reported and a slow first run does not move it. An empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Set by -v in main and read by the measuring functions, which then print a line for single
// readings beside the totals. It changes what is printed and not what is counted.
bool verbose = false;

// --- voices ---------------------------------------------------------------

std::vector<std::int16_t> readWav(const std::filesystem::path &file)
{
    // Walks the RIFF chunks of the file until it meets the samples and returns them as 16 kHz
    // mono. An empty vector means there was no usable file. The samples are taken as 16-bit
    // without looking at the format's bit depth, so the synthesisers called here have to write
    // that.
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 44 bytes is the length of the plain WAV header. A file that could not be opened leaves no
    // bytes at all and ends here too.
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
        return {};
    }
    int rate = 0;
    int channels = 1;
    // The first 12 bytes are "RIFF", the total size and "WAVE"; the first chunk starts after them.
    // Each chunk is a 4-byte name, a 4-byte size and then its data, hence the 8 in the offsets
    // below.
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::string id(bytes.data() + pos, 4);
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + pos + 4, 4);
        if (id == "fmt ") {
            std::uint16_t ch = 0;
            // Inside "fmt " the data starts at pos + 8 with a 2-byte format tag, so the channel
            // count is at pos + 10 and the sample rate at pos + 12. The chunk has to come before
            // "data", because the samples are converted with these values as soon as they are
            // found.
            std::memcpy(&ch, bytes.data() + pos + 10, 2);
            std::uint32_t r = 0;
            std::memcpy(&r, bytes.data() + pos + 12, 4);
            rate = static_cast<int>(r);
            channels = ch;
        } else if (id == "data") {
            // The size in the header is capped by the bytes that are really there, so a header
            // claiming more than the file holds does not make the copy read past the buffer.
            // Halving turns bytes into 16-bit samples and drops an odd last byte.
            const std::size_t n = std::min<std::size_t>(size, bytes.size() - pos - 8) / 2;
            std::vector<std::int16_t> pcm(n);
            std::memcpy(pcm.data(), bytes.data() + pos + 8, n * 2);
            if (channels == 2) {
                std::vector<std::int16_t> mono(n / 2);
                for (std::size_t i = 0; i < mono.size(); ++i) {
                    // The two channels are added as int before the halving: 30000 + 30000 = 60000
                    // would not fit 16 bits, while the average, 30000, does.
                    mono[i] = static_cast<std::int16_t>((pcm[2 * i] + pcm[2 * i + 1]) / 2);
                }
                pcm.swap(mono);
            }
            return rate == 16000 ? pcm : fixture::resample(pcm, rate, 16000);
        }
        // Chunks start on even offsets, so an odd size is followed by one padding byte. A chunk of
        // 5 bytes moves pos by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    return {};
}

std::string shellQuoted(const std::string &text)
{
    // Inside single quotes the shell leaves every character as it is except the quote itself. That
    // one is written by closing the quotes, adding an escaped quote and opening them again, so
    // Let's becomes 'Let'\''s'. Without this the apostrophe would end the argument early.
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A synthesiser outside this project: "flite:slt", "festival".
std::vector<std::int16_t> spokenBy(const std::string &voice, const std::string &text)
{
    // The process number keeps two runs of the program apart and the counter keeps the calls
    // within one run apart, so no synthesiser writes over a file another call is still to read.
    static int counter = 0;
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::filesystem::path wav = dir / ("speech-engines-" + std::to_string(getpid()) + "-" +
                                             std::to_string(++counter) + ".wav");
    std::string command;
    // The prefix picks the synthesiser and the rest names its voice: "flite:slt" gives "slt".
    // flite and festival write a WAV file and go on to the padding at the end. An "espeak:" voice
    // is spoken in this process, and any other name, such as "teacher", goes to the fixture's
    // voice; both of these return at once, without the added quiet.
    if (voice.rfind("flite:", 0) == 0) {
        command =
            "flite -voice " + voice.substr(6) + " -t " + shellQuoted(text) + " -o " + wav.string();
    } else if (voice == "festival") {
        command = "echo " + shellQuoted(text) + " | text2wave -o " + wav.string();
    } else if (voice.rfind("espeak:", 0) == 0) {
        const EngineResult<EspeakSpeech> speech =
            EspeakSession::instance().speak(text, {voice.substr(7), 160}, 60 * 22050);
        return speech.ok ? fixture::resample(speech.value.pcm, speech.value.sampleRate, 16000)
                         : std::vector<std::int16_t>{};
    } else {
        return fixture::spokenAt16k(text);
    }
    // The redirection is put after the whole command, so in the festival pipeline it applies to
    // text2wave and leaves the output of echo in the pipe. A synthesiser that is not installed
    // gives a non-zero status and so an empty recording, which the caller hands on to the engine.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        return {};
    }
    std::vector<std::int16_t> pcm = readWav(wav);
    std::filesystem::remove(wav);
    // Half a second of quiet on either side, like a recording.
    std::vector<std::int16_t> padded(8000, 0);
    padded.insert(padded.end(), pcm.begin(), pcm.end());
    padded.insert(padded.end(), 8000, 0);
    return padded;
}

// --- text -------------------------------------------------------------------

std::vector<std::string> normalisedWords(const std::string &text)
{
    // Splits at everything that is not a letter, a digit or an apostrophe and lowers the case, so
    // "Let's walk!" gives "let's" and "walk". The word lists of the swaps are compared with this
    // form, which is why their words are written in lower case.
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word; without it a text that stops on a letter would lose that
    // word. The casts to unsigned char are needed because the character functions are undefined
    // for negative values, which bytes outside ASCII can be.
    for (const char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'') {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Words as a word error rate counts them: besides case and punctuation,
// the usual standard normalisation of English transcripts, so that a
// number written in digits or an American spelling is not an error:
// number words as digits, British spellings as American ones, unit
// abbreviations spelt out.
std::vector<std::string> werWords(const std::string &text)
{
    // The reference and the transcript both go through this table, so a word need not be right in
    // itself, it must only come out alike on both sides: "seven" and "7" both end as "7". Words
    // are looked up one at a time, so singular and plural need their own entries.
    static const std::map<std::string, std::string> same = {
        {"zero", "0"},
        {"one", "1"},
        {"two", "2"},
        {"three", "3"},
        {"four", "4"},
        {"five", "5"},
        {"six", "6"},
        {"seven", "7"},
        {"eight", "8"},
        {"nine", "9"},
        {"ten", "10"},
        {"eleven", "11"},
        {"twelve", "12"},
        {"twenty", "20"},
        {"thirty", "30"},
        {"fifty", "50"},
        {"hundred", "100"},
        {"colour", "color"},
        {"favourite", "favorite"},
        {"kilometres", "kilometers"},
        {"kilometre", "kilometer"},
        {"km", "kilometers"},
        {"metres", "meters"},
        {"centre", "center"},
        {"theatre", "theater"},
        {"neighbour", "neighbor"},
        {"grey", "gray"},
        {"travelling", "traveling"},
        {"realise", "realize"},
        {"organise", "organize"},
        {"programme", "program"},
    };
    std::vector<std::string> words = normalisedWords(text);
    for (std::string &word : words) {
        const auto it = same.find(word);
        if (it != same.end()) {
            word = it->second;
        }
    }
    return words;
}

// The least number of words to insert, delete or replace to turn one list into the other, kept in
// two rows instead of a full table. "she has two dogs" against "she has three dogs" gives 1.
int editDistance(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    // prev[j] is the cost of making the first j words of b out of the words of a handled so far.
    // Before any word of a that is j insertions, so an empty a returns b.size().
    std::vector<int> prev(b.size() + 1);
    std::vector<int> cur(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        prev[j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The three choices are dropping a word of a, inserting a word of b, and pairing the
            // two words, which is free when they are equal.
            cur[j] = std::min(
                {prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        }
        std::swap(prev, cur);
    }
    // The rows are swapped after each word of a, so the finished row is in prev and cur holds the
    // older one.
    return prev[b.size()];
}

// Word scores out of the evaluation markup, one per spoken word of the tokens.
std::vector<std::pair<std::string, std::string>> markedWords(const std::string &markup)
{
    std::vector<std::pair<std::string, std::string>> words;
    // Matches a six-digit lower-case colour and then text without an opening bracket. The
    // expression is static because building a regex costs far more than using it, and this runs
    // for every reading.
    static const std::regex tag(R"(\[color=(#[0-9a-f]{6})\]([^\[]*)\[/color\])");
    for (auto it = std::sregex_iterator(markup.begin(), markup.end(), tag);
         it != std::sregex_iterator(); ++it) {
        // The text comes first in the pair and the colour second, the reverse of their order in
        // the markup. The colour keeps its "#", as measure compares it with full strings such as
        // "#00ac73".
        words.emplace_back((*it)[2].str(), (*it)[1].str());
    }
    return words;
}

// --- sentences ---------------------------------------------------------------

// Forty-two sentences for recognition: the twenty everyday ones and the
// first twenty-two from outside the seed content.
std::vector<std::string> recognitionSentences()
{
    std::vector<std::string> s = fixture::everydaySentences();
    const std::vector<std::string> &outside = fixture::outsideSentences();
    // The outside list must hold at least 22 sentences, or the end iterator would point past it.
    // main also uses the length of this list to tell the first rendering of the teacher's clips
    // from the later ones.
    s.insert(s.end(), outside.begin(), outside.begin() + 22);
    return s;
}

// The voice says `spoken` while the scorer is given `reference`, so the evaluation meets one word
// that does not fit the sound. The other words are the same in both and serve as the comparison.
struct Swap
{
    std::string reference;
    std::string spoken; // one word changed
    std::string word;   // the reference word that was swapped, lower case
};

// Each word must appear in its reference in the form normalisedWords gives. measure finds the word
// by that form; if it is not found, the case still counts but can be neither worse nor red.
std::vector<Swap> swaps()
{
    return {
        {"I would like a cup of coffee.", "I would like a cup of tea.", "coffee"},
        {"She has two dogs at home.", "She has three dogs at home.", "two"},
        {"The cat is sleeping on the sofa.", "The dog is sleeping on the sofa.", "cat"},
        {"We will meet at the station.", "We will meet at the airport.", "station"},
        {"He is reading a long letter.", "He is writing a long letter.", "reading"},
        {"Open the door, please.", "Close the door, please.", "open"},
        {"My brother likes green apples.", "My brother likes red apples.", "green"},
        {"The shop opens at nine.", "The shop opens at ten.", "nine"},
        {"I left my bag in the car.", "I left my bag in the bus.", "car"},
        {"They live near the river.", "They live near the sea.", "river"},
        {"Put the milk in the fridge.", "Put the fish in the fridge.", "milk"},
        {"Her shoes are very small.", "Her shoes are very big.", "small"},
        {"Can I borrow your pencil?", "Can I borrow your phone?", "pencil"},
        {"The film starts at seven.", "The film ends at seven.", "starts"},
        {"Let's walk to the market.", "Let's drive to the market.", "walk"},
        {"It was a cold winter morning.", "It was a warm winter morning.", "cold"},
    };
}

// Minimal pairs: a word said with one of the typical errors of Mandarin
// speakers, and the error's class.
struct MinimalPair
{
    // As with Swap, the voice reads `spoken` and the scorer gets `reference`. The altered spelling
    // makes an ordinary voice produce the error, as in "sink" for "think".
    std::string reference;
    std::string spoken;
    std::string word;
    // Compared as a string with the issue the scorer reports for the word, so the spelling has to
    // be the scorer's own.
    std::string issue;
};

// Read by the flite and festival voices in measureIssues. Each entry costs two evaluations per
// voice, one of the wrong reading and one of the right one.
std::vector<MinimalPair> minimalPairs()
{
    return {
        {"I think so.", "I sink so.", "think", "th"},
        {"Thank you very much.", "Sank you very much.", "thank", "th"},
        {"That is my bag.", "Dat is my bag.", "that", "th"},
        {"It is very cold.", "It is wery cold.", "very", "v_w"},
        {"I like red wine.", "I like red vine.", "wine", "w_v"},
        {"Turn on the light.", "Turn on the right.", "light", "l_r"},
        {"Please read it again.", "Please lead it again.", "read", "l_r"},
        {"Good night, mother.", "Good light, mother.", "night", "l_n"},
        {"The sheep is white.", "The ship is white.", "sheep", "long_short_i"},
        {"Please sit down.", "Please seat down.", "sit", "long_short_i"},
        {"It was a bad day.", "It was a bed day.", "bad", "ae_e"},
        {"I can speak English.", "I can supeak English.", "speak", "cluster_broken"},
        {"Close the door.", "Close the doo.", "door", "final_dropped"},
        {"The food is good.", "The food is goo.", "good", "final_dropped"},
    };
}

// Other minimal pairs, for working on the class naming with espeak's voices
// (the figures above are measured on voices and pairs it was not tuned on).
std::vector<MinimalPair> developmentPairs()
{
    return {
        {"I thought so.", "I sought so.", "thought", "th"},
        {"This is mine.", "Dis is mine.", "this", "th"},
        {"My mouth hurts.", "My mouse hurts.", "mouth", "th"},
        {"We have a van.", "We have a wan.", "van", "v_w"},
        {"Seven days left.", "Sewen days left.", "seven", "v_w"},
        {"The weather is nice.", "The veather is nice.", "weather", "w_v"},
        {"I want water.", "I vant water.", "want", "w_v"},
        {"I like rice.", "I like lice.", "rice", "l_r"},
        {"The glass is full.", "The grass is full.", "glass", "l_r"},
        {"No problem at all.", "Lo problem at all.", "no", "l_n"},
        {"The lamp is on.", "The namp is on.", "lamp", "l_n"},
        {"Please leave now.", "Please live now.", "leave", "long_short_i"},
        {"He will fill it.", "He will feel it.", "fill", "long_short_i"},
        {"I have a pan.", "I have a pen.", "pan", "ae_e"},
        {"The man is tall.", "The men is tall.", "man", "ae_e"},
        {"Please stop here.", "Please sutop here.", "stop", "cluster_broken"},
        {"I like the blue one.", "I like the bulue one.", "blue", "cluster_broken"},
        {"Give me the cup.", "Give me the cu.", "cup", "final_dropped"},
        {"He is my friend.", "He is my frien.", "friend", "final_dropped"},
        {"I like milk.", "I like milka.", "milk", "vowel_added"},
    };
}

// Two ratios come from these counts: named over cases for errors that were made, and correctTipped
// over correctWords for tips given where nothing was wrong. They are kept together because naming
// errors more eagerly would raise both.
struct IssueFigures
{
    int cases = 0;
    int named = 0;         // the right class
    int correctWords = 0;  // words of correct readings
    int correctTipped = 0; // of them with a tip
};

// Reads every pair twice per voice, once with the error and once right, both scored against the
// same reference. The development flag changes the voices and the pairs together, so that work on
// the class naming does not touch the set the figures are quoted from.
IssueFigures measureIssues(SpeechScorer &scorer, bool development = false)
{
    IssueFigures f;
    const std::vector<std::string> voices =
        development ? std::vector<std::string>{"espeak:en-us", "espeak:en"}
                    : std::vector<std::string>{"flite:slt", "flite:rms", "flite:awb", "festival"};
    for (const std::string &voice : voices) {
        for (const MinimalPair &pair : development ? developmentPairs() : minimalPairs()) {
            const auto wrong = scorer.evaluate(spokenBy(voice, pair.spoken), pair.reference);
            const auto right = scorer.evaluate(spokenBy(voice, pair.reference), pair.reference);
            // A pair counts only when both readings were scored. Otherwise one of the two ratios
            // would gain cases that the other lacks.
            if (!wrong.ok || !right.ok) {
                continue;
            }
            ++f.cases;
            std::string found;
            for (const EvaluatedWord &w : wrong.value.words) {
                // The evaluated word goes through normalisedWords first, so capitals and
                // punctuation do not hide the match with the lower-case pair word. If the word is
                // not found, `found` stays empty and matches no class, as every pair names one.
                if (normalisedWords(w.word) == std::vector<std::string>{pair.word}) {
                    found = w.issue;
                }
            }
            f.named += found == pair.issue ? 1 : 0;
            for (const EvaluatedWord &w : right.value.words) {
                ++f.correctWords;
                f.correctTipped += w.tip.empty() ? 0 : 1;
                if (verbose && !w.tip.empty()) {
                    std::printf("  [%s] %s: tip %s on \"%s\" read right\n", voice.c_str(),
                                pair.reference.c_str(), w.issue.c_str(), w.word.c_str());
                }
            }
            if (verbose) {
                std::printf("  [%s] %s -> %s (want %s) %s\n", voice.c_str(), pair.spoken.c_str(),
                            found.c_str(), pair.issue.c_str(), wrong.value.displayText.c_str());
            }
        }
    }
    return f;
}

// --- one-sound swaps ------------------------------------------------------

struct SoundFigures
{
    // "worse" compares the swapped word with the rest of its own sentence, "red" looks at the
    // word's own score. A swap can therefore be red and still not worse, when another word of the
    // sentence is red too.
    int cases = 0, worse = 0, red = 0;
    int covered = 0, named = 0; // swaps of the ten classes; the right tip
    int correctWords = 0, correctRed = 0, correctTipped = 0;
    // withSounds counts the swapped words that came with scores for their sounds and is the base
    // for located, so a word without them does not count as wrongly located.
    int located = 0, withSounds = 0;                  // the worst sound in the swapped letters
    std::map<std::string, std::pair<int, int>> redBy; // where: red, cases
};

// The letters a spoken spelling changes in a reference word: [first, last)
// of the word's letters outside their common start and end.
std::pair<std::size_t, std::size_t> changedLetters(const std::string &word, const std::string &said)
{
    // The common start is taken first and the common end from what is left. For "think" said as
    // "sink" the start is 0 and the common end is "ink", 3 letters, so the range is [0, 2), the
    // "th".
    std::size_t start = 0;
    while (start < word.size() && start < said.size() && word[start] == said[start]) {
        ++start;
    }
    std::size_t end = 0;
    // Both bounds subtract the common start, so that no letter is counted in the start and the end
    // at once. In "speak" said as "supeak" the start is "s" and the end stops at "peak".
    while (end < word.size() - start && end < said.size() - start &&
           word[word.size() - 1 - end] == said[said.size() - 1 - end]) {
        ++end;
    }
    // An inserted sound changes no letter of the reference word, so the range would be empty. It
    // is widened to one letter: "speak" against "supeak" gives [1, 2), the "p" beside the added
    // vowel.
    return {start, std::max(word.size() - end, start + 1)};
}

// Scores every swap twice per voice, once as said wrongly and once as said right. The wrong
// reading fills the figures on finding, naming and locating the error; the right one fills the
// false alarms. The voices are a parameter so that the same code serves the development and the
// measured set.
SoundFigures measureSounds(SpeechScorer &scorer, const std::vector<std::string> &voices)
{
    SoundFigures f;
    for (const std::string &voice : voices) {
        for (const SoundSwap &swap : soundSwaps()) {
            const auto wrong = scorer.evaluate(spokenBy(voice, swap.spoken), swap.reference);
            const auto right = scorer.evaluate(spokenBy(voice, swap.reference), swap.reference);
            if (!wrong.ok || !right.ok) {
                std::printf("  %s failed: %s%s\n", voice.c_str(), wrong.error.c_str(),
                            right.error.c_str());
                continue;
            }
            ++f.cases;
            int swapped = -1;
            // One above the best rank, so the first other word of the sentence replaces it. In the
            // same way -1 for `swapped` means the word has not been met yet.
            int restMin = 3;
            bool isRed = false;
            std::string issue, tip;
            const EvaluatedWord *evaluated = nullptr;
            for (const EvaluatedWord &w : wrong.value.words) {
                // Ranks by score: 70 and more is 2, 45 to 69 is 1, below 45 is 0, which counts as
                // red. Comparing ranks and not scores means that 68 beside 60 is no difference,
                // while 68 beside 72 is one.
                const int rank = w.score >= 70 ? 2 : w.score >= 45 ? 1 : 0;
                // The first match is taken as the swapped word. If the word occurs again in the
                // sentence, the later one is treated as part of the rest.
                if (swapped < 0 && normalisedWords(w.word) == std::vector<std::string>{swap.word}) {
                    swapped = rank;
                    isRed = rank == 0;
                    issue = w.issue;
                    tip = w.tip;
                    evaluated = &w;
                } else {
                    restMin = std::min(restMin, rank);
                }
            }
            // The comparison is strict, so the swapped word must rank below every other word. Rank
            // 1 with all others at 2 counts; rank 0 beside another word at 0 does not.
            f.worse += swapped >= 0 && swapped < restMin ? 1 : 0;
            f.red += isRed ? 1 : 0;
            f.redBy[swap.where].first += isRed ? 1 : 0;
            f.redBy[swap.where].second += 1;
            // An empty issue marks a swap that none of the tip classes covers. Such a swap counts
            // for being worse and red but stays out of the naming ratio, since there is no right
            // tip to give.
            if (!swap.issue.empty()) {
                ++f.covered;
                // The class alone is not enough here: the word must also carry a tip text.
                // measureIssues is looser and compares the class only.
                f.named += !tip.empty() && issue == swap.issue ? 1 : 0;
            }
            std::string soundsText;
            if (evaluated && !evaluated->sounds.empty()) {
                ++f.withSounds;
                // The spoken spelling of the swapped word.
                const auto saidWords = normalisedWords(swap.spoken);
                const auto refWords = normalisedWords(swap.reference);
                std::string said;
                // The two sentences are matched by position, so a swap must leave the number of
                // words before the swapped one unchanged. Once the spoken spelling is known, it
                // can be compared letter by letter with the reference word.
                for (std::size_t i = 0; i < refWords.size() && i < saidWords.size(); ++i) {
                    said = refWords[i] == swap.word ? saidWords[i] : said;
                }
                const auto [first, last] = changedLetters(swap.word, said);
                // Running offset of the current sound within the word. It rests on the sounds'
                // letters following one another without gaps. For "think" with the change [0, 2),
                // a sound "th" at 0 overlaps, while an "i" at 2 does not, as 2 < 2 is false.
                std::size_t at = 0;
                // One above 100, so that even a sound scored 100 is taken as the worst when it is
                // the first.
                int worstScore = 101;
                bool inChange = false;
                for (const SoundScore &sound : evaluated->sounds) {
                    const bool overlaps = at < last && at + sound.letters.size() > first;
                    if (sound.score < worstScore) {
                        worstScore = sound.score;
                        inChange = overlaps;
                    } else if (sound.score == worstScore && overlaps) {
                        inChange = true;
                    }
                    at += sound.letters.size();
                    soundsText += sound.letters + ":" + std::to_string(sound.score) + " ";
                }
                f.located += inChange ? 1 : 0;
            }
            if (verbose) {
                std::printf("  [%s] heard wrong \"%s\" right \"%s\" for \"%s\"\n", voice.c_str(),
                            wrong.value.text.c_str(), right.value.text.c_str(),
                            swap.reference.c_str());
                for (const auto *reading : {&wrong.value, &right.value}) {
                    std::printf("  [%s] worst sounds of a %s reading:", voice.c_str(),
                                reading == &right.value ? "right" : "wrong");
                    for (const EvaluatedWord &w : reading->words) {
                        // Starts at 100 and takes only lower scores, so a word whose sounds all
                        // reach 100 is printed with no letters before the "=100".
                        int worstSound = 100;
                        std::string worstLetters;
                        for (const SoundScore &sound : w.sounds) {
                            if (sound.score < worstSound) {
                                worstSound = sound.score;
                                worstLetters = sound.letters;
                            }
                        }
                        std::printf(" %s@%s=%d", w.word.c_str(), worstLetters.c_str(), worstSound);
                    }
                    std::printf("\n");
                }
            }
            for (const EvaluatedWord &w : right.value.words) {
                ++f.correctWords;
                // The same limit of 45 as for the swapped word, so that misses and false alarms
                // are measured with one definition of red.
                f.correctRed += w.score < 45 ? 1 : 0;
                f.correctTipped += w.tip.empty() ? 0 : 1;
                if (verbose && (w.score < 45 || !w.tip.empty())) {
                    std::printf("  [%s] right \"%s\": %s %d %s\n", voice.c_str(),
                                swap.reference.c_str(), w.word.c_str(), w.score, w.issue.c_str());
                }
            }
            if (verbose) {
                std::printf("  [%s] %-28s %s%s %s want %s | %s| %s\n", voice.c_str(),
                            swap.spoken.c_str(), isRed ? "RED " : "",
                            swapped >= 0 && swapped < restMin ? "worse" : "NOT-WORSE",
                            issue.c_str(), swap.issue.c_str(), soundsText.c_str(),
                            wrong.value.displayText.c_str());
            }
        }
    }
    return f;
}

// The margins of the sounds heard alone, one line per word: of the swapped
// word in each wrong reading (its sounds on the changed letters) and of
// every word of the correct readings, for choosing the margins' scale on
// voices apart from the measured ones.
void dumpAloneMargins(CtcSpeechScorer &scorer, const std::vector<std::string> &voices)
{
    // Smallest margins among the sounds that were heard alone and touch the letters [first, last).
    // The two minima are taken separately and may come from different sounds. 1e9 is left when no
    // such sound was found, so that value in the output means "nothing to measure" and not a very
    // good margin.
    const auto worst = [](const WordReading &w, std::size_t first, std::size_t last) {
        double free = 1e9, confusable = 1e9;
        for (const SoundReading &sound : w.sounds) {
            const bool overlaps =
                sound.letters.first < last && sound.letters.first + sound.letters.count > first;
            if (overlaps && sound.heardAlone) {
                free = std::min(free, sound.aloneMargin);
                confusable = std::min(confusable, sound.aloneConfusableMargin);
            }
        }
        return std::pair{free, confusable};
    };
    for (const std::string &voice : voices) {
        for (const SoundSwap &swap : soundSwaps()) {
            const auto wrong =
                scorer.evaluateInDetail(spokenBy(voice, swap.spoken), swap.reference);
            const auto right =
                scorer.evaluateInDetail(spokenBy(voice, swap.reference), swap.reference);
            if (!wrong.ok || !right.ok) {
                continue;
            }
            const auto saidWords = normalisedWords(swap.spoken);
            const auto refWords = normalisedWords(swap.reference);
            std::string said;
            // Finds the spoken spelling by position, as measureSounds does, so that the changed
            // letters mean the same in both.
            for (std::size_t i = 0; i < refWords.size() && i < saidWords.size(); ++i) {
                said = refWords[i] == swap.word ? saidWords[i] : said;
            }
            const auto [first, last] = changedLetters(swap.word, said);
            for (const WordReading &w : wrong.value.words) {
                // One WRONG line per reading, for the first word that equals the swapped one. Its
                // fields are voice, word, place of the swap, the two margins and the word's score.
                if (w.word == swap.word) {
                    const auto [free, confusable] = worst(w, first, last);
                    std::printf("WRONG %s %s %s %.2f %.2f %d\n", voice.c_str(), swap.word.c_str(),
                                swap.where.c_str(), free, confusable, w.score);
                    break;
                }
            }
            for (const WordReading &w : right.value.words) {
                // A correct reading has no changed letters, so the range covers the whole word and
                // the line shows its weakest sound. These lines give the spread that a scale must
                // leave unpunished.
                const auto [free, confusable] = worst(w, 0, w.word.size());
                std::string detail;
                for (const SoundReading &sound : w.sounds) {
                    char text[64];
                    std::snprintf(text, sizeof text, " %s:%.1f/%.1f",
                                  w.word.substr(sound.letters.first, sound.letters.count).c_str(),
                                  sound.aloneMargin, sound.aloneConfusableMargin);
                    detail += text;
                }
                // The fourth field is the swapped word of the sentence, which tells which sentence
                // a common word such as "the" came from. The detail text starts with a space of
                // its own, hence no space before its place in the format.
                std::printf("RIGHT %s %s %s %.2f %.2f %d%s\n", voice.c_str(), w.word.c_str(),
                            swap.word.c_str(), free, confusable, w.score, detail.c_str());
            }
            // Written out after each swap, so that a long run sent to a file or a pipe can be
            // followed and keeps its lines if it is stopped.
            std::fflush(stdout);
        }
    }
}

// Whether a transcript says something twice that its reference says once:
// a run of three or more words (or a whole sentence of two) that appears
// again right after itself, anywhere.
bool repeatsItself(const std::string &heard, const std::string &reference)
{
    const std::vector<std::string> words = normalisedWords(heard);
    const std::vector<std::string> ref = normalisedWords(reference);
    // How often the run of k words starting at `at` in w occurs in the other list. With fewer than
    // k words there the loop does not start and the result is 0.
    const auto count = [](const std::vector<std::string> &w, std::size_t at, std::size_t k,
                          const std::vector<std::string> &in) {
        int n = 0;
        for (std::size_t i = 0; i + k <= in.size(); ++i) {
            n += std::equal(w.begin() + long(at), w.begin() + long(at + k), in.begin() + long(i))
                     ? 1
                     : 0;
        }
        return n;
    };
    for (std::size_t k = 2; 2 * k <= words.size(); ++k) {
        for (std::size_t i = 0; i + 2 * k <= words.size(); ++i) {
            if (std::equal(words.begin() + long(i), words.begin() + long(i + k),
                           words.begin() + long(i + k)) &&
                count(words, i, k, ref) < 2 && (k >= 3 || k == ref.size())) {
                return true;
            }
        }
    }
    return false;
}

// --- recognition ------------------------------------------------------------

// The teacher's voice breathes: each rendering of a sentence differs a
// little (its noise), and one rendering of the 42 sentences heard by the
// same model gave 8.9 % or 13.5 % word errors depending on what was spoken
// before. So each sentence is rendered three times, all of them before
// anything else speaks, and the word error rate is over the 126 clips.
constexpr int kTeacherRenderings = 3;

// Keeps the sentence beside its 16 kHz audio, because a sentence whose synthesis failed is left
// out and positions alone would no longer tell which text belongs to which clip.
struct RecognitionClip
{
    std::string text;
    std::vector<std::int16_t> pcm;
};

// The list is built on the first call and kept, so every engine measured in one run hears exactly
// the same audio. main makes that first call before any other speech is produced. The clips stand
// rendering by rendering, which main uses to pick out the first one.
const std::vector<RecognitionClip> &teacherClips()
{
    static const std::vector<RecognitionClip> clips = [] {
        std::vector<RecognitionClip> all;
        for (int r = 0; r < kTeacherRenderings; ++r) {
            EspeakTtsEngine fresh; // an empty cache: every rendering is spoken anew
            for (const std::string &s : recognitionSentences()) {
                const auto clip = fresh.synthesize(s, "1", 1.0);
                if (!clip.ok) {
                    continue;
                }
                // The engine delivers MP3 at its own rate while the recognisers are fed 16 kHz
                // samples, so each clip is decoded and resampled once here and not within a timed
                // or repeated step.
                const auto audio = fixture::decodeMp3(clip.value.mp3);
                all.push_back({s, fixture::resample(audio.pcm, audio.sampleRate, 16000)});
            }
        }
        return all;
    }();
    return clips;
}

// Both are percentages. They can exceed 100, since words the recogniser adds count as errors while
// only the words of the reference are in the divisor.
struct WordErrors
{
    double teacher = 0; // over every rendering
    double otherVoice = 0;
};

// Errors and words are summed over all clips before dividing, so long sentences weigh more. One
// error in 4 words and none in 16 gives 1 / 20 = 5 %, not the mean of 25 % and 0 %.
WordErrors wordErrors(SpeechRecognizer &recognizer)
{
    int errors = 0, words = 0;
    for (const RecognitionClip &clip : teacherClips()) {
        const auto ref = werWords(clip.text);
        const std::string heard = recognizer.recognize(clip.pcm, "en").value;
        const int e = editDistance(ref, werWords(heard));
        errors += e;
        words += static_cast<int>(ref.size());
        if (verbose && e > 0) {
            std::printf("  teacher (%d): %s | %s\n", e, clip.text.c_str(), heard.c_str());
        }
    }
    int errorsOther = 0, wordsOther = 0;
    for (const std::string &s : recognitionSentences()) {
        // Reference and transcript are normalised by the same function; to normalise only one of
        // them would turn each digit or spelling variant into an error.
        const auto ref = werWords(s);
        const std::string heard = recognizer.recognize(spokenBy("flite:slt", s), "en").value;
        const int e = editDistance(ref, werWords(heard));
        errorsOther += e;
        wordsOther += static_cast<int>(ref.size());
        if (verbose && e > 0) {
            std::printf("  flite slt (%d): %s | %s\n", e, s.c_str(), heard.c_str());
        }
    }
    // The divisors are at least 1, so an empty set of clips gives 0 and not a division by zero.
    return {100.0 * errors / std::max(words, 1), 100.0 * errorsOther / std::max(wordsOther, 1)};
}

// --- the engines -------------------------------------------------------------

struct Engine
{
    std::string name;
    std::shared_ptr<SpeechScorer> scorer;
    std::shared_ptr<SpeechRecognizer> recognizer;
    // Seconds, filled in by main, which alone knows when the building of the engine began; measure
    // copies it into the figures.
    double startToFirstAnswer = 0;
};

// The kernel's high-water mark for this process, given in kB. It does not fall when memory is
// freed, so with two engines in one run the second figure includes whatever the first one needed.
// Without the line, as on a system without this file, the result is 0.
long peakRssMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // Skips the six characters of "VmHWM:"; atol passes over the blanks and stops before
            // the unit.
            return std::atol(line.c_str() + 6) / 1024;
        }
    }
    return 0;
}

// One column of the final table. The swap, red and word error figures are percentages, same to
// enGb are mean totals, the medians and the start are seconds.
struct Figures
{
    double swapWorse = 0, swapRed = 0, correctRed = 0;
    int swapCases = 0, correctWords = 0;
    double same = 0, other = 0, silence = 0, enUs = 0, enGb = 0;
    double wer = 0, werOther = 0;
    double evalMedian = 0, asrMedian = 0;
    long peakMiB = 0;
    double start = 0;
};

// Runs all parts on one engine, one after the other: swapped words, whole sentences, recognition,
// latency. The peak memory is read last, so that it covers all of them.
Figures measure(Engine &engine)
{
    Figures f;
    const std::vector<std::string> voices = {"flite:slt", "flite:rms", "flite:awb", "festival"};
    // Word level.
    int worse = 0, red = 0, cases = 0, correctRed = 0, correctWords = 0;
    for (const std::string &voice : voices) {
        for (const Swap &swap : swaps()) {
            const auto wrong =
                engine.scorer->evaluate(spokenBy(voice, swap.spoken), swap.reference);
            const auto right =
                engine.scorer->evaluate(spokenBy(voice, swap.reference), swap.reference);
            if (!wrong.ok || !right.ok) {
                std::printf("  %s failed: %s%s\n", voice.c_str(), wrong.error.c_str(),
                            right.error.c_str());
                continue;
            }
            // The grades are read from the coloured text the user is shown, not from the word
            // scores, so both engines are judged by the same output.
            const auto marked = markedWords(wrong.value.displayText);
            double swapped = -1;
            double restMin = 1e9;
            bool swappedRed = false;
            // Grades by colour; the swapped word by its written form.
            for (const auto &[word, colour] : marked) {
                // A marked token can carry punctuation or capitals, so its first normalised word
                // is compared. A token without a letter or digit becomes an empty string and
                // counts with the rest.
                std::string lower = normalisedWords(word).empty() ? "" : normalisedWords(word)[0];
                // Green is 2, amber 1 and any other colour 0. Red is tested by its exact colour
                // further on, so an unknown colour would rank lowest without being counted as red.
                const double rank = colour == "#00ac73" ? 2 : colour == "#faad14" ? 1 : 0;
                if (lower == swap.word && swapped < 0) {
                    swapped = rank;
                    swappedRed = colour == "#ff4d4f";
                } else {
                    restMin = std::min(restMin, rank);
                }
            }
            ++cases;
            // Needs the swapped word to be found and to rank strictly below all the others. A tie,
            // such as amber beside amber, does not count as noticed.
            worse += swapped >= 0 && swapped < restMin ? 1 : 0;
            red += swappedRed ? 1 : 0;
            for (const auto &[word, colour] : markedWords(right.value.displayText)) {
                ++correctWords;
                correctRed += colour == "#ff4d4f" ? 1 : 0;
            }
            if (verbose) {
                std::printf("  [%s] wrong %d %s\n  [%s] right %d %s\n", voice.c_str(),
                            wrong.value.total, wrong.value.displayText.c_str(), voice.c_str(),
                            right.value.total, right.value.displayText.c_str());
            }
        }
    }
    f.swapCases = cases;
    f.correctWords = correctWords;
    // The divisor is at least 1, so a run in which every voice failed prints 0 and not a NaN.
    f.swapWorse = 100.0 * worse / std::max(cases, 1);
    f.swapRed = 100.0 * red / std::max(cases, 1);
    f.correctRed = 100.0 * correctRed / std::max(correctWords, 1);

    // Sentence level.
    const auto &sentences = fixture::everydaySentences();
    const std::size_t n = sentences.size();
    // All recordings are made before the loop, because each one is scored against its own sentence
    // and again as the wrong recording for other sentences.
    std::vector<std::vector<std::int16_t>> audio;
    for (const auto &s : sentences) {
        audio.push_back(fixture::spokenAt16k(s));
    }
    double same = 0, other = 0, silence = 0, enUs = 0, enGb = 0;
    int otherCount = 0;
    const std::vector<std::int16_t> quiet(2 * 16000, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto right = engine.scorer->evaluate(audio[i], sentences[i]).value;
        same += right.total;
        // Pairs each sentence with the recordings 1, 7 and 13 places further on, wrapping at the
        // end. With twenty sentences, sentence 19 gets recordings 0, 6 and 12. None of the shifts
        // is a multiple of 20, so no sentence meets its own recording.
        for (const std::size_t shift : {1u, 7u, 13u}) {
            other += engine.scorer->evaluate(audio[(i + shift) % n], sentences[i]).value.total;
            ++otherCount;
        }
        silence += engine.scorer->evaluate(quiet, sentences[i]).value.total;
        const auto us =
            engine.scorer->evaluate(spokenBy("espeak:en-us", sentences[i]), sentences[i]).value;
        const auto gb =
            engine.scorer->evaluate(spokenBy("espeak:en", sentences[i]), sentences[i]).value;
        enUs += us.total;
        enGb += gb.total;
        if (verbose) {
            std::printf("  same %d | en-us %d %s | en-gb %d\n", right.total, us.total,
                        us.displayText.c_str(), gb.total);
        }
    }
    f.same = same / n;
    // Divided by its own count, since there are three wrong pairings for each sentence and not
    // one.
    f.other = other / otherCount;
    f.silence = silence / n;
    f.enUs = enUs / n;
    f.enGb = enGb / n;

    // Recognition.
    const WordErrors wer = wordErrors(*engine.recognizer);
    f.wer = wer.teacher;
    f.werOther = wer.otherVoice;

    // Latency of a 4 s line (the teacher's voice, with a recording's quiet).
    const std::string line = "It is raining outside, so take an umbrella with you today.";
    // Half a second of quiet, the speech, then quiet up to exactly 4 s, which is 64000 samples.
    // The fixed length keeps the latency comparable between engines. Speech longer than 3.5 s
    // would be cut, and the spoken length printed at the end shows whether that happened.
    std::vector<std::int16_t> pcm(8000, 0);
    const auto spoken = fixture::spokenAt16k(line);
    pcm.insert(pcm.end(), spoken.begin(), spoken.end());
    pcm.resize(4 * 16000, 0);
    std::vector<double> evalTimes, asrTimes;
    // Evaluation and recognition take turns within each round, so a change in the machine's load
    // during the nine rounds falls on both.
    for (int i = 0; i < 9; ++i) {
        auto t = Clock::now();
        engine.scorer->evaluate(pcm, line);
        evalTimes.push_back(secondsSince(t));
        t = Clock::now();
        engine.recognizer->recognize(pcm, "en");
        asrTimes.push_back(secondsSince(t));
    }
    f.evalMedian = median(evalTimes);
    f.asrMedian = median(asrTimes);
    f.peakMiB = peakRssMiB();
    f.start = engine.startToFirstAnswer;
    std::printf("  (spoken line %.2f s)\n", spoken.size() / 16000.0);
    return f;
}

} // namespace

// Reads the options, then runs one mode. The probe and the special modes return as soon as they
// have printed their result; "sphinx", "neural" and "both" collect one column of figures per
// engine and print them as a table. The goals are printed beside the values and do not affect the
// exit status.
int main(int argc, char **argv)
{
    teacherClips(); // before anything else speaks (see teacherClips)
    std::string which = "both";
    neural::NeuralSpeechSettings settings;
    // Options that take a value look one argument ahead, so an option given last without its value
    // is passed over. Unknown arguments are skipped as well.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-v") {
            verbose = true;
        } else if (a == "--engine" && i + 1 < argc) {
            which = argv[++i];
        } else if (a == "--whisper" && i + 1 < argc) {
            settings.recognitionModel = argv[++i];
        } else if (a == "--beam" && i + 1 < argc) {
            settings.beam = std::atoi(argv[++i]);
        } else if (a == "--threads" && i + 1 < argc) {
            settings.threadsPerRun = std::atoi(argv[++i]);
        } else if (a == "--window" && i + 1 < argc) {
            // Any value other than "full" selects the recording window.
            settings.context = std::string(argv[++i]) == "full" ? neural::WhisperContext::Full
                                                                : neural::WhisperContext::Recording;
        }
    }
    int probeAt = 0;
    for (int i = 1; i < argc; ++i) {
        // Looked for in a pass of its own because the probe's arguments are positional. Other
        // options have to stand before it, since what follows the reference is read as the voice
        // and the spoken text.
        probeAt = std::string(argv[i]) == "--probe" ? i : probeAt;
    }
    if (probeAt > 0 && probeAt + 1 < argc) {
        // Moves the arguments so that --probe is argv[1] and the reference argv[2], wherever it
        // stood. With "-v --probe Hi. flite:slt" probeAt is 2, argv moves by one and argc drops
        // from 5 to 4, so the voice is argv[3].
        argv += probeAt - 1;
        argc -= probeAt - 1;
        // One reading in detail: timings, the model's own spelling, each
        // letter's goodness.
        neural::NeuralSpeech speech = neural::startNeuralSpeech(settings, nullptr);
        const auto recognizer =
            std::make_shared<TranscribingRecognizer>(speech.transcriber, nullptr);
        const std::string reference = argv[2];
        const std::string spokenText = argc >= 5 ? argv[4] : reference;
        // "teacher" matches none of the prefixes in spokenBy and so selects the fixture's voice.
        // Text given as SAID is spoken while the reference is still what is scored, which lets one
        // reading error be examined.
        const auto raw = spokenBy(argc >= 4 ? argv[3] : "teacher", spokenText);
        const auto pcm =
            speechWithMargin(raw, speechActivity(raw), SpeechActivity::kDecodingMarginFrames);
        speech.letters->usable();
        // Three rounds, so that the cost of a first run can be told from the warm ones.
        for (int i = 0; i < 3; ++i) {
            auto t = Clock::now();
            const auto post = speech.letters->posteriors(pcm).value;
            std::printf("posteriors %.3f s (%d frames)\n", secondsSince(t), post.frames);
            t = Clock::now();
            const std::string heard = recognizer->recognize(pcm, "en").value;
            std::printf("heard \"%s\" in %.3f s\n", heard.c_str(), secondsSince(t));
        }
        const auto post = speech.letters->posteriors(pcm).value;
        const CtcVocabulary vocabulary = speech.letters->vocabulary();
        // The model's own spelling: the best token of each frame, with neighbouring equal tokens
        // merged and blanks dropped. The frames h, h, blank, i give "hi".
        std::string greedy;
        int last = -1;
        for (int t = 0; t < post.frames; ++t) {
            int best = 0;
            for (int v = 1; v < post.tokens; ++v) {
                best = post.at(t, v) > post.at(t, best) ? v : best;
            }
            if (best != vocabulary.blank && verbose) {
                std::printf("%d:%d(%.1f) ", t, best, post.at(t, best));
            }
            if (best != last && best != vocabulary.blank) {
                // The vocabulary maps letters to tokens, so the letter of a token is found by
                // searching the ASCII range backwards through it.
                for (int c = 0; c < 128; ++c) {
                    if (vocabulary.letterToken[c] == best) {
                        greedy += static_cast<char>(c);
                    }
                }
                greedy += best == vocabulary.separator ? "|" : "";
            }
            // The blank is remembered too, which is what lets a double letter survive: l, blank, l
            // gives "ll", whereas l, l gives a single "l".
            last = best;
        }
        std::printf("greedy: %s\n", greedy.c_str());
        const auto heard =
            std::make_shared<TranscribingRecognizer>(speech.quickTranscriber, nullptr);
        CtcSpeechScorer scorer(speech.letters, heard, nullptr);
        {
            // Without a recogniser the scorer works from the letters alone. Set against the full
            // evaluation timed next, this shows what the recognition beside the score adds.
            CtcSpeechScorer lettersOnly(speech.letters, nullptr, nullptr);
            const auto t = Clock::now();
            lettersOnly.evaluateInDetail(pcm, reference);
            std::printf("evaluation without recognition %.3f s\n", secondsSince(t));
        }
        const auto evaluated = Clock::now();
        const auto detailed = scorer.evaluateInDetail(pcm, reference).value;
        std::printf("evaluation %.3f s\n", secondsSince(evaluated));
        std::printf("heard beside the score: \"%s\"\n", detailed.evaluation.text.c_str());
        std::printf("total %d pron %d flu %d %s\n", detailed.evaluation.total,
                    detailed.evaluation.pron, detailed.evaluation.flu,
                    detailed.evaluation.displayText.c_str());
        {
            std::ifstream status("/proc/self/status");
            for (std::string line; std::getline(status, line);) {
                // RssAnon is the process's own memory and RssFile the pages mapped from files.
                // Apart from each other they show how much of the size could be read again from
                // disk.
                if (line.rfind("VmHWM", 0) == 0 || line.rfind("RssAnon", 0) == 0 ||
                    line.rfind("RssFile", 0) == 0) {
                    std::printf("%s\n", line.c_str());
                }
            }
        }
        for (const WordReading &w : detailed.words) {
            std::printf("%-12s %3d gop %6.2f [%d..%d]:", w.word.c_str(), w.score, w.gop,
                        w.firstFrame, w.lastFrame);
            for (const LetterScore &l : w.letters) {
                std::printf(" %c%.1f@%d", l.letter, l.gop, l.firstFrame);
            }
            std::printf("%s%s\n", w.issue.empty() ? "" : "  issue ", w.issue.c_str());
            // An empty string in a field of 12 puts the sounds under the letter scores of the same
            // word.
            std::printf("%-12s sounds:", "");
            for (const SoundReading &sound : w.sounds) {
                std::printf(" %s %.1f alone %.1f/%.1f (%d)",
                            w.word.substr(sound.letters.first, sound.letters.count).c_str(),
                            sound.margin, sound.aloneMargin, sound.aloneConfusableMargin,
                            sound.score);
            }
            std::printf("\n");
        }
        return 0;
    }
    const std::string line = "Good morning, how are you?";
    // Spoken before any engine's clock starts, so the time to the first answer holds the engine's
    // start and its evaluation but not the synthesis.
    const auto probe = fixture::spokenAt16k(line);
    std::vector<std::pair<std::string, Figures>> rows;
    if (which == "asr") {
        // Recognition alone: word error rate and the 4 s line's time.
        neural::NeuralSpeech speech = neural::startNeuralSpeech(settings, nullptr);
        const auto recognizer =
            std::make_shared<TranscribingRecognizer>(speech.transcriber, nullptr);
        const WordErrors wer = wordErrors(*recognizer);
        // Timed as spoken, without the quiet that the other latency measurements add to reach
        // exactly 4 s.
        const auto line =
            fixture::spokenAt16k("It is raining outside, so take an umbrella with you today.");
        std::vector<double> times;
        for (int i = 0; i < 9; ++i) {
            const auto t = Clock::now();
            recognizer->recognize(line, "en");
            times.push_back(secondsSince(t));
        }
        std::printf(
            "%s (%s window): WER teacher %.1f %%, flite slt %.1f %%; 4 s line %.3f s median\n",
            settings.recognitionModel.c_str(),
            settings.context == neural::WhisperContext::Full ? "full" : "recording", wer.teacher,
            wer.otherVoice, median(times));
        return 0;
    }
    if (which == "sounds-margins" || which == "sounds-margins-dev") {
        neural::NeuralSpeech speech = neural::startNeuralSpeech(settings, nullptr);
        const auto quick =
            std::make_shared<TranscribingRecognizer>(speech.quickTranscriber, nullptr);
        CtcSpeechScorer scorer(speech.letters, quick, nullptr);
        // The scale is to be chosen on the -dev voices and then looked at on the others. Choosing
        // it on the measured voices would make the figures of the sounds mode describe their own
        // tuning.
        dumpAloneMargins(
            scorer,
            which == "sounds-margins-dev"
                ? std::vector<std::string>{"espeak:en-us", "espeak:en", "flite:kal16"}
                : std::vector<std::string>{"flite:slt", "flite:rms", "flite:awb", "festival"});
        return 0;
    }
    if (which == "sounds" || which == "sounds-dev" || which == "sounds-only" ||
        which == "repeats" || which == "latency") {
        const bool development = which == "sounds-dev";
        neural::NeuralSpeech speech = neural::startNeuralSpeech(settings, nullptr);
        // Either model can be absent after the start, and what follows uses both, so the run ends
        // with status 1 before anything is measured.
        if (!speech.letters || !speech.transcriber) {
            std::printf("the neural models are not in the hub's cache: run scripts/install-deps\n");
            return 1;
        }
        // The scorer gets the quick transcriber and `full` wraps the other one. The repeats are
        // checked on both, and recognition time and word errors are taken from `full`.
        const auto quick =
            std::make_shared<TranscribingRecognizer>(speech.quickTranscriber, nullptr);
        const auto full = std::make_shared<TranscribingRecognizer>(speech.transcriber, nullptr);
        CtcSpeechScorer scorer(speech.letters, quick, nullptr);
        const std::vector<std::string> voices =
            development
                ? std::vector<std::string>{"espeak:en-us", "espeak:en", "flite:kal16"}
                : std::vector<std::string>{"flite:slt", "flite:rms", "flite:awb", "festival"};
        const auto started = Clock::now();
        // The repeats and latency modes skip the swaps, so the table below then shows 0.0 % (0/0)
        // in each row. That means not measured, not a bad result.
        const SoundFigures f = which == "repeats" || which == "latency"
                                   ? SoundFigures{}
                                   : measureSounds(scorer, voices);
        const auto pct = [](int a, int b) { return 100.0 * a / std::max(b, 1); };
        std::printf("one-sound swaps (%zu swaps x %zu voices, %.0f s):\n", soundSwaps().size(),
                    voices.size(), secondsSince(started));
        std::printf("| figure | goal | value |\n|---|---|---|\n");
        std::printf(
            "| swapped word worse than the rest of its sentence | >= 95 %% | %.1f %% (%d/%d) |\n",
            pct(f.worse, f.cases), f.worse, f.cases);
        std::printf("| swapped word red | >= 85 %% | %.1f %% (%d/%d) |\n", pct(f.red, f.cases),
                    f.red, f.cases);
        for (const auto &[where, counts] : f.redBy) {
            std::printf("| - red, %s | | %.0f %% (%d/%d) |\n", where.c_str(),
                        pct(counts.first, counts.second), counts.first, counts.second);
        }
        std::printf("| words of correct readings red | <= 3 %% | %.1f %% (%d/%d) |\n",
                    pct(f.correctRed, f.correctWords), f.correctRed, f.correctWords);
        std::printf(
            "| right tip on the swaps the ten classes cover | >= 85 %% | %.1f %% (%d/%d) |\n",
            pct(f.named, f.covered), f.named, f.covered);
        std::printf("| tips on words of correct readings | <= 2 %% | %.1f %% (%d/%d) |\n",
                    pct(f.correctTipped, f.correctWords), f.correctTipped, f.correctWords);
        std::printf("| worst sound on the swapped letters | | %.1f %% (%d/%d) |\n",
                    pct(f.located, f.withSounds), f.located, f.withSounds);
        // sounds-only and sounds-dev end with the table of the swaps; the recognition part below
        // runs for the sounds and repeats modes, and the latency for those two and its own.
        if (which != "sounds" && which != "repeats" && which != "latency") {
            return 0;
        }
        // Builds the same 4 s clip as measure does, so that its medians can be compared with those
        // of the full table. The first value of the pair is the evaluation, the second the
        // recognition.
        const auto lineLatency = [&] {
            const std::string line = "It is raining outside, so take an umbrella with you today.";
            std::vector<std::int16_t> pcm(8000, 0);
            const auto spoken = fixture::spokenAt16k(line);
            pcm.insert(pcm.end(), spoken.begin(), spoken.end());
            pcm.resize(4 * 16000, 0);
            std::vector<double> evalTimes, asrTimes;
            for (int i = 0; i < 9; ++i) {
                auto t = Clock::now();
                scorer.evaluate(pcm, line);
                evalTimes.push_back(secondsSince(t));
                t = Clock::now();
                full->recognize(pcm, "en");
                asrTimes.push_back(secondsSince(t));
            }
            return std::pair{median(evalTimes), median(asrTimes)};
        };
        if (which == "latency") {
            const auto [evaluation, recognition] = lineLatency();
            std::printf("| 4 s line: evaluation median | <= 0.5 s | %.3f s |\n", evaluation);
            std::printf("| 4 s line: recognition median | | %.3f s |\n", recognition);
            // A free-talk answer, scored as a reading of what was heard: the
            // recognition and then the evaluation, against the two side by
            // side (evaluateSaid), in turn.
            const std::string answer = "I went to the park with my sister and we played football.";
            std::vector<std::int16_t> said(8000, 0);
            const auto voice = fixture::spokenAt16k(answer);
            said.insert(said.end(), voice.begin(), voice.end());
            said.resize(said.size() + 8000, 0);
            std::vector<double> serial, beside;
            // Both ways are timed in each round on the same clip, so that their medians differ by
            // the way of working and not by the state of the machine.
            for (int i = 0; i < 9; ++i) {
                auto t = Clock::now();
                const EngineResult<std::string> heard = full->recognize(said, "English");
                // The evaluation needs the recognised text, which is why the two steps cannot
                // overlap in this variant. If nothing was heard, the known answer stands in, the
                // same text that evaluateSaid is given.
                scorer.evaluate(said, heard.ok && !heard.value.empty() ? heard.value : answer);
                serial.push_back(secondsSince(t));
                t = Clock::now();
                scorer.evaluateSaid(said, full.get(), answer);
                beside.push_back(secondsSince(t));
            }
            std::printf("| free-talk answer (%.1f s): recognition, then evaluation | | %.3f s |\n",
                        said.size() / 16000.0, median(serial));
            std::printf("| free-talk answer: both at once (evaluateSaid) | | %.3f s |\n",
                        median(beside));
            return 0;
        }
        // Recognition: repeats on clean clips, with 3 s of quiet after the
        // speech, and with 3 s of low noise after it; word errors as before.
        int clips = 0, repeatedFull = 0, repeatedQuick = 0;
        // Each clip goes through both transcribers and is judged against its own text, so the two
        // counts share one total. A repeat is printed even without -v, as the goal is zero and
        // each one needs to be looked at.
        const auto check = [&](const std::string &text, const std::vector<std::int16_t> &pcm,
                               const char *kind) {
            ++clips;
            const std::string a = full->recognize(pcm, "en").value;
            const std::string b = quick->recognize(pcm, "en").value;
            const bool ra = repeatsItself(a, text);
            const bool rb = repeatsItself(b, text);
            repeatedFull += ra ? 1 : 0;
            repeatedQuick += rb ? 1 : 0;
            if (ra || rb || verbose) {
                std::printf("  %s%s: %s | beam: %s | greedy: %s\n", ra || rb ? "REPEAT " : "", kind,
                            text.c_str(), a.c_str(), b.c_str());
            }
        };
        // A fixed start value, so every run adds the same noise and a change in the counts comes
        // from the recogniser.
        unsigned seed = 12345;
        for (std::size_t i = 0; i < teacherClips().size(); ++i) {
            const RecognitionClip &clip = teacherClips()[i];
            check(clip.text, clip.pcm, "clean");
            // Only the first rendering gets the variants with quiet and noise. With nothing
            // skipped that is 126 clean clips and 2 x 42 altered ones, 210, and the 12 short lines
            // in three forms add 36 more.
            if (i >= recognitionSentences().size()) {
                continue;
            }
            std::vector<std::int16_t> quiet = clip.pcm;
            quiet.insert(quiet.end(), 3 * 16000, 0);
            check(clip.text, quiet, "quiet after");
            std::vector<std::int16_t> noisy = clip.pcm;
            for (int n = 0; n < 3 * 16000; ++n) {
                seed = seed * 1103515245u + 12345u;
                // The upper bits are used because the low bits of such a generator repeat after
                // few steps. The remainder is 0 to 600, so the noise lies between -300 and 300,
                // about 1 % of the 16-bit range.
                noisy.push_back(static_cast<std::int16_t>(int((seed >> 16) % 601) - 300));
            }
            check(clip.text, noisy, "noise after");
        }
        // Short lines, where a loop most often says the line again.
        const std::vector<std::string> shortLines = {"Hello.",
                                                     "Thank you.",
                                                     "Good morning.",
                                                     "Sit down, please.",
                                                     "I think so.",
                                                     "See you tomorrow.",
                                                     "Yes, of course.",
                                                     "How are you?",
                                                     "Nice to meet you.",
                                                     "Excuse me.",
                                                     "Goodbye.",
                                                     "Not at all."};
        for (const std::string &text : shortLines) {
            const std::vector<std::int16_t> pcm = fixture::spokenAt16k(text);
            check(text, pcm, "short");
            std::vector<std::int16_t> quiet = pcm;
            quiet.insert(quiet.end(), 3 * 16000, 0);
            check(text, quiet, "short, quiet after");
            std::vector<std::int16_t> noisy = pcm;
            for (int n = 0; n < 3 * 16000; ++n) {
                // The generator goes on from where the last clip left it, so each clip gets a
                // different stretch of noise.
                seed = seed * 1103515245u + 12345u;
                noisy.push_back(static_cast<std::int16_t>(int((seed >> 16) % 601) - 300));
            }
            check(text, noisy, "short, noise after");
        }
        // Measured with the full transcriber on clips without added quiet or noise, so that a
        // change made against repeats can be checked for what it costs in word errors.
        const WordErrors wer = wordErrors(*full);
        const auto [evaluation, recognition] = lineLatency();
        std::printf("| clips heard with a repeat (beam / greedy) | 0 | %d / %d of %d |\n",
                    repeatedFull, repeatedQuick, clips);
        std::printf("| WER, 42 sentences x 3, teacher voice | as today | %.1f %% |\n", wer.teacher);
        std::printf("| WER, 42 sentences, flite slt | as today | %.1f %% |\n", wer.otherVoice);
        std::printf("| 4 s line: evaluation median | <= 0.5 s | %.3f s |\n", evaluation);
        std::printf("| 4 s line: recognition median | | %.3f s |\n", recognition);
        return 0;
    }
    if (which == "issues" || which == "issues-dev") {
        neural::NeuralSpeech speech = neural::startNeuralSpeech(settings, nullptr);
        const auto heard =
            std::make_shared<TranscribingRecognizer>(speech.quickTranscriber, nullptr);
        CtcSpeechScorer scorer(speech.letters, heard, nullptr);
        const IssueFigures issues = measureIssues(scorer, which == "issues-dev");
        std::printf(
            "right class named for %d of %d swapped words (%.0f %%); %d of %d words of correct "
            "readings got a tip (%.1f %%)\n",
            issues.named, issues.cases, 100.0 * issues.named / std::max(issues.cases, 1),
            issues.correctTipped, issues.correctWords,
            100.0 * issues.correctTipped / std::max(issues.correctWords, 1));
        return 0;
    }
    // Sphinx goes first when both run. The peak memory cannot fall, so in this order its figure is
    // free of the neural models, while the neural figure is the peak of the run so far.
    if (which == "both" || which == "sphinx") {
        // The clock starts before the models are loaded, so that the time to the first answer
        // includes loading, warm-up and one evaluation.
        const auto t = Clock::now();
        auto pool = std::make_shared<SphinxDecoderPool>(SphinxModel::installedEnUs(), 2);
        pool->warmUp();
        Engine e{"pocketsphinx", std::make_shared<SphinxSpeechScorer>(pool),
                 std::make_shared<SphinxSpeechRecognizer>(pool)};
        e.scorer->evaluate(probe, line);
        e.startToFirstAnswer = secondsSince(t);
        std::printf("measuring %s\n", e.name.c_str());
        rows.emplace_back(e.name, measure(e));
    }
    if (which == "both" || which == "neural") {
        const auto t = Clock::now();
        // The callback prints the reason when the start reports a problem, so the message comes
        // before the general one below.
        neural::NeuralSpeech speech = neural::startNeuralSpeech(
            settings, [](const std::string &why) { std::printf("%s\n", why.c_str()); });
        if (!speech.letters || !speech.transcriber) {
            std::printf("the neural models are not in the hub's cache: run scripts/install-deps\n");
            return 1;
        }
        const auto recognizer =
            std::make_shared<TranscribingRecognizer>(speech.transcriber, nullptr);
        // As in the server: the text beside a score is read greedily.
        const auto heard =
            std::make_shared<TranscribingRecognizer>(speech.quickTranscriber, nullptr);
        Engine e{"neural (" + settings.recognitionModel + ", beam " +
                     std::to_string(settings.beam) + ")",
                 std::make_shared<CtcSpeechScorer>(speech.letters, heard, nullptr), recognizer};
        e.scorer->evaluate(probe, line);
        e.startToFirstAnswer = secondsSince(t);
        std::printf("measuring %s\n", e.name.c_str());
        rows.emplace_back(e.name, measure(e));
        // Run after measure, so that these extra evaluations are in neither the latency nor the
        // peak memory of the table. The result is printed on its own because it is measured for
        // the neural engine only.
        const IssueFigures issues = measureIssues(*e.scorer);
        std::printf("typical errors (%s): right class named for %d of %d swapped words (%.0f %%, "
                    "goal >= 70 %%); %d of %d words of correct readings got a tip (%.1f %%, goal "
                    "<= 3 %%)\n",
                    e.name.c_str(), issues.named, issues.cases,
                    100.0 * issues.named / std::max(issues.cases, 1), issues.correctTipped,
                    issues.correctWords,
                    100.0 * issues.correctTipped / std::max(issues.correctWords, 1));
    }
    std::printf("\n| goal | target |");
    for (const auto &[name, f] : rows) {
        std::printf(" %s |", name.c_str());
    }
    // Two columns are fixed, the goal and the target; the rest of the separator line has to match
    // the number of engines measured, or the table would not be read as one.
    std::printf("\n|---|---|%s\n", rows.size() == 2 ? "---|---|" : "---|");
    // `get` picks one figure out of a column and `format` prints it, so it must return a double to
    // suit the %f formats. A percent sign in a goal's name is harmless, as the name is passed as
    // an argument and not as the format.
    const auto row = [&](const char *goal, const char *target, auto get, const char *format) {
        std::printf("| %s | %s |", goal, target);
        for (const auto &[name, f] : rows) {
            std::printf(" ");
            std::printf(format, get(f));
            std::printf(" |");
        }
        std::printf("\n");
    };
    row(
        "swap marked worse than the rest (%)", ">= 90",
        [](const Figures &f) { return f.swapWorse; }, "%.0f");
    row(
        "swap marked red (%)", ">= 80", [](const Figures &f) { return f.swapRed; }, "%.0f");
    row(
        "words of correct readings red (%)", "<= 5", [](const Figures &f) { return f.correctRed; },
        "%.1f");
    row(
        "right sentence (mean total)", "", [](const Figures &f) { return f.same; }, "%.1f");
    row(
        "wrong sentence (mean total)", "", [](const Figures &f) { return f.other; }, "%.1f");
    // Derived here and not stored: the mean for the right sentence minus the mean for a wrong one.
    // Means of 92 and 9 give 83 points.
    row(
        "separation (points)", ">= 78", [](const Figures &f) { return f.same - f.other; }, "%.1f");
    row(
        "silence (mean total)", "<= 20", [](const Figures &f) { return f.silence; }, "%.1f");
    row(
        "espeak en-us correct (mean total)", ">= 80", [](const Figures &f) { return f.enUs; },
        "%.1f");
    row(
        "espeak en (British) correct (mean total)", ">= 80",
        [](const Figures &f) { return f.enGb; }, "%.1f");
    row(
        "WER, 42 sentences, teacher voice (%)", "<= 10", [](const Figures &f) { return f.wer; },
        "%.1f");
    row(
        "WER, 42 sentences, flite slt (%)", "", [](const Figures &f) { return f.werOther; },
        "%.1f");
    row(
        "4 s line: evaluation median (s)", "<= 0.5", [](const Figures &f) { return f.evalMedian; },
        "%.3f");
    row(
        "4 s line: recognition median (s)", "<= 0.6", [](const Figures &f) { return f.asrMedian; },
        "%.3f");
    // Stored as a whole number of MiB and turned into a double here, because a long passed to a %f
    // format would be undefined behaviour.
    row(
        "peak RSS so far (MiB)", "<= 1536", [](const Figures &f) { return double(f.peakMiB); },
        "%.0f");
    row(
        "start to first answer (s)", "<= 5", [](const Figures &f) { return f.start; }, "%.2f");
    return 0;
}
