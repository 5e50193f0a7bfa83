#include "PronunciationIssues.h"

#include <algorithm>
#include <cctype>

namespace koutou {

namespace {

bool isVowel(char c)
{
    return std::string("AEIOU").find(c) != std::string::npos;
}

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

} // namespace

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

std::string tipOf(const std::string &issueId)
{
    for (const PronunciationIssue &issue : pronunciationIssues()) {
        if (issueId == issue.id) {
            return issue.tip;
        }
    }
    return {};
}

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
        replaceEach(w, "TH", sound, "th", out);
    }
    replaceEach(w, "V", "W", "v_w", out);
    replaceEach(w, "W", "V", "w_v", out);
    replaceEach(w, "L", "N", "l_n", out);
    replaceEach(w, "N", "L", "l_n", out);
    replaceEach(w, "L", "R", "l_r", out);
    replaceEach(w, "R", "L", "l_r", out);
    for (const char *from : {"EE", "EA"}) {
        replaceEach(w, from, "I", "long_short_i", out);
    }
    if (w.find("EE") == std::string::npos && w.find("EA") == std::string::npos) {
        replaceEach(w, "I", "EE", "long_short_i", out);
    }
    replaceEach(w, "A", "E", "ae_e", out);
    // The last consonant (or pair of the same) dropped, or a vowel after it.
    if (w.size() >= 3 && isConsonant(w.back())) {
        std::size_t cut = w.size() - 1;
        while (cut > 0 && w[cut - 1] == w.back()) {
            --cut;
        }
        if (cut >= 2) {
            out.push_back({"final_dropped", w.substr(0, cut)});
        }
        out.push_back({"vowel_added", w + "A"});
        out.push_back({"vowel_added", w + "U"});
    }
    // Two consonants at the start broken by a vowel ("sipeak").
    if (w.size() >= 3 && isConsonant(w[0]) && isConsonant(w[1]) && w.rfind("TH", 0) != 0 &&
        w.rfind("SH", 0) != 0 && w.rfind("CH", 0) != 0 && w.rfind("PH", 0) != 0 &&
        w.rfind("WH", 0) != 0) {
        out.push_back({"cluster_broken", w.substr(0, 1) + "U" + w.substr(1)});
    }
    return out;
}

std::string findIssue(const CtcPosteriors &posteriors, const std::vector<CtcTargetToken> &target,
                      std::size_t first, std::size_t last, double writtenLikelihood,
                      double freedLikelihood, const std::string &word,
                      const CtcVocabulary &vocabulary)
{
    if (first > last || last >= target.size() || word.empty()) {
        return {};
    }
    std::string bestIssue;
    double best = writtenLikelihood;
    for (const IssueVariant &variant : issueVariants(word)) {
        std::vector<CtcTargetToken> spelt(target.begin(),
                                          target.begin() + static_cast<long>(first));
        bool spellable = true;
        for (const char c : variant.spelling) {
            const int token = vocabulary.tokenOf(c);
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
    const double gain = best - writtenLikelihood;
    const double letters = static_cast<double>(last - first + 1);
    if (bestIssue.empty() || gain < kMinimumIssueGainPerLetter * letters ||
        gain < 0.5 * (freedLikelihood - writtenLikelihood)) {
        return {};
    }
    return bestIssue;
}

} // namespace koutou
