/*
 * Finds the typical mistake behind a misread word by respelling the word as the mistake would
 * sound and testing the respellings. issueVariants makes them, each tagged with an issue id that
 * tipOf turns into advice. findIssue aligns them to the recording's posteriors and compares
 * likelihoods, while issuesHeard looks for one equal to the word in a transcript. heardAsANearWord
 * uses the same word alignment of the transcript but counts letter edits instead. Respellings and
 * heard words are compared in upper case, and an empty string stands for no issue.
 */
#include "PronunciationIssues.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace koutou {

namespace {

bool isVowel(char c)
{
    return std::string("AEIOU").find(c) != std::string::npos;
}

// Expects upper case, as isVowel does. Y is neither vowel nor consonant here, so a word ending in
// Y gets no ending variants and TYPE no broken cluster.
bool isConsonant(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) && !isVowel(c) && c != 'Y';
}

// Every spelling with one occurrence of `from` replaced by `to`.
void replaceEach(const std::string &word, const std::string &from, const std::string &to,
                 const std::string &issue, std::vector<IssueVariant> &out)
{
    for (std::size_t at = word.find(from); at != std::string::npos; at = word.find(from, at + 1)) {
        out.push_back({issue, word.substr(0, at) + to + word.substr(at + from.size())});
    }
}

// The spelling with every occurrence of `from` replaced by `to`, when there
// is more than one (a learner who says one l as r says them all so).
void replaceAll(const std::string &word, const std::string &from, const std::string &to,
                const std::string &issue, std::vector<IssueVariant> &out)
{
    std::string spelt;
    int count = 0;
    for (std::size_t at = 0; at < word.size();) {
        if (word.compare(at, from.size(), from) == 0) {
            spelt += to;
            at += from.size();
            ++count;
        } else {
            spelt += word[at++];
        }
    }
    if (count > 1) {
        out.push_back({issue, spelt});
    }
}

// THIRTEENTH with TH said as S gives SIRTEENTH and THIRTEENS, then SIRTEENS with both changed.
// With a single occurrence replaceAll adds nothing, as it would only repeat the first variant.
void replaceEachAndAll(const std::string &word, const std::string &from, const std::string &to,
                       const std::string &issue, std::vector<IssueVariant> &out)
{
    replaceEach(word, from, to, issue, out);
    replaceAll(word, from, to, issue, out);
}

} // namespace

// Case does not matter. findIssue holds these words to a different share of the gain before it
// reports an issue.
bool isWeakFormWord(const std::string &word)
{
    static const std::array<const char *, 22> words = {
        "a",  "an",  "the",  "and",  "of",   "to",   "for", "from", "at",  "as",   "but",
        "or", "can", "than", "them", "then", "some", "was", "were", "has", "have", "you"};
    std::string lower;
    for (const char c : word) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return std::find(words.begin(), words.end(), lower) != words.end();
}

// The ids have to match those written in issueVariants, or tipOf finds no advice for them. The
// list is built on the first call and kept until the program ends, so the returned reference stays
// valid.
const std::vector<PronunciationIssue> &pronunciationIssues()
{
    static const std::vector<PronunciationIssue> issues = {
        {"th", "舌尖轻放在上下齿之间，送气发音，不要发成 s、z、d 或 f"},
        {"v_w", "上齿轻触下唇，振动声带发 v，不要圆唇发成 w"},
        {"w_v", "双唇收圆向前突出再放开发 w，牙齿不要碰下唇"},
        {"l_n", "l 是舌尖抵上齿龈、气流从舌头两侧出；n 是气流从鼻腔出，注意区分"},
        {"l_r", "l 舌尖抵上齿龈；r 舌尖卷起不碰上颚，双唇略圆，注意区分"},
        {"final_dropped", "单词结尾的辅音要轻轻发出来，不要吞掉"},
        {"vowel_added", "结尾辅音发完就停，不要在后面加上“呃”的元音"},
        {"long_short_i", "长音 ee 嘴角向两边拉、发音拉长；短音 i 放松、短促"},
        {"ae_e", "æ 嘴张大、舌位放低，比 e 的口型更开"},
        {"cluster_broken", "连在一起的辅音要连读，中间不要加元音"},
    };
    return issues;
}

// An empty id, meaning no issue, gives an empty tip, and so does an id not in the list.
std::string tipOf(const std::string &issueId)
{
    for (const PronunciationIssue &issue : pronunciationIssues()) {
        if (issueId == issue.id) {
            return issue.tip;
        }
    }
    return {};
}

