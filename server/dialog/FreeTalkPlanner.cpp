/*
 * Plans the teacher's next line in free talk and the suggested answer that goes with it, keeping
 * no state between calls. first opens a topic; next looks up the earlier teacher lines in the
 * catalogue through locate, works out where the talk stands, and chooses between encouragement, a
 * follow-up, another question and a new topic. Topic order and phrases come from hashes of the
 * arguments, so equal arguments give an equal exchange. Teacher lines must end with the
 * catalogue's text, or locate cannot read the state back.
 */
#include "FreeTalkPlanner.h"

#include "TopicKeywords.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>

namespace koutou {

namespace {

// FNV-1a in 64 bits, where the multiplication is meant to wrap. Unlike std::hash, whose values may
// differ between builds, it keeps a conversation's topic order and phrases the same after a
// restart.
std::uint64_t fnv1a(const std::string &text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// Seed 7 with three phrases gives index 1. The list must not be empty, since a remainder by zero
// is undefined.
const std::string &pick(const std::vector<std::string> &phrases, std::uint64_t seed)
{
    return phrases[seed % phrases.size()];
}

bool endsWith(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An answer of digits, punctuation or Chinese characters has no ASCII letter, and next then treats
// it as missed.
bool hasLetter(const std::string &text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        return (c & 0x80) == 0 && std::isalpha(static_cast<unsigned char>(c));
    });
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether the answer holds the word or phrase (whole words only).
bool says(const std::string &answer, const std::string &word)
{
    const std::string text = " " + lower(answer) + " ";
    std::string padded;
    for (char c : text) {
        padded += std::isalnum(static_cast<unsigned char>(c)) || c == '\'' || (c & 0x80) ? c : ' ';
    }
    return padded.find(" " + lower(word) + " ") != std::string::npos;
}

} // namespace

FreeTalkPlanner::FreeTalkPlanner(const FreeTalkCatalogue &catalogue, const DialogMaterial &material)
    : m_catalogue(catalogue), m_material(material)
{
}

std::vector<int> FreeTalkPlanner::topicOrder(const std::string &conversationId,
                                             int levelIndex) const
{
    // Topics the seed content treats near the learner's level.
    std::vector<int> topics;
    for (std::size_t t = 0; t < m_catalogue.topics.size(); ++t) {
        const auto &keywords = m_catalogue.topics[t].keywords;
        const bool treated = std::any_of(
            m_material.scenes.begin(), m_material.scenes.end(), [&](const MaterialScene &s) {
                // One level either side counts as near: index 2 takes scenes at 1, 2 and 3. The
                // scene's topic is lower-cased but the keywords are not, so they have to be in
                // lower case.
                return std::abs(s.levelIndex - levelIndex) <= 1 &&
                       std::any_of(s.topics.begin(), s.topics.end(), [&](const std::string &topic) {
                           return std::find(keywords.begin(), keywords.end(), lower(topic)) !=
                                  keywords.end();
                       });
            });
        if (treated) {
            topics.push_back(int(t));
        }
    }
    if (topics.size() < 3) {
        // Cleared first, or the fitting topics would appear twice in the full list.
        topics.clear();
        for (std::size_t t = 0; t < m_catalogue.topics.size(); ++t) {
            topics.push_back(int(t));
        }
    }
    // Hashing the topic's id rather than its index gives the conversation an order of its own that
    // next can work out again, and a topic added to the catalogue leaves the order among the
    // others as it was.
    std::stable_sort(topics.begin(), topics.end(), [&](int a, int b) {
        return fnv1a(conversationId + "#" + m_catalogue.topics[std::size_t(a)].id) <
               fnv1a(conversationId + "#" + m_catalogue.topics[std::size_t(b)].id);
    });
    return topics;
}

std::vector<int> FreeTalkPlanner::questionOrder(int topic, int levelIndex) const
{
    const auto &questions = m_catalogue.topics[std::size_t(topic)].questions;
    std::vector<int> basic;
    std::vector<int> advanced;
    for (std::size_t q = 0; q < questions.size(); ++q) {
        (questions[q].basic ? basic : advanced).push_back(int(q));
    }
    // The first three levels get the simple questions; the middle one both;
    // the upper ones the harder questions first.
    if (levelIndex <= 2 && !basic.empty()) {
        return basic;
    }
    // Index 3 gives basic then advanced, index 4 and above the reverse. A low level gets here when
    // the topic has no basic question, and takes the advanced ones rather than an empty list,
    // whose front changeTopic would read.
    std::vector<int> order = levelIndex <= 3 ? basic : advanced;
    const std::vector<int> &rest = levelIndex <= 3 ? advanced : basic;
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

std::optional<FreeTalkPlanner::Position> FreeTalkPlanner::locate(const std::string &line,
                                                                 int preferredTopic) const
{
    std::optional<Position> found;
    std::size_t foundLength = 0;
    for (std::size_t t = 0; t < m_catalogue.topics.size(); ++t) {
        const auto &questions = m_catalogue.topics[t].questions;
        for (std::size_t q = 0; q < questions.size(); ++q) {
            const std::pair<const std::string *, Kind> texts[] = {
                {&questions[q].question, Kind::Question},
                {&questions[q].simpler, Kind::Simpler},
                {&questions[q].followUp.question, Kind::FollowUp}};
            for (const auto &[text, kind] : texts) {
                if (!endsWith(line, *text)) {
                    continue;
                }
                // The same follow-up may close questions of several topics:
                // the topic talked about just before wins.
                const bool better = text->size() > foundLength ||
                                    (text->size() == foundLength && int(t) == preferredTopic &&
                                     found->topic != preferredTopic);
                // The longest ending wins because one text may end another: a line closing with
                // "Do you like it? Why?" (20 characters) also ends with a question "Why?" (4), and
                // must count as the longer one.
                if (better) {
                    found = Position{int(t), int(q), kind};
                    foundLength = text->size();
                }
            }
        }
    }
    return found;
}

Exchange FreeTalkPlanner::ask(int topic, int question, const std::string &prefix) const
{
    const auto &q = m_catalogue.topics[std::size_t(topic)].questions[std::size_t(question)];
    return Exchange{{teacherRole, prefix.empty() ? q.question : prefix + " " + q.question},
                    {learnerRole, q.answer}};
}

Exchange FreeTalkPlanner::changeTopic(int topic, int levelIndex, const std::string &prefix) const
{
    const auto &t = m_catalogue.topics[std::size_t(topic)];
    return ask(topic, questionOrder(topic, levelIndex).front(),
               prefix + " Let's talk about " + t.name + ".");
}

Exchange FreeTalkPlanner::first(const std::string &conversationId, const std::string &level) const
{
    const int levelIndex = m_material.levelIndex(level);
    const std::vector<int> topics = topicOrder(conversationId, levelIndex);
    return changeTopic(topics.front(), levelIndex,
                       pick(m_catalogue.phrases.first, fnv1a(conversationId)));
}

Exchange FreeTalkPlanner::next(const std::string &conversationId,
                               const std::vector<std::string> &history,
                               const std::string &learnerSaid, int learnerScore,
                               const std::string &level) const
{
    const int levelIndex = m_material.levelIndex(level);
    const std::vector<int> topics = topicOrder(conversationId, levelIndex);
    const auto &phrases = m_catalogue.phrases;

    // Read the state back from the teacher's lines.
    std::vector<Position> positions;
    std::string lastLine;
    for (const std::string &entry : history) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos || entry.compare(0, colon, teacherRole) != 0) {
            continue;
        }
        lastLine = entry.substr(colon + 1);
        // The topic of the last recognised line guides the next match. A line locate does not know
        // adds no position but still becomes lastLine.
        const int preferred = positions.empty() ? -1 : positions.back().topic;
        if (auto position = locate(lastLine, preferred)) {
            positions.push_back(*position);
        }
    }
    const std::uint64_t seed =
        fnv1a(conversationId + "#" + learnerSaid + "#" + std::to_string(history.size()));
    if (positions.empty()) {
        // A history of lines this teacher did not write: start a topic.
        return changeTopic(topics.front(), levelIndex, pick(phrases.acknowledge, seed));
    }
    const Position last = positions.back();
    std::set<int> asked;
    std::set<int> usedTopics;
    for (const Position &p : positions) {
        usedTopics.insert(p.topic);
    }
    // Walks back through the unbroken run on the current topic, so a topic returned to later
    // starts with nothing asked. The set holds question numbers, so a question, its simpler
    // wording and its follow-up count once towards questionsPerTopic.
    for (auto it = positions.rbegin(); it != positions.rend() && it->topic == last.topic; ++it) {
        asked.insert(it->question);
    }
    const auto &question =
        m_catalogue.topics[std::size_t(last.topic)].questions[std::size_t(last.question)];
    const bool missed = learnerScore < lowScore || !hasLetter(learnerSaid);
    // A follow-up repeated with encouragement is still of kind FollowUp; its opening phrase is
    // what shows that it has been tried twice, and without this test a learner who keeps missing
    // would hear it over and over.
    const bool alreadyEncouraged =
        std::any_of(phrases.encourage.begin(), phrases.encourage.end(),
                    [&](const std::string &p) { return lastLine.rfind(p, 0) == 0; });

