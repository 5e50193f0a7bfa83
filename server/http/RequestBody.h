#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace koutou {

// What a text value may hold.
struct TextRule
{
    std::size_t maxLength = 256; // code points
    bool allowEmpty = false;
    bool allowLineBreaks = false;

    static TextRule id() { return {256, false, false}; }
    static TextRule optionalId() { return {256, true, false}; }
    static TextRule text(std::size_t maxLength = 10000) { return {maxLength, true, true}; }
};

// Typed access to the keys of a request's JSON object. Every accessor either
// returns a value that obeys its rule or throws an ApiError whose Chinese
// message names the key ("缺少参数 scId", "参数 start 超出范围").
class RequestBody
{
public:
    // The most values (objects, arrays, scalars) a body may hold: a practice
    // record of 1000 sentences holds some 6000.
    static constexpr std::size_t kMaxValues = 20000;

    // The body is read as UTF-8 JSON whatever its content type says.
    static RequestBody parse(const std::string &text);
    // The most values a small body (BodyLimit::kSmall) may hold: such paths
    // read a few keys, one of them at most an object of a few keys.
    static constexpr std::size_t kMaxSmallValues = 1000;

    // The same, keeping only the given top-level keys: the values of the
    // others are skipped without being built, and so is any object or array
    // nested in a kept key's value (the paths that take such large bodies
    // read texts and arrays of texts); such nesting refuses the request.
    static RequestBody parse(const std::string &text, const std::vector<std::string> &keys);
    // The same with its own bound on the values (a large path's, from its
    // body bound).
    static RequestBody parse(const std::string &text, const std::vector<std::string> &keys,
                             std::size_t maxValues);
    // A small path's body: what those paths read is the top-level keys and
    // the members of a top-level object or array, so an object or array
    // nested deeper is skipped without being built; at most kMaxSmallValues
    // values. Reading stops the moment a bound is passed.
    static RequestBody parseSmall(const std::string &text);

    RequestBody(const nlohmann::json &object, std::string path);

    const nlohmann::json &raw() const { return *m_object; }
    bool has(const char *key) const;
    // Present and not null.
    bool hasValue(const char *key) const;

    std::string text(const char *key, TextRule rule = TextRule::id()) const;
    // Text or null ("cn" of a practice line); null and absence give "".
    std::string nullableText(const char *key, TextRule rule) const;
    // An integer in [min, max]; a JSON number with a fraction is refused.
    // allowNumericText also takes "12" (values some callers send as text).
    std::int64_t integer(const char *key, std::int64_t min, std::int64_t max,
                         bool allowNumericText = false) const;
    double number(const char *key, double min, double max) const;
    bool boolean(const char *key) const;
    std::optional<bool> optionalBoolean(const char *key) const;
    const nlohmann::json &array(const char *key, std::size_t maxSize) const;
    RequestBody object(const char *key) const;
    // Element i of an array value, which must be an object.
    RequestBody element(const char *key, std::size_t index) const;

    // "userId": the signed-in learner's phone number as text (possibly empty
    // for the stateless services called before sign-in).
    std::string userId(bool allowEmpty = false) const;

    std::string keyName(const char *key) const;

private:
    struct Rule
    {
        std::vector<std::string> keys; // empty: every key
        std::size_t maxValues;
        bool shallow; // skip containers within a top-level key's container
    };
    static RequestBody parse(const std::string &text, const Rule &rule);

    const nlohmann::json &value(const char *key) const;

    std::shared_ptr<const nlohmann::json> m_owned;
    const nlohmann::json *m_object;
    std::string m_path;
};

// Checks a text against a rule; name is used in the message.
void checkText(const std::string &value, const TextRule &rule, const std::string &name);

} // namespace koutou
