// The teacher's voice on both speech engines (espeak-ng and the neural
// voices), side by side in one run:
//  - intelligibility: the word error rate of the server's recognition
//    (whisper-small by default) on every teacher line of the seed content
//    and on 40 sentences outside it;
//  - the voices themselves (every prepared one): recognition, the share of
//    clipped samples and the loudness of the raw voice, before levelling;
//  - latency: a 10-word line from request to the whole MP3 (median of warm
//    runs, cache off), the real-time factor, 8 requests at once;
//  - lips: the neural voice's word onsets (its own durations, which time the
//    viseme list) against a forced alignment of the same audio by the
//    scoring model;
//  - memory: resident size added by both voices, and the time to the first
//    clip after the engine is made (the voices load meanwhile);
//  - scoring: the teacher's lines read back score >= 90 with no red word.
//   tts_voices [--whisper NAME] [--quick] [--voices (the raw voices only)]
//              [--neural recognition|readback (the neural teacher alone, one
//              goal, on a busy machine)] [-v]
#include "CtcSpeechScorer.h"
#include "EspeakSession.h"
#include "EspeakTtsEngine.h"
#include "NeuralSpeech.h"
#include "NeuralTtsEngine.h"
#include "SeedData.h"
#include "SpeechFixture.h"
#include "SpeechLoudness.h"
#include "TranscribingRecognizer.h"
#include "VitsVoice.h"
#include "VoicePhonemes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

using namespace koutou;
using Clock = std::chrono::steady_clock;

namespace {

// Set by -v while main reads its arguments, before anything is measured, and only read after that.
// With it on, recognise, scoreBack and measureVoice print each line that went wrong next to what
// was heard or scored.
bool verbose = false;

// Built on steady_clock, so a change of the system time during a run cannot bend a measurement.
double secondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// The vector comes in by value because it is sorted here, which leaves the caller's order alone.
// An even count averages the middle two, so {10, 1, 3, 2} gives 2.5. An empty list gives 0, which
// is what a table cell shows when no line could be measured.
double median(std::vector<double> v)
{
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The resident size in whole MiB, or 0 when the status file has no such line. The division is on
// integers and drops the fraction, so a difference of two readings can be off by up to 1 MiB.
long rssMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // The 6 is the length of "VmRSS:", and atol skips the blanks before the number and
            // stops at the unit after it.
            return std::atol(line.c_str() + 6) / 1024;
        }
    }
    return 0;
}

// The first three fields of /proc/loadavg. It is printed at the start and the end of a run so that
// the timings can be judged against how busy the machine was. An unreadable file leaves just the
// two separating blanks.
std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// --- words -------------------------------------------------------------------

// Words as a word error rate counts them: case and punctuation aside, the
// usual normalisation of English transcripts, so that a number written in
// digits ("4,000", "8.40", "12%") or an American spelling is not an error:
// number words become their value ("one hundred and twenty" 120, "twenty-
// five thousand" 25000, "eight forty" 8 40), British spellings American.
std::vector<std::string> words(const std::string &text)
{
    // Looked up only for words that are not part of a number. Both the line and the transcript go
    // through this table, so an entry has to map onto the form the other side may use: "percent"
    // becomes "%" because the splitter below makes a word of its own from that sign.
    static const std::map<std::string, std::string> same = {{"colour", "color"},
                                                            {"favourite", "favorite"},
                                                            {"favour", "favor"},
                                                            {"favours", "favors"},
                                                            {"kilometres", "kilometers"},
                                                            {"metres", "meters"},
                                                            {"centre", "center"},
                                                            {"theatre", "theater"},
                                                            {"neighbour", "neighbor"},
                                                            {"grey", "gray"},
                                                            {"travelling", "traveling"},
                                                            {"apologise", "apologize"},
                                                            {"realise", "realize"},
                                                            {"organise", "organize"},
                                                            {"programme", "program"},
                                                            {"ok", "okay"},
                                                            {"mr", "mister"},
                                                            {"mrs", "missus"},
                                                            {"dr", "doctor"},
                                                            {"tenth", "10th"},
                                                            {"third", "3rd"},
                                                            {"fourth", "4th"},
                                                            {"fifth", "5th"},
                                                            {"first", "1st"},
                                                            {"percent", "%"}};
    // The values that may be added up inside a number. "hundred", "thousand" and "million" are
    // missing on purpose, since they multiply what came before and are handled in the loop below.
    static const std::map<std::string, int> small = {
        {"zero", 0},     {"one", 1},      {"two", 2},        {"three", 3},     {"four", 4},
        {"five", 5},     {"six", 6},      {"seven", 7},      {"eight", 8},     {"nine", 9},
        {"ten", 10},     {"eleven", 11},  {"twelve", 12},    {"thirteen", 13}, {"fourteen", 14},
        {"fifteen", 15}, {"sixteen", 16}, {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19},
        {"twenty", 20},  {"thirty", 30},  {"forty", 40},     {"fifty", 50},    {"sixty", 60},
        {"seventy", 70}, {"eighty", 80},  {"ninety", 90}};
    // Plain words first: letters, digits and apostrophes; "," inside a
    // number joins, "." inside a number and "-" split, "%" is a word.
    std::vector<std::string> raw;
    std::string word;
    // The extra blank ends the last word, so the loop needs no separate step to store it.
    const std::string padded = text + " ";
    for (std::size_t i = 0; i < padded.size(); ++i) {
        const char c = padded[i];
        // True only for a character with a digit on both sides. It lets "4,000" join into 4000
        // while the comma in "today, so" still ends a word. "8.40" has no such exception and
        // becomes 8 and 40, the same as the spoken "eight forty".
        const bool digitsAround = i > 0 && i + 1 < padded.size() &&
                                  std::isdigit(static_cast<unsigned char>(padded[i - 1])) &&
                                  std::isdigit(static_cast<unsigned char>(padded[i + 1]));
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'') {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (c == ',' && digitsAround) {
            continue;
        } else {
            if (!word.empty()) {
                raw.push_back(word);
                word.clear();
            }
            if (c == '%') {
                raw.push_back("%");
            }
        }
    }
    std::vector<std::string> out;
    // A number in progress: total holds the finished thousands and millions, current the group
    // still being built. For "twenty-five thousand", current goes 20, 25, then total becomes 25000
    // and current 0. The sum of both is written out by flush.
    long total = 0, current = 0;
    enum
    {
        None,
        Unit,
        Teen,
        Tens,
        Scale
    } last = None;
    // Ends the number in progress, if there is one. Testing last instead of the sum is what lets a
    // spoken "zero" come out as "0" and keeps plain words from producing a stray "0".
    const auto flush = [&] {
        if (last != None) {
            out.push_back(std::to_string(total + current));
        }
        total = current = 0;
        last = None;
    };
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::string &w = raw[i];
        const auto it = small.find(w);
        if (it != small.end()) {
            const int v = it->second;
            const bool unit = v < 10, teen = v >= 10 && v < 20;
            // Decides where one number stops and the next starts. After a unit or a teen no small
            // number can follow, and after tens only a unit can: "eight forty" gives 8 and 40,
            // "nineteen ninety" gives 19 and 90, but "twenty five" stays together as 25. After a
            // scale word anything may be added.
            if (last == Unit || last == Teen || (last == Tens && !unit)) {
                flush();
            }
            current += v;
            last = unit ? Unit : teen ? Teen : Tens;
        } else if ((w == "hundred" || w == "thousand" || w == "million") && last != None) {
            if (w == "hundred") {
                current = std::max(current, 1L) * 100;
            } else {
                // Closes the current group into total and starts a new one: "one thousand two
                // hundred" goes to total 1000, then current 2 and 200, which makes 1200. The max
                // counts an empty group as one.
                total += std::max(current, 1L) * (w == "thousand" ? 1000 : 1000000);
                current = 0;
            }
            last = Scale;
        } else if (w == "and" && last == Scale && i + 1 < raw.size() && small.count(raw[i + 1])) {
            continue;
        } else {
            flush();
            const auto spelt = same.find(w);
            out.push_back(spelt == same.end() ? w : spelt->second);
        }
    }
    // A number at the very end of the text has no following word to close it.
    flush();
    return out;
}