// Order matters: issuesHeard takes the first equal spelling, and findIssue keeps the earlier
// variant on a tie. The spellings need not be real words; LIGHT gives NIGHT and RIGHT but also
// LIGH.
std::vector<IssueVariant> issueVariants(const std::string &word)
{
    std::string w;
    for (const char c : word) {
        w += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::vector<IssueVariant> out;
    if (w.empty()) {
        return out;
    }
    for (const char *sound : {"S", "Z", "D", "F", "T"}) {
        replaceEachAndAll(w, "TH", sound, "th", out);
    }
    replaceEachAndAll(w, "V", "W", "v_w", out);
    replaceEachAndAll(w, "W", "V", "w_v", out);
    replaceEachAndAll(w, "L", "N", "l_n", out);
    replaceEachAndAll(w, "N", "L", "l_n", out);
    replaceEachAndAll(w, "L", "R", "l_r", out);
    replaceEachAndAll(w, "R", "L", "l_r", out);
    // The long ee said short and the short i said long, in the spellings
    // either sound takes.
    for (const char *from : {"EE", "EA"}) {
        replaceEach(w, from, "I", "long_short_i", out);
    }
    if (w.find("EE") == std::string::npos && w.find("EA") == std::string::npos) {
        for (const char *to : {"EE", "EA"}) {
            replaceEach(w, "I", to, "long_short_i", out);
        }
    }
    replaceEach(w, "A", "E", "ae_e", out);
    // The last consonant (or pair of the same) dropped, or a vowel after it;
    // not a final r, w or h, which many accents do not sound.
    if (w.size() >= 3 && isConsonant(w.back()) &&
        std::string("RWH").find(w.back()) == std::string::npos) {
        // The cut moves back over a doubled ending so that the whole sound goes: WILL stops at 2
        // and gives WI. At least two letters must remain, so ODD, which stops at 1, gets only the
        // added vowels.
        std::size_t cut = w.size() - 1;
        while (cut > 0 && w[cut - 1] == w.back()) {
            --cut;
        }
        if (cut >= 2) {
            const std::string dropped = w.substr(0, cut);
            out.push_back({"final_dropped", dropped});
            // "goo(d)" is often spelt "go" by a letter model.
            if (dropped.size() >= 3 && dropped.back() == dropped[dropped.size() - 2] &&
                isVowel(dropped.back())) {
                out.push_back({"final_dropped", dropped.substr(0, dropped.size() - 1)});
            }
        }
        for (const char *vowel : {"A", "U", "ER"}) {
            out.push_back({"vowel_added", w + vowel});
        }
    }
    // Two consonants at the start broken by a vowel ("sipeak", "supeak").
    if (w.size() >= 3 && isConsonant(w[0]) && isConsonant(w[1]) && w.rfind("TH", 0) != 0 &&
        w.rfind("SH", 0) != 0 && w.rfind("CH", 0) != 0 && w.rfind("PH", 0) != 0 &&
        w.rfind("WH", 0) != 0) {
        // The pairs ruled out above spell one sound, so they hold no cluster to break. The vowel
        // goes in after the first letter: SPEAK gives SUPEAK, SEPEAK, SIPEAK and SAPEAK.
        for (const char *vowel : {"U", "E", "I", "A"}) {
            out.push_back({"cluster_broken", w.substr(0, 1) + vowel + w.substr(1)});
        }
    }
    return out;
}

// The word occupies positions first to last of target, both included. Each respelling is put in
// their place and the whole target aligned again, so the result can be set against
// writtenLikelihood, which has to come from the same posteriors and the same target. That costs
// one full alignment per variant.
std::string findIssue(const CtcPosteriors &posteriors, const std::vector<CtcTargetToken> &target,
                      std::size_t first, std::size_t last, double writtenLikelihood,
                      double freedLikelihood, const std::string &word,
                      const CtcVocabulary &vocabulary)
{
    if (first > last || last >= target.size() || word.empty()) {
        return {};
    }
    std::string bestIssue;
    // Starting from the written likelihood means a respelling must beat the word as written; if
    // none does, bestIssue stays empty.
    double best = writtenLikelihood;
    for (const IssueVariant &variant : issueVariants(word)) {
        std::vector<CtcTargetToken> spelt(target.begin(),
                                          target.begin() + static_cast<long>(first));
        bool spellable = true;
        for (const char c : variant.spelling) {
            const int token = vocabulary.tokenOf(c);
            // A single letter without a token rules out the whole variant. Its negative token may
            // be in spelt by then, but the variant is skipped before it is aligned.
            spellable = spellable && token >= 0;
            spelt.push_back({token, false});
        }
        if (!spellable) {
            continue;
        }
        spelt.insert(spelt.end(), target.begin() + static_cast<long>(last) + 1, target.end());
        const CtcAlignment a = ctcForcedAlignment(posteriors, spelt, vocabulary.blank);
        if (a.ok && a.logLikelihood > best) {
            best = a.logLikelihood;
            bestIssue = variant.issue;
        }
    }
    // The gain has to pass two bars: a minimum per letter, so longer words need more, and a share
    // of the gap up to freedLikelihood. With -30 written, -22 best and -20 freed, the gain is 8
    // out of 10, a share of 0.8, and over four letters it is 2 a letter.
    const double gain = best - writtenLikelihood;
    const double letters = static_cast<double>(last - first + 1);
    // The weak forms of the little words ("the" said "d'", "to" said "t'")
    // are how fluent speakers say them: such a word needs a variant that
    // explains most of what went wrong.
    const double share =
        isWeakFormWord(word) ? kWeakFormIssueShareOfFreedGain : kIssueShareOfFreedGain;
    if (bestIssue.empty() || gain < kMinimumIssueGainPerLetter * letters ||
        gain < share * (freedLikelihood - writtenLikelihood)) {
        return {};
    }
    return bestIssue;
}

namespace {

// The heard word (upper case) each reference word lines up with in a
// word-level edit alignment of the transcript; "" where none does.
std::vector<std::string> alignedHeardWords(const std::vector<std::string> &reference,
                                           const std::string &heard)
{
    std::vector<std::string> words;
    std::string word;
    // The added space closes the last word. Digits, hyphens and other marks end a word, but an
    // apostrophe stays inside, so "don't" becomes DON'T.
    for (const char c : heard + " ") {
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'') {
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    // Edit distance over words, then back along the cheapest path.
    const std::size_t n = reference.size();
    const std::size_t m = words.size();
    // cost[i][j] is the fewest word edits between the first i reference words and the first j
    // heard ones. The edges are plain counts because against nothing each word costs one.
    std::vector<std::vector<std::size_t>> cost(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) {
        cost[i][0] = i;
    }
    for (std::size_t j = 0; j <= m; ++j) {
        cost[0][j] = j;
    }
    std::vector<std::string> upper(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (const char c : reference[i]) {
            upper[i] += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            cost[i][j] = std::min({cost[i - 1][j] + 1, cost[i][j - 1] + 1,
                                   cost[i - 1][j - 1] + (upper[i - 1] == words[j - 1] ? 0 : 1)});
        }
    }
    std::vector<std::string> aligned(n);
    // The diagonal is tried first, so on a tie a reference word is paired with a heard word rather
    // than left empty. "turn the light on" heard as "turn light on" gives TURN, "", LIGHT, ON.
    // Once the heard words are used up, the reference words still left keep their empty entries.
    for (std::size_t i = n, j = m; i > 0 && j > 0;) {
        const std::size_t same = upper[i - 1] == words[j - 1] ? 0 : 1;
        if (cost[i][j] == cost[i - 1][j - 1] + same) {
            aligned[i - 1] = words[j - 1];
            --i;
            --j;
        } else if (cost[i][j] == cost[i - 1][j] + 1) {
            --i;
        } else {
            --j;
        }
    }
    return aligned;
}

} // namespace

// Returns one entry per reference word. "light" lined up with NIGHT gives l_n; a word heard as
// written, or as something no variant spells, keeps an empty entry.
std::vector<std::string> issuesHeard(const std::vector<std::string> &reference,
                                     const std::string &heard)
{
    const std::vector<std::string> aligned = alignedHeardWords(reference, heard);
    std::vector<std::string> issues(reference.size());
    for (std::size_t i = 0; i < reference.size(); ++i) {
        for (const IssueVariant &variant : issueVariants(reference[i])) {
            if (!aligned[i].empty() && variant.spelling == aligned[i]) {
                issues[i] = variant.issue;
                break;
            }
        }
    }
    return issues;
}

std::vector<bool> heardAsANearWord(const std::vector<std::string> &reference,
                                   const std::string &heard)
{
    // Counts letter insertions, deletions and substitutions while keeping only two rows of the
    // table. After each swap the finished row is in previous, which is why the result is read from
    // there.
    const auto letterEdits = [](const std::string &a, const std::string &b) {
        std::vector<std::size_t> previous(b.size() + 1);
        std::vector<std::size_t> current(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j) {
            previous[j] = j;
        }
        for (std::size_t i = 1; i <= a.size(); ++i) {
            current[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                       previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            }
            std::swap(previous, current);
        }
        return previous[b.size()];
    };
    const std::vector<std::string> aligned = alignedHeardWords(reference, heard);
    std::vector<bool> near(reference.size(), false);
    for (std::size_t i = 0; i < reference.size(); ++i) {
        std::string upper;
        for (const char c : reference[i]) {
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const std::size_t edits = letterEdits(upper, aligned[i]);
        // Up to two edits are near at any length, and beyond that up to a third of the word's
        // letters: three edits pass for the nine of "wonderful" but not the seven of "morning".
        // Zero edits means it was heard right. The empty check matters for short words, since an
        // unheard "to" is only two edits from nothing.
        near[i] = !aligned[i].empty() && edits > 0 && (edits <= 2 || 3 * edits <= upper.size());
    }
    return near;
}

} // namespace koutou
