#pragma once

#include <string>
#include <vector>

namespace koutou {

// The questions the teacher asks in free talk, by topic, with a suggested
// answer for each, a simpler wording for when the learner is stuck, and a
// follow-up asked when the answer mentions one of its trigger words.
struct FreeTalkCatalogue
{
    struct FollowUp
    {
        std::string question;
        std::string answer;
        std::vector<std::string> triggers;
    };
    struct Question
    {
        bool basic = true; // for the first levels; the others for the higher ones
        std::string question;
        std::string simpler;
        std::string answer;
        std::vector<std::string> keywords;
        FollowUp followUp;
    };
    struct Topic
    {
        std::string id;
        std::string name;                  // "food": "Let's talk about food."
        std::vector<std::string> keywords; // matched against the seed scenes' topics
        std::vector<Question> questions;
    };
    struct Phrases
    {
        std::vector<std::string> first;
        std::vector<std::string> acknowledge;
        std::vector<std::string> encourage;
        std::vector<std::string> moveOn;
        std::vector<std::string> change;
    };

    Phrases phrases;
    std::vector<Topic> topics;

    // The catalogue built into the server.
    static const FreeTalkCatalogue &builtIn();
    // Throws std::runtime_error naming the first missing or empty field.
    static FreeTalkCatalogue parse(const std::string &json);
};

} // namespace koutou