// Word-level Levenshtein distance with two rows: prev[j] is the cost of turning the first i - 1
// words of a into the first j words of b. Insertion, deletion and substitution cost 1 each, so
// "let's go" against "lets go now" gives 2.
int editDistance(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    std::vector<int> prev(b.size() + 1), cur(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        prev[j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            cur[j] = std::min(
                {prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        }
        // After the swap the finished row is in prev, and cur is overwritten in the next turn.
        // That is why the result is read from prev, and why an empty a correctly gives the length
        // of b.
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

// --- sentences ---------------------------------------------------------------

// Every line the teacher speaks in the seed content: the first role's lines
// of a dialog, every line of the other scenes, the courses' sentences.
std::vector<std::string> seedTeacherLines()
{
    const SeedData seed = loadSeedData(KOUTOU_SOURCE_SEED_DIR);
    std::vector<std::string> lines;
    // Keeps the first of identical lines, in the order of the seed, so a sentence used in several
    // places weighs once in the error rate. Lines without a single countable word are left out
    // because they would add nothing to the reference.
    const auto add = [&lines](const std::string &line) {
        if (!words(line).empty() && std::find(lines.begin(), lines.end(), line) == lines.end()) {
            lines.push_back(line);
        }
    };
    for (const SeedSceneEntry &entry : seed.scenes) {
        const std::vector<std::string> roles = entry.roles();
        for (const PracticeLine &line : entry.scene.lines) {
            // A scene without roles has no other speaker, so all its lines count as the teacher's.
            // Otherwise only the role that roles() lists first is taken.
            if (roles.empty() || line.role == roles.front()) {
                add(line.en);
            }
        }
    }
    for (const LevelCourses &level : seed.courses) {
        for (const CourseUnit &unit : level.units) {
            for (const CourseEntry &sentence : unit.sentences) {
                add(sentence.text);
            }
        }
    }
    return lines;
}

// The fixed input of latencyOf. The number of lines is also the number of requests sent at once
// there, so adding or removing one changes what the "8 at once" row of the table means.
const std::vector<std::string> &tenWordLines()
{
    static const std::vector<std::string> s = {
        "Could you tell me the way to the post office?",
        "I would like to order a cup of green tea.",
        "We are going to visit our grandparents this coming weekend.",
        "Please remember to bring your homework to class on Monday.",
        "The weather is lovely today, so let's walk to school.",
        "My favourite subject at school is history and I love it.",
        "Excuse me, is there a bank near the train station?",
        "He has been learning English for three years at night.",
    };
    return s;
}

// --- speech ------------------------------------------------------------------

struct Clip
{
    // Includes the quiet that clipOf adds on both sides, whereas seconds is the length of the
    // speech clip before that.
    std::vector<std::int16_t> pcm16k;
    double seconds = 0;
    std::vector<VisemeEntry> visemes;
};

// Turns an engine's MP3 into what the recognition and scoring models get: decoded, resampled to 16
// kHz and padded. Going through the MP3 means the figures include whatever the encoding does to
// the voice.
Clip clipOf(const SpeechClip &speech)
{
    const fixture::DecodedAudio audio = fixture::decodeMp3(speech.mp3);
    Clip clip;
    clip.seconds = audio.pcm.size() / static_cast<double>(std::max(audio.sampleRate, 1));
    clip.pcm16k = fixture::resample(audio.pcm, audio.sampleRate, 16000);
    clip.visemes = speech.visemes;
    // Half a second of quiet on either side, like a recording.
    std::vector<std::int16_t> padded(8000, 0);
    // 8000 samples are half a second at 16 kHz, so this has to stay after the resampling.
    padded.insert(padded.end(), clip.pcm16k.begin(), clip.pcm16k.end());
    padded.insert(padded.end(), 8000, 0);
    clip.pcm16k = std::move(padded);
    return clip;
}

// Counts, not rates, so that the results of several lists can be added up. main fills it by
// position, so the order of the four fields matters. Errors are divided by the words of the
// reference line, so extra words in the transcript can push a rate above 100. With no words at all
// the rate is 0.
struct Recognition
{
    int errors = 0;
    int words = 0;
    int phraseErrors = 0; // over the lines of two words or more
    int phraseWords = 0;
    double rate() const { return 100.0 * errors / std::max(words, 1); }
    double phraseRate() const { return 100.0 * phraseErrors / std::max(phraseWords, 1); }
};

// Sends every line through speech, MP3 and recognition, then compares both texts after the same
// normalisation by words(). An empty list returns zeros without touching the engine, which main
// uses to switch a column off.
Recognition recognise(SpeechRecognizer &recognizer, TtsEngine &tts,
                      const std::vector<std::string> &lines, const char *label)
{
    Recognition r;
    for (const std::string &line : lines) {
        const EngineResult<SpeechClip> speech = tts.synthesize(line, "1", 1.0);
        if (!speech.ok) {
            std::printf("  %s: no speech for \"%s\": %s\n", label, line.c_str(),
                        speech.error.c_str());
            // A line the engine cannot speak counts as entirely wrong, so an engine gains nothing
            // by failing on hard lines. The phrase counters do not include it.
            r.words += static_cast<int>(words(line).size());
            r.errors += static_cast<int>(words(line).size());
            continue;
        }
        const Clip clip = clipOf(speech.value);
        const std::string heard = recognizer.recognize(clip.pcm16k, "en").value;
        const int e = editDistance(words(line), words(heard));
        r.errors += e;
        r.words += static_cast<int>(words(line).size());
        // One-word lines give the recognition no context, and one slip there is a 100 % error, so
        // a second rate is kept without them.
        if (words(line).size() >= 2) {
            r.phraseErrors += e;
            r.phraseWords += static_cast<int>(words(line).size());
        }
        if (verbose && e > 0) {
            std::printf("  %s (%d): %s | %s\n", label, e, line.c_str(), heard.c_str());
        }
    }
    return r;
}

// The counts are out of lines. "both" needs its own counter because it cannot be worked out from
// atLeast90 and noRed.
struct Scoring
{
    int lines = 0;
    int atLeast90 = 0;
    int noRed = 0;
    int both = 0;
    double meanTotal = 0;
};

// Has the scorer judge the engine's own speech as if a learner had read the line. A line without
// speech is left out of the count, but one the scorer fails on stays in it and lowers every share
// and the mean. With ten lines, one unspoken and one unscored, the sum of eight totals is divided
// by 9.
Scoring scoreBack(SpeechScorer &scorer, TtsEngine &tts, const std::vector<std::string> &lines,
                  const char *label)
{
    Scoring s;
    double sum = 0;
    for (const std::string &line : lines) {
        const EngineResult<SpeechClip> speech = tts.synthesize(line, "1", 1.0);
        if (!speech.ok) {
            continue;
        }
        const EngineResult<Evaluation> e = scorer.evaluate(clipOf(speech.value).pcm16k, line);
        ++s.lines;
        if (!e.ok) {
            continue;
        }
        const bool high = e.value.total >= 90;
        // A red word is recognised by its colour code in the scorer's display text. If the
        // scorer's colour changes, this string has to change with it, or every line would count as
        // free of red.
        const bool red = e.value.displayText.find("#ff4d4f") != std::string::npos;
        s.atLeast90 += high;
        s.noRed += !red;
        s.both += high && !red;
        sum += e.value.total;
        if (verbose && (!high || red)) {
            std::printf("  %s %d: %s\n", label, e.value.total, e.value.displayText.c_str());
        }
    }
    s.meanTotal = sum / std::max(s.lines, 1);
    return s;
}

// --- latency -----------------------------------------------------------------

struct Latency
{
    double medianMs = 0;
    double rtf = 0;
    double concurrentMaxMs = 0;
    double concurrentMedianMs = 0;
};

// Measures one request at a time first, then all the lines together. Both parts time the whole
// synthesize call, including the MP3. A cache would turn the later rounds into lookups, so the
// engine has to run without one.
Latency latencyOf(TtsEngine &tts)
{
    Latency l;
    std::vector<double> ms, rtf;
    for (int round = 0; round < 4; ++round) {
        for (const std::string &line : tenWordLines()) {
            const auto t = Clock::now();
            const EngineResult<SpeechClip> clip = tts.synthesize(line, "1", 1.0);
            const double s = secondsSince(t);
            if (!clip.ok) {
                continue;
            }
            if (round > 0) { // the first round warms up
                ms.push_back(s * 1000);
                int total = 0;
                for (const VisemeEntry &e : clip.value.visemes) {
                    total += e.durationMs;
                }
                // Time spent divided by the length of speech made, with the length taken as the
                // sum of the viseme durations. A clip of 3000 ms made in 0.3 s gives 0.1, and
                // anything below 1 is faster than real time.
                rtf.push_back(s / (total / 1000.0));
            }
        }
    }
    l.medianMs = median(ms);
    l.rtf = median(rtf);
    std::vector<double> each;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::future<double>> at;
        for (const std::string &line : tenWordLines()) {
            // The explicit async policy gives each request its own thread. Without it the library
            // may defer the calls and run them one after another in get(), and nothing would
            // overlap.
            at.push_back(std::async(std::launch::async, [&tts, line] {
                const auto t = Clock::now();
                tts.synthesize(line, "1", 1.0);
                return secondsSince(t) * 1000;
            }));
        }
        // Waiting for the whole round keeps the next one from starting on top of it, so the number
        // of requests in flight never exceeds the number of lines.
        for (auto &f : at) {
            each.push_back(f.get());
        }
    }
    l.concurrentMaxMs = *std::max_element(each.begin(), each.end());
    l.concurrentMedianMs = median(each);
    return l;
}

// --- lips --------------------------------------------------------------------

// The frame at which each word's first letter is emitted, by a Viterbi
// forced alignment of the words' letters (word separators optional, blanks
// between) over the letter model's posteriors; empty when a word has no
// letter the model spells.
std::vector<int> alignedWordStarts(const CtcPosteriors &post, const CtcVocabulary &vocab,
                                   const std::vector<std::string> &ws)
{
    // Two parallel lists: the token to be emitted and the index of its word, where -1 marks a
    // separator. The -1 is used twice below, to allow the separator to be skipped and to keep it
    // from counting as the start of a word.
    std::vector<int> tokens, wordOf;
    for (std::size_t w = 0; w < ws.size(); ++w) {
        if (w > 0 && vocab.separator >= 0) {
            tokens.push_back(vocab.separator);
            wordOf.push_back(-1);
        }
        bool any = false;
        for (const char c : ws[w]) {
            // Characters the model has no token for are dropped from the spelling. The word can
            // still be aligned by its other letters.
            const int t = vocab.tokenOf(c);
            if (t >= 0) {
                tokens.push_back(t);
                wordOf.push_back(static_cast<int>(w));
                any = true;
            }
        }
        // A word without any token could not get a start time, and the whole sentence is given up
        // so that starts and words never get out of step.
        if (!any) {
            return {};
        }
    }
    // States: blank, token 0, blank, token 1, ... blank.
    const int S = static_cast<int>(2 * tokens.size() + 1);
    const int T = post.frames;
    // Each token takes at least one frame, so with fewer frames than tokens the alignment is not
    // tried.
    if (T < static_cast<int>(tokens.size())) {
        return {};
    }
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    std::vector<float> score(S, kNone), next(S);
    // For each frame and state, the state of the frame before on the best path. It takes frames
    // times states entries and is what the walk back at the end follows.
    std::vector<std::vector<int>> from(T, std::vector<int>(S, -1));
    // Even states are blanks, and an odd state s stands for token s / 2. The words "hi yo" with a
    // separator make 5 tokens and 11 states, where state 7 is the "y", token 3.
    const auto emit = [&](int t, int s) {
        return s % 2 == 0 ? post.at(t, vocab.blank) : post.at(t, tokens[s / 2]);
    };
    // A path may begin in the leading blank or directly on the first token. All other states start
    // at minus infinity, which marks them as not reachable yet.
    score[0] = emit(0, 0);
    score[1] = emit(0, 1);
    for (int t = 1; t < T; ++t) {
        for (int s = 0; s < S; ++s) {
            // Staying in the same state is the first candidate, and the others replace it only
            // when strictly better, so a tie keeps the path where it is.
            float best = score[s];
            int arg = s;
            if (s >= 1 && score[s - 1] > best) {
                best = score[s - 1];
                arg = s - 1;
            }
            // Skipping a blank between different tokens, or an optional
            // separator (with its blanks) between words.
            if (s % 2 == 1 && s >= 3 && tokens[s / 2] != tokens[s / 2 - 1] && score[s - 2] > best) {
                best = score[s - 2];
                arg = s - 2;
            }
            // Jumps from the last letter of one word to the first of the next, over the separator
            // and the blanks on both sides. With "hi yo", state 7 ("y") may come from state 3
            // ("i"), since token 2 between them is the separator.
            if (s % 2 == 1 && s >= 5 && wordOf[s / 2 - 1] == -1 && score[s - 4] > best) {
                best = score[s - 4];
                arg = s - 4;
            }
            next[s] = best == kNone ? kNone : best + emit(t, s);
            from[t][s] = arg;
        }
        std::swap(score, next);
    }
    // The audio may end in the final blank or still on the last token, so the better of the two is
    // where the walk back begins.
    int s = score[S - 1] >= score[S - 2] ? S - 1 : S - 2;
    std::vector<int> start(ws.size(), -1);
    for (int t = T - 1; t >= 0; --t) {
        // Blanks and separators are passed over, so a start is the frame of a letter and not of
        // the silence before it. A word the path never enters keeps its -1.
        if (s % 2 == 1 && wordOf[s / 2] >= 0) {
            start[wordOf[s / 2]] = t; // the earliest frame wins as we walk back
        }
        s = t > 0 ? from[t][s] : s;
    }
    return start;
}

// Offsets are signed: positive means the onset taken from the voice's durations comes later than
// the one found in the audio. skipped counts sentences that were spoken but could not be compared
// one word to one word.
struct Lips
{
    std::vector<double> offsetsMs;
    int sentences = 0;
    int skipped = 0;
};

// The neural teacher's word onsets from its own durations (as the viseme
// list times them) against the forced alignment of the same audio.
void measureLips(Lips &lips, const VitsVoice &voice, const VoiceSymbols &symbols,
                 const std::string &espeakVoice, LetterPosteriorModel &letters,
                 const std::string &sentence, double lengthScale)
{
    const EngineResult<std::string> ipa =
        EspeakSession::instance().ipaPhonemes(sentence, espeakVoice);
    if (!ipa.ok) {
        return;
    }
    const std::vector<std::int32_t> phonemes = voicePhonemes(ipa.value, symbols);
    const EngineResult<VitsSpeech> speech = voice.speak(phonemes, static_cast<float>(lengthScale));
    // The index arithmetic below assumes that a single list of frames covers all phonemes, so
    // speech made in several parts is not compared.
    if (!speech.ok || speech.value.parts.size() != 1) {
        ++lips.skipped;
        return;
    }
    const std::vector<int> &frames = speech.value.parts[0].frames;
    const int spf = speech.value.samplesPerFrame;
    const int rate = speech.value.sampleRate;
    // Word onsets as the viseme list has them: the first sound (or the
    // stress mark before it) after the start and after each gap.
    std::vector<double> onsetsMs;
    // The first two entries of frames lie before the first phoneme, and after them each phoneme
    // owns two. With frames {3, 1, 4, 2, ...}, 256 samples a frame and 22050 Hz, the first phoneme
    // starts at 4 * 256 = 1024 samples or 46.4 ms, and the second at 2560 samples or 116.1 ms.
    std::int64_t at = static_cast<std::int64_t>(frames[0] + frames[1]) * spf;
    bool wordStart = true;
    for (std::size_t i = 0; i < phonemes.size(); ++i) {
        const std::int32_t c = phonemes[i];
        // Punctuation and the length mark cannot open a word. Stress marks are not in the list, so
        // a word that begins with one has its onset there. Only a blank starts a new word.
        const bool letter = c != ' ' && c != '.' && c != ',' && c != '?' && c != '!' && c != ';' &&
                            c != ':' && c != '-' && c != U'ː';
        if (c == ' ') {
            wordStart = true;
        } else if (letter && wordStart) {
            onsetsMs.push_back(at * 1000.0 / rate);
            wordStart = false;
        }
        // Runs for blanks and punctuation too, because they also take up time. Skipping it for any
        // phoneme would shift every later onset.
        at += static_cast<std::int64_t>(frames[2 + 2 * i] + frames[3 + 2 * i]) * spf;
    }
    const std::vector<std::string> ws = words(sentence);
    bool digits = false;
    for (const std::string &w : ws) {
        digits = digits || std::any_of(w.begin(), w.end(), ::isdigit);
    }
    // Onsets and words are paired by position, so their numbers have to agree. Sentences with
    // digits are dropped as well: words() turns "three" into "3" and "first" into "1st", which no
    // longer spell what is heard letter by letter.
    if (onsetsMs.size() != ws.size() || digits) {
        ++lips.skipped; // espeak-ng joined or split words
        return;
    }
    std::vector<std::int16_t> pcm;
    for (const float s : speech.value.samples) {
        // The clamp comes before the conversion because a value beyond the 16-bit range could not
        // be converted properly. The factor 32000 stays just below the limit of 32767.
        pcm.push_back(static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32000));
    }
    // No quiet is added here, unlike in clipOf: the onsets count from the first sample of the
    // speech, and padding would shift the alignment by its length.
    const std::vector<std::int16_t> pcm16k = fixture::resample(pcm, rate, 16000);
    const EngineResult<CtcPosteriors> post = letters.posteriors(pcm16k);
    if (!post.ok) {
        ++lips.skipped;
        return;
    }
    const std::vector<int> starts = alignedWordStarts(post.value, letters.vocabulary(), ws);
    if (starts.size() != ws.size()) {
        ++lips.skipped;
        return;
    }
    ++lips.sentences;
    const double msPerFrame = 1000.0 / letters.framesPerSecond();
    for (std::size_t w = 0; w < ws.size(); ++w) {
        if (starts[w] >= 0) {
            // At 50 frames a second a frame is 20 ms, so a word found at frame 30 starts at 600
            // ms. An onset of 640 ms from the durations then gives an offset of +40.
            lips.offsetsMs.push_back(onsetsMs[w] - starts[w] * msPerFrame);
        }
    }
}

// --- the raw voices ----------------------------------------------------------

struct VoiceJson
{
    std::string espeakVoice = "en-us";
    float noiseScale = 0.667f;
    float noiseW = 0.8f;
};

VoiceJson voiceJson(const std::filesystem::path &folder)
{
    std::ifstream in(folder / "voice.json");
    // Parsing with exceptions off turns a missing or broken file into a discarded value, which is
    // not an object, so the defaults are returned and the run goes on.
    const nlohmann::json own = nlohmann::json::parse(in, nullptr, false);
    VoiceJson v;
    if (own.is_object()) {
        v.espeakVoice = own.value("espeak_voice", v.espeakVoice);
        v.noiseScale = own.value("noise_scale", v.noiseScale);
        v.noiseW = own.value("noise_w", v.noiseW);
    }
    return v;
}

struct VoiceQuality
{
    std::string name;
    Recognition recognition;
    double clippedPerMille = 0;
    double loudnessDbfs = 0;
    double peakDbfs = 0;
};

// Tests a voice without the engine around it, at length scale 1. Clipping, peak and loudness are
// taken from the samples as the model makes them. Only the copy for the recognition is normalised,
// so a quiet voice is not marked down for its level.
VoiceQuality measureVoice(const std::filesystem::path &folder, SpeechRecognizer &recognizer,
                          const std::vector<std::string> &lines)
{
    VoiceQuality q;
    q.name = folder.filename().string();
    VitsVoiceSettings settings;
    settings.folder = folder;
    const VoiceJson own = voiceJson(folder);
    settings.noiseScale = own.noiseScale;
    settings.noiseW = own.noiseW;
    EngineResult<std::unique_ptr<VitsVoice>> voice = VitsVoice::load(settings);
    if (!voice.ok) {
        // The reason goes into the name, so a voice that does not load still gets a row in the
        // table, with zeros and the error beside it.
        q.name += " (" + voice.error + ")";
        return q;
    }
    std::ifstream in(folder / "tokens.txt");
    std::stringstream tokens;
    tokens << in.rdbuf();
    const VoiceSymbols symbols = VoiceSymbols::fromTokens(tokens.str());
    const std::string espeakVoice = own.espeakVoice;
    std::size_t clipped = 0, samples = 0;
    std::vector<double> loudness;
    float peak = 0;
    for (const std::string &line : lines) {
        const EngineResult<std::string> ipa =
            EspeakSession::instance().ipaPhonemes(line, espeakVoice);
        const EngineResult<VitsSpeech> speech =
            voice.value->speak(voicePhonemes(ipa.value, symbols), 1.0f);
        // A line without speech is left out of the words as well as the errors here, whereas
        // recognise counts it as wrong. The two error rates can be compared only when every line
        // was spoken.
        if (!speech.ok) {
            continue;
        }
        for (const float s : speech.value.samples) {
            // Samples run from -1 to 1, and those within 1 % of full scale count as clipped.
            clipped += std::abs(s) >= 0.99f;
            peak = std::max(peak, std::abs(s));
        }
        samples += speech.value.samples.size();
        loudness.push_back(speechLoudnessDbfs(speech.value.samples, speech.value.sampleRate));
        // Half a second of quiet at the voice's own rate, in front only.
        std::vector<float> padded(speech.value.sampleRate / 2, 0.0f);
        padded.insert(padded.end(), speech.value.samples.begin(), speech.value.samples.end());
        const std::vector<std::int16_t> pcm = normalisedPcm(padded, speech.value.sampleRate);
        const std::vector<std::int16_t> pcm16k =
            fixture::resample(pcm, speech.value.sampleRate, 16000);
        const std::string heard = recognizer.recognize(pcm16k, "en").value;
        const int e = editDistance(words(line), words(heard));
        q.recognition.errors += e;
        q.recognition.words += static_cast<int>(words(line).size());
        if (verbose && e > 0) {
            std::printf("  %s (%d): %s | %s\n", q.name.c_str(), e, line.c_str(), heard.c_str());
        }
    }
    q.clippedPerMille = 1000.0 * clipped / std::max<std::size_t>(samples, 1);
    q.loudnessDbfs = median(loudness);
    // Decibels relative to full scale: a peak of 0.5 gives about -6 and 1.0 gives 0. The floor of
    // 1e-6 avoids the logarithm of zero and shows a silent voice as -120.
    q.peakDbfs = 20 * std::log10(std::max(peak, 1e-6f));
    return q;
}

} // namespace

// The order of the measurements matters: memory and start-up first, then latency, and only then
// the recognition models, which would add to the memory and compete for the cores. Recognition,
// scoring and lips follow, and the tables come last. It returns 1 when the voices or the speech
// models are missing.
int main(int argc, char **argv)
{
    std::string whisper = "openai/whisper-small";
    bool quick = false;
    bool voicesOnly = false;
    std::string neuralOnly;                   // "recognition" or "readback"
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // a run cut short keeps its lines
    // Unknown arguments are ignored, and so is --whisper or --neural at the end without a value.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--whisper") && i + 1 < argc) {
            whisper = argv[++i];
        } else if (!std::strcmp(argv[i], "--quick")) {
            quick = true;
        } else if (!std::strcmp(argv[i], "--voices")) {
            voicesOnly = true;
        } else if (!std::strcmp(argv[i], "--neural") && i + 1 < argc) {
            neuralOnly = argv[++i];
        } else if (!std::strcmp(argv[i], "-v")) {
            verbose = true;
        }
    }
    std::printf("load average at start: %s (%u cores)\n", loadAverage().c_str(),
                std::thread::hardware_concurrency());

    // Memory and start first, before any other model is loaded.
    EspeakSession::instance();
    EspeakTtsEngine espeak({0, 1000});
    // Espeak speaks once before the first memory reading, so what it loads is not charged to the
    // neural voices.
    espeak.synthesize("Hello there.", "1", 1.0);
    const long before = rssMiB();
    NeuralTtsSettings settings;
    settings.voicesDir = NeuralTtsEngine::defaultVoicesDir();
    // With a cache the repeated lines in latencyOf would measure lookups instead of synthesis.
    settings.cacheBytes = 0;
    if (!NeuralTtsEngine::voicesPresent(settings)) {
        std::printf("no neural voices in %s (scripts/install-deps prepares them)\n",
                    settings.voicesDir.string().c_str());
        return 1;
    }
    auto started = Clock::now();
    NeuralTtsEngine neural(settings, nullptr,
                           [](const std::string &w) { std::printf("%s\n", w.c_str()); });
    const double madeMs = secondsSince(started) * 1000;
    const EngineResult<SpeechClip> first = neural.synthesize("Hello there.", "1", 1.0);
    // Counted from before the constructor, so it includes the time in madeMs. This is the full
    // wait for a first clip after a cold start.
    const double firstMs = secondsSince(started) * 1000;
    // Speaks with the second voice too, so that both are loaded before the memory is read again.
    neural.synthesize("Hello there.", "2", 1.0);
    const long after = rssMiB();
    if (!first.ok) {
        std::printf("the neural voices do not speak: %s\n", first.error.c_str());
        return 1;
    }
    std::printf("memory: %ld MiB before the voices, %ld MiB with both (+%ld MiB)\n", before, after,
                after - before);
    std::printf("engine made in %.1f ms; first clip %.0f ms after (the voices load meanwhile)\n",
                madeMs, firstMs);

    // Latency before the recognition models take the cores.
    const Latency espeakLatency = latencyOf(espeak);
    const Latency neuralLatency = latencyOf(neural);

    neural::NeuralSpeechSettings speechSettings;
    speechSettings.recognitionModel = whisper;
    neural::NeuralSpeech speech = neural::startNeuralSpeech(speechSettings, nullptr);
    // The pointers are tested before usable() is called on them. The run stops here because the
    // error rates, the read-back and the lips all need these models.
    if (!speech.transcriber || !speech.letters || !speech.transcriber->usable() ||
        !speech.letters->usable()) {
        std::printf("the speech models (%s, wav2vec2) are not in the hub's cache\n",
                    whisper.c_str());
        return 1;
    }
    TranscribingRecognizer recognizer(speech.transcriber, nullptr);
    // The scorer listens through the quick transcriber, while the error rates above use the model
    // named by --whisper. Changing that option therefore does not set the scorer's transcriber
    // directly.
    const auto heard = std::make_shared<TranscribingRecognizer>(speech.quickTranscriber, nullptr);
    CtcSpeechScorer scorer(speech.letters, heard, nullptr);

    std::vector<std::string> seedLines = seedTeacherLines();
    std::vector<std::string> outside = fixture::outsideSentences();
    if (quick) {
        // resize would fill a shorter list up with empty lines, and the min prevents that.
        seedLines.resize(std::min<std::size_t>(seedLines.size(), 12));
        outside.resize(12);
    }
    std::printf("%zu teacher lines of the seed content, %zu sentences outside it\n",
                seedLines.size(), outside.size());

    // The raw voices, on the sentences outside the seed content.
    std::vector<VoiceQuality> voices;
    // A folder counts as a voice when it holds model.onnx. The directory is read in no particular
    // order, so the rows of the table may change places between machines. With --neural the raw
    // voices are passed over and their table has no rows.
    for (const auto &entry : std::filesystem::directory_iterator(settings.voicesDir)) {
        if (neuralOnly.empty() && std::filesystem::is_regular_file(entry.path() / "model.onnx")) {
            voices.push_back(measureVoice(entry.path(), recognizer, outside));
        }
    }

    // Ends the run after the raw voices. The memory and latency parts have already run by then,
    // and the speech models have to be there for the recognition.
    if (voicesOnly) {
        for (const VoiceQuality &q : voices) {
            std::printf("| %s | %.1f %% | %.2f ‰ | %.1f dBFS | %.1f dBFS |\n", q.name.c_str(),
                        q.recognition.rate(), q.clippedPerMille, q.loudnessDbfs, q.peakDbfs);
        }
        return 0;
    }
    // Gives 0 instead of dividing by zero when a list was left out.
    const auto pct = [](int part, int whole) { return 100.0 * part / std::max(whole, 1); };
    const bool withEspeak = neuralOnly.empty();
    // Both neural goals are written as "not the other one", so leaving out --neural runs
    // everything, and a value other than the two known ones runs both goals without espeak-ng.
    const bool withRecognition = neuralOnly != "readback";
    const bool withReadback = neuralOnly != "recognition";
    if (!withEspeak) {
        std::printf("espeak-ng is not run: its columns stay empty\n");
    }
    // Parts that are not wanted run on this empty list instead of being branched around, so the
    // tables below can print every result and show zeros for them.
    const auto none = std::vector<std::string>();
    const Recognition espeakSeed =
        recognise(recognizer, espeak, withEspeak ? seedLines : none, "espeak seed");
    const Recognition espeakOut =
        recognise(recognizer, espeak, withEspeak ? outside : none, "espeak outside");
    const Recognition neuralOut =
        recognise(recognizer, neural, withRecognition ? outside : none, "neural outside");
    // Printed at once rather than only in the final table, so that a run stopped later still
    // leaves this result.
    if (withRecognition) {
        std::printf("neural, %zu sentences outside the seed: WER %.1f %%\n", outside.size(),
                    neuralOut.rate());
    }
    const Recognition neuralSeed =
        recognise(recognizer, neural, withRecognition ? seedLines : none, "neural seed");
    if (withRecognition) {
        std::printf("neural, %zu seed teacher lines: WER %.1f %%\n", seedLines.size(),
                    neuralSeed.rate());
    }

    const Scoring espeakScores = scoreBack(scorer, espeak, withEspeak ? seedLines : none, "espeak");
    const Scoring neuralScores =
        scoreBack(scorer, neural, withReadback ? seedLines : none, "neural");
    if (withReadback) {
        std::printf("neural, %d seed teacher lines read back: >= 90 and no red word %.1f %%\n",
                    neuralScores.lines, pct(neuralScores.both, neuralScores.lines));
    }

    // Lips: the teacher voice as the engine runs it.
    Lips lips;
    {
        VitsVoiceSettings vits;
        vits.folder = settings.voicesDir / settings.teacher.folderName;
        const VoiceJson own = voiceJson(vits.folder);
        // A negative setting means that the voice's own value is to be used. The lips have to be
        // measured with the same values as the engine, because they affect the sound and timing of
        // the speech.
        vits.noiseScale = settings.teacher.noiseScale >= 0
                              ? static_cast<float>(settings.teacher.noiseScale)
                              : own.noiseScale;
        vits.noiseW = own.noiseW;
        auto voice = VitsVoice::load(vits);
        std::ifstream in(vits.folder / "tokens.txt");
        std::stringstream tokens;
        tokens << in.rdbuf();
        const VoiceSymbols symbols = VoiceSymbols::fromTokens(tokens.str());
        for (const std::string &line : outside) {
            // The pace is passed as the length scale, so the durations compared are those of the
            // teacher at its usual speed and not at 1.
            measureLips(lips, *voice.value, symbols, own.espeakVoice, *speech.letters, line,
                        settings.teacher.pace);
        }
    }
    // The median of the absolute offsets shows how far off the onsets are, the signed one whether
    // they lean early or late. Offsets of -40, -10 and +50 ms give 40 and -10.
    std::vector<double> absolute;
    for (const double d : lips.offsetsMs) {
        absolute.push_back(std::abs(d));
    }

    std::printf("\n| | espeak-ng (en-us+f5) | neural (%s) |\n|---|---|---|\n",
                settings.teacher.folderName.c_str());
    std::printf("| WER, %s, %zu seed teacher lines | %.1f %% | %.1f %% |\n", whisper.c_str(),
                seedLines.size(), espeakSeed.rate(), neuralSeed.rate());
    std::printf("| WER, %s, %zu sentences outside the seed | %.1f %% | %.1f %% |\n",
                whisper.c_str(), outside.size(), espeakOut.rate(), neuralOut.rate());
    // The counts are added before dividing, so each word weighs the same. 5 errors in 100 words
    // and 10 in 50 make 15 in 150 or 10 %, while the mean of the two rates would be 12.5 %.
    Recognition espeakAll{espeakSeed.errors + espeakOut.errors, espeakSeed.words + espeakOut.words,
                          espeakSeed.phraseErrors + espeakOut.phraseErrors,
                          espeakSeed.phraseWords + espeakOut.phraseWords};
    Recognition neuralAll{neuralSeed.errors + neuralOut.errors, neuralSeed.words + neuralOut.words,
                          neuralSeed.phraseErrors + neuralOut.phraseErrors,
                          neuralSeed.phraseWords + neuralOut.phraseWords};
    std::printf("| WER, all %zu lines | %.1f %% | %.1f %% |\n", seedLines.size() + outside.size(),
                espeakAll.rate(), neuralAll.rate());
    std::printf("| WER, all lines of two words or more | %.1f %% | %.1f %% |\n",
                espeakAll.phraseRate(), neuralAll.phraseRate());
    std::printf("| 10-word line to whole MP3, median warm | %.0f ms | %.0f ms |\n",
                espeakLatency.medianMs, neuralLatency.medianMs);
    std::printf("| real-time factor | %.3f | %.3f |\n", espeakLatency.rtf, neuralLatency.rtf);
    std::printf("| 8 at once: median / slowest | %.0f / %.0f ms | %.0f / %.0f ms |\n",
                espeakLatency.concurrentMedianMs, espeakLatency.concurrentMaxMs,
                neuralLatency.concurrentMedianMs, neuralLatency.concurrentMaxMs);
    std::printf("| teacher lines read back: >= 90 | %.1f %% | %.1f %% |\n",
                pct(espeakScores.atLeast90, espeakScores.lines),
                pct(neuralScores.atLeast90, neuralScores.lines));
    std::printf("| ... no red word | %.1f %% | %.1f %% |\n",
                pct(espeakScores.noRed, espeakScores.lines),
                pct(neuralScores.noRed, neuralScores.lines));
    std::printf("| ... both | %.1f %% | %.1f %% |\n", pct(espeakScores.both, espeakScores.lines),
                pct(neuralScores.both, neuralScores.lines));
    std::printf("| ... mean score | %.1f | %.1f |\n", espeakScores.meanTotal,
                neuralScores.meanTotal);
    // The plus sign in the format keeps the direction of the signed median visible. The number of
    // words is smaller than that of the sentences' words whenever some were skipped.
    std::printf("| word onsets vs forced alignment: median abs / median signed | - | %.0f / %+.0f "
                "ms (%zu words, %d sentences, %d skipped) |\n",
                median(absolute), median(lips.offsetsMs), absolute.size(), lips.sentences,
                lips.skipped);
    std::printf("| memory of both voices | - | +%ld MiB |\n", after - before);

    std::printf("\n| voice (raw, speed 1) | WER outside | clipped samples | loudness | peak |\n"
                "|---|---|---|---|---|\n");
    for (const VoiceQuality &q : voices) {
        std::printf("| %s | %.1f %% | %.2f ‰ | %.1f dBFS | %.1f dBFS |\n", q.name.c_str(),
                    q.recognition.rate(), q.clippedPerMille, q.loudnessDbfs, q.peakDbfs);
    }
    {
        // Gives espeak-ng a loudness to set beside the raw voices. It is taken from the decoded
        // MP3 clips, so it describes the finished output of that engine, and the clipping and peak
        // columns are left out.
        std::vector<double> loud;
        for (const std::string &line : outside) {
            const auto clip = espeak.synthesize(line, "1", 1.0);
            const auto audio = fixture::decodeMp3(clip.value.mp3);
            std::vector<float> f(audio.pcm.begin(), audio.pcm.end());
            for (float &s : f) {
                // speechLoudnessDbfs is given samples between -1 and 1 in measureVoice, so the
                // 16-bit values are brought to the same scale first. Without this the two loudness
                // columns could not be compared.
                s /= 32768.0f;
            }
            loud.push_back(speechLoudnessDbfs(f, audio.sampleRate));
        }
        std::printf("| espeak-ng en-us+f5 (its clips) | %.1f %% | - | %.1f dBFS | - |\n",
                    espeakOut.rate(), median(loud));
    }
    std::printf("\nload average at end: %s\n", loadAverage().c_str());
    return 0;
}