    auto nextQuestion = [&](const std::string &prefix) -> Exchange {
        std::vector<int> unasked;
        for (int q : questionOrder(last.topic, levelIndex)) {
            if (asked.count(q) == 0) {
                unasked.push_back(q);
            }
        }
        if (asked.size() >= questionsPerTopic || unasked.empty()) {
            auto current = std::find(topics.begin(), topics.end(), last.topic);
            // The current topic may be absent from the list when the level has changed; the search
            // then starts at the front.
            std::size_t start =
                current == topics.end() ? 0 : std::size_t(current - topics.begin()) + 1;
            // With five topics, the third being current and the fourth used, start is 3 and
            // position 4 is taken. If no topic is unused, the one after the current topic comes
            // round again.
            int nextTopic = topics[start % topics.size()];
            for (std::size_t k = 0; k < topics.size(); ++k) {
                const int candidate = topics[(start + k) % topics.size()];
                if (usedTopics.count(candidate) == 0) {
                    nextTopic = candidate;
                    break;
                }
            }
            if (nextTopic == last.topic && topics.size() > 1) {
                nextTopic = topics[(start + 1) % topics.size()];
            }
            return changeTopic(nextTopic, levelIndex, pick(phrases.change, seed));
        }
        // The question that shares most words with the answer, else the next.
        int best = unasked.front();
        // A strictly higher count is needed to replace the choice, so a tie, or an answer with no
        // keyword, keeps the earlier question in level order.
        std::size_t bestShared = 0;
        for (int q : unasked) {
            std::size_t shared = 0;
            for (const std::string &word :
                 m_catalogue.topics[std::size_t(last.topic)].questions[std::size_t(q)].keywords) {
                shared += says(learnerSaid, word) ? 1 : 0;
            }
            if (shared > bestShared) {
                best = q;
                bestShared = shared;
            }
        }
        return ask(last.topic, best, prefix);
    };

