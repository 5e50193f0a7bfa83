/*
 * Reads the free talk catalogue, greeting phrases and topics with their questions, from JSON text
 * into structs. parse() walks the document and checks each field through text() and texts(), so a
 * finished catalogue has no empty list or text where one is required. The first problem throws and
 * no partial catalogue is returned. builtIn() applies this to the JSON linked into the program and
 * keeps the result.
 */
#include "FreeTalkCatalogue.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

// Declared outside the namespace because the name is defined at global scope; inside koutou it
// would refer to another variable and fail to link.
extern const char *const koutouFreeTalkJson;

namespace koutou {

namespace {

using nlohmann::json;

// where goes in front of the message to show the place, as in: topic food: "name" must be a
// non-empty text.
std::string text(const json &object, const char *key, const std::string &where)
{
    if (!object.contains(key) || !object.at(key).is_string() ||
        object.at(key).get<std::string>().empty()) {
        throw std::runtime_error(where + ": \"" + key + "\" must be a non-empty text");
    }
    return object.at(key).get<std::string>();
}

// An empty list is refused as well as an empty entry, so callers can pick from the result without
// testing for emptiness.
std::vector<std::string> texts(const json &object, const char *key, const std::string &where)
{
    if (!object.contains(key) || !object.at(key).is_array() || object.at(key).empty()) {
        throw std::runtime_error(where + ": \"" + key + "\" must be a list of texts");
    }
    std::vector<std::string> out;
    for (const json &item : object.at(key)) {
        if (!item.is_string() || item.get<std::string>().empty()) {
            throw std::runtime_error(where + ": \"" + key + "\" must be a list of texts");
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

} // namespace

const FreeTalkCatalogue &FreeTalkCatalogue::builtIn()
{
    // Parsed on the first call and kept until the program ends; the language makes this
    // initialization safe across threads. If parse() throws, the next call tries again.
    static const FreeTalkCatalogue catalogue = parse(koutouFreeTalkJson);
    return catalogue;
}

FreeTalkCatalogue FreeTalkCatalogue::parse(const std::string &source)
{
    // Bad syntax, or a key missing from an at() call, throws the JSON library's own exception,
    // which is not a std::runtime_error. Catch std::exception to cover both kinds.
    const json data = json::parse(source);
    FreeTalkCatalogue catalogue;
    const json &greetings = data.at("greetings");
    catalogue.phrases.first = texts(greetings, "first", "greetings");
    catalogue.phrases.acknowledge = texts(greetings, "acknowledge", "greetings");
    catalogue.phrases.encourage = texts(greetings, "encourage", "greetings");
    catalogue.phrases.moveOn = texts(greetings, "moveOn", "greetings");
    // The JSON key "switch" is a C++ keyword, so the member has another name.
    catalogue.phrases.change = texts(greetings, "switch", "greetings");
    for (const json &topicData : data.at("topics")) {
        Topic topic;
        topic.id = text(topicData, "id", "topic");
        // Set once the id is known, so that later errors in this topic name it.
        const std::string where = "topic " + topic.id;
        topic.name = text(topicData, "name", where);
        topic.keywords = texts(topicData, "keywords", where);
        for (const json &q : topicData.at("questions")) {
            Question question;
            // Every band other than "basic" gives false; a missing or empty one throws.
            question.basic = text(q, "band", where) == "basic";
            question.question = text(q, "q", where);
            question.simpler = text(q, "simple", where);
            question.answer = text(q, "a", where);
            question.keywords = texts(q, "keywords", where);
            // Each question needs a follow-up with all three fields; a question without one fails
            // the whole parse.
            const json &followUp = q.at("followUp");
            question.followUp.question = text(followUp, "q", where);
            question.followUp.answer = text(followUp, "a", where);
            question.followUp.triggers = texts(followUp, "triggers", where);
            topic.questions.push_back(std::move(question));
        }
        // An empty "questions" array passes the loop without an error, so it is caught here; the
        // check on topics below does the same one level up.
        if (topic.questions.empty()) {
            throw std::runtime_error(where + " has no questions");
        }
        catalogue.topics.push_back(std::move(topic));
    }
    if (catalogue.topics.empty()) {
        throw std::runtime_error("the catalogue has no topics");
    }
    return catalogue;
}

} // namespace koutou
