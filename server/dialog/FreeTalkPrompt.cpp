/*
 * Builds the list of chat turns from which a language model writes the teacher's next line, and
 * holds the wording rules around it. next puts the instructions and examples first, then the
 * newest lines of the history, and the learner's answer last, so the model replies to that answer.
 * echoWords picks the words of the answer worth taking up, using FreeTalkReplyCheck::wordsOf so
 * that words are split the same way as in the reply check.
 */
#include "FreeTalkPrompt.h"

#include "FreeTalkPlanner.h"
#include "FreeTalkReplyCheck.h"

#include <algorithm>
#include <set>

namespace koutou {

std::vector<std::string> FreeTalkPrompt::echoWords(const std::string &learnerSaid)
{
    static const std::set<std::string> common{
        "the",    "and",    "but",   "because", "with",  "for",    "from",  "about",     "into",
        "like",   "love",   "likes", "have",    "has",   "had",    "can",   "could",     "will",
        "would",  "want",   "wants", "went",    "go",    "goes",   "get",   "got",       "make",
        "made",   "do",     "does",  "did",     "is",    "are",    "was",   "were",      "am",
        "be",     "been",   "my",    "your",    "our",   "their",  "his",   "her",       "its",
        "it's",   "i'm",    "they",  "them",    "she",   "he",     "we",    "you",       "very",
        "really", "some",   "many",  "much",    "lot",   "all",    "every", "usually",   "often",
        "always", "then",   "there", "here",    "this",  "that",   "these", "those",     "yes",
        "not",    "don't",  "too",   "also",    "just",  "one",    "two",   "favourite", "favorite",
        "thing",  "things", "day",   "days",    "time",  "good",   "nice",  "what",      "when",
        "where",  "who",    "why",   "how",     "after", "before", "on",    "in",        "at",
        "to",     "of",     "an",    "a",       "i",     "me",     "us",    "so"};
    // wordsOf gives lower case, which the list above relies on. Words under three characters are
    // dropped even when not listed: "My dog and my big dog ran" gives dog, big, ran.
    std::vector<std::string> words;
    for (const std::string &word : FreeTalkReplyCheck::wordsOf(learnerSaid)) {
        if (word.size() >= 3 && common.count(word) == 0 &&
            std::find(words.begin(), words.end(), word) == words.end()) {
            words.push_back(word);
        }
    }
    return words;
}

std::vector<std::string> FreeTalkPrompt::emptyOpenings()
{
    return {"that", "that's", "great", "nice", "good", "wow", "oh", "it", "it's", "i'm", "i"};
}

std::string FreeTalkPrompt::levelWords(const std::string &level)
{
    if (level.empty() || level == "PreA") {
        return "a young beginner who knows only very simple English";
    }
    if (level == "A1") {
        return "a beginner who knows simple English";
    }
    if (level == "A2") {
        return "a learner who knows basic English";
    }
    if (level == "B1") {
        return "a learner of everyday English";
    }
    // A name not tested above ends here and gets the most able description; the comparisons are
    // case-sensitive.
    return "a good speaker of English";
}

std::vector<ChatTurn> FreeTalkPrompt::next(const std::vector<std::string> &history,
                                           const std::string &learnerSaid, const std::string &level)
{
    // One system turn and three pairs of examples make 7 turns, the value of fixedTurns; the two
    // have to change together.
    std::vector<ChatTurn> turns{
        {"system",
         "You are a kind English teacher talking with a Chinese child, " + levelWords(level) +
             ". The child has just answered you. First say one short sentence about what the "
             "child said, using the child's own words. Then ask one short question about the "
             "same thing. Use easy words. Never ask for names, addresses, phone numbers or "
             "other private details."},
        // Worked examples of the form.
        {"user", "I went to the beach with my dad."},
        {"assistant", "The beach with your dad sounds fun! What did you do there?"},
        {"user", "My favourite food is noodles."},
        {"assistant", "Noodles are yummy! Who cooks noodles for you?"},
        {"user", "I like to draw cats."},
        {"assistant", "Drawing cats is a great hobby! What colour are your cats?"}};
    // The history may end with the answer itself (as the server keeps it):
    // that line is the last turn below, not a line of the conversation.
    std::size_t end = history.size();
    if (end > 0) {
        const std::string &last = history[end - 1];
        const std::size_t colon = last.find(':');
        // Compared after tidy, so that curly quotes or extra spaces do not hide that the two texts
        // are the same; left in, the answer would appear twice. A line without a colon is kept, as
        // its role is unknown.
        if (colon != std::string::npos &&
            last.compare(0, colon, FreeTalkPlanner::teacherRole) != 0 &&
            FreeTalkReplyCheck::tidy(last.substr(colon + 1)) ==
                FreeTalkReplyCheck::tidy(learnerSaid)) {
            --end;
        }
    }
    const std::size_t from = end > keptLines ? end - keptLines : 0;
    for (std::size_t i = from; i < end; ++i) {
        const std::string &entry = history[i];
        const std::size_t colon = entry.find(':');
        // Whatever is not marked as the teacher's, a line without a colon included, goes in as the
        // learner's.
        const bool teacher = colon != std::string::npos &&
                             entry.compare(0, colon, FreeTalkPlanner::teacherRole) == 0;
        std::string text = colon == std::string::npos ? entry : entry.substr(colon + 1);
        if (text.size() > 400) {
            text.resize(400);
        }
        turns.push_back({teacher ? "assistant" : "user", text});
    }
    turns.push_back({"user", learnerSaid.substr(0, 400)});
    return turns;
}

} // namespace koutou