    Exchange exchange;
    // Misses are handled before triggers, so a low-scored answer that names a trigger word gets
    // encouragement, not the follow-up.
    if (missed) {
        if (last.kind == Kind::Simpler || alreadyEncouraged) {
            exchange = nextQuestion(pick(phrases.moveOn, seed));
        } else if (last.kind == Kind::FollowUp) {
            exchange = Exchange{
                {teacherRole, pick(phrases.encourage, seed) + " " + question.followUp.question},
                {learnerRole, question.followUp.answer}};
        } else {
            exchange =
                Exchange{{teacherRole, pick(phrases.encourage, seed) + " " + question.simpler},
                         {learnerRole, question.answer}};
        }
    } else {
        // An answer to a follow-up cannot trigger it again, or the talk would stay on it.
        const bool triggered =
            last.kind != Kind::FollowUp &&
            std::any_of(question.followUp.triggers.begin(), question.followUp.triggers.end(),
                        [&](const std::string &word) { return says(learnerSaid, word); });
        if (triggered) {
            exchange = Exchange{
                {teacherRole, pick(phrases.acknowledge, seed) + " " + question.followUp.question},
                {learnerRole, question.followUp.answer}};
        } else {
            exchange = nextQuestion(pick(phrases.acknowledge, seed));
        }
    }
    // Never the same line twice in a row: one more word of thanks makes it new.
    if (exchange.teacher.second == lastLine) {
        // Put in front, so the line still ends with the catalogue's text and locate finds it on
        // the next call.
        exchange.teacher.second =
            pick(phrases.acknowledge, seed + 1) + " " + exchange.teacher.second;
    }
    return exchange;
}

} // namespace koutou
