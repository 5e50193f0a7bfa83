/*
 * Reads a request body into a JSON tree and hands its values out checked. The public parse
 * functions only choose a rule; the private parse() applies it while the text is being read, so
 * that unwanted parts are not built. The typed accessors fetch their key through value() and
 * refuse bad input with badRequest, naming the key by keyName(). object() and element() return
 * views into the same tree that share its ownership and carry their path, so that an error deep
 * inside names its place.
 */
#include "RequestBody.h"

#include "ApiError.h"
#include "Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace koutou {

using nlohmann::json;

namespace {

// Thrown from the parse callback to stop reading at once.
struct TooManyValues
{
};

} // namespace

RequestBody RequestBody::parse(const std::string &text)
{
    return parse(text, std::vector<std::string>{});
}

// An empty key list keeps every key and allows nesting; a list with names in it refuses nested
// containers.
RequestBody RequestBody::parse(const std::string &text, const std::vector<std::string> &keys)
{
    return parse(text, Rule{keys, kMaxValues, false});
}

RequestBody RequestBody::parse(const std::string &text, const std::vector<std::string> &keys,
                               std::size_t maxValues)
{
    return parse(text, Rule{keys, maxValues, false});
}

RequestBody RequestBody::parseSmall(const std::string &text)
{
    return parse(text, Rule{{}, kMaxSmallValues, true});
}

RequestBody RequestBody::parse(const std::string &text, const Rule &rule)
{
    // Every value costs a node of the tree: a body of many tiny values (empty
    // objects) would cost some 40 times its size. The moment the bound is
    // passed the parse stops and the request is refused. The callback's depth
    // is the number of containers around the value: 1 for a top-level key's
    // value, 2 for a member of that value.
    const std::vector<std::string> &keys = rule.keys;
    bool nested = false;
    bool skipping = false; // inside the value of a key that is not kept
    std::size_t values = 0;
    const json::parser_callback_t keep = [&](int depth, json::parse_event_t event, json &parsed) {
        if (event == json::parse_event_t::key) {
            // Only top-level keys are matched against the list. skipping then holds until the next
            // such key, so it covers the whole value however deep that goes.
            if (depth == 1 && !keys.empty()) {
                skipping = std::find(keys.begin(), keys.end(),
                                     parsed.get_ref<const std::string &>()) == keys.end();
                return !skipping;
            }
            return true;
        }
        // The container was judged and counted at its start; counting the end would charge it
        // twice.
        if (event == json::parse_event_t::object_end || event == json::parse_event_t::array_end) {
            return true;
        }
        // The parser still reports the value of a refused key. It is dropped before it can be
        // counted or taken for forbidden nesting.
        if (skipping) {
            return false;
        }
        // In {"ids":["a",{"b":1}]} the array starts at depth 1 and passes, the inner object at
        // depth 2. A shallow rule drops that object, a key list marks the body for refusal, and
        // with neither it is counted and kept.
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= 2) {
            if (rule.shallow) {
                return false; // deeper than any such path reads: skipped unbuilt
            }
            if (!keys.empty()) {
                nested = true;
                return false;
            }
        }
        // {"ids":["a","b"]} counts 4: the outer object, the array and two strings. Exactly
        // maxValues still passes.
        if (++values > rule.maxValues) {
            throw TooManyValues{};
        }
        return true;
    };
    std::shared_ptr<json> parsed;
    try {
        // With false as the last argument a syntax error gives a discarded value, tested below,
        // instead of an exception.
        parsed = std::make_shared<json>(json::parse(text, keep, false));
    } catch (const TooManyValues &) {
        throw badRequest("请求内容的值过多");
    }
    if (parsed->is_discarded()) {
        throw badRequest("请求内容不是有效的 JSON");
    }
    if (!parsed->is_object()) {
        throw badRequest("请求内容必须是 JSON 对象");
    }
    if (nested) {
        throw badRequest("请求内容的结构无效");
    }
    // The view points at the heap object, which stays where it is when the shared_ptr moves into
    // m_owned.
    RequestBody body(*parsed, {});
    body.m_owned = std::move(parsed);
    return body;
}

// m_owned stays empty here: the caller must keep the object alive, or set m_owned afterwards as
// parse(), object() and element() do.
RequestBody::RequestBody(const json &object, std::string path)
    : m_object(&object), m_path(std::move(path))
{
}

std::string RequestBody::keyName(const char *key) const
{
    // Key "cn" under path "lines[2]" gives "lines[2].cn".
    return m_path.empty() ? std::string(key) : m_path + "." + key;
}

bool RequestBody::has(const char *key) const
{
    return m_object->contains(key);
}

bool RequestBody::hasValue(const char *key) const
{
    const auto it = m_object->find(key);
    return it != m_object->end() && !it->is_null();
}

const json &RequestBody::value(const char *key) const
{
    // A null value counts as present, so text() or integer() reports a wrong type for it, not a
    // missing key.
    const auto it = m_object->find(key);
    if (it == m_object->end()) {
        throw badRequest("缺少参数 " + keyName(key));
    }
    return *it;
}

void checkText(const std::string &value, const TextRule &rule, const std::string &name)
{
    if (value.empty() && !rule.allowEmpty) {
        throw badRequest("参数 " + name + " 不能为空");
    }
    if (utf8::length(value) > rule.maxLength) {
        throw badRequest("参数 " + name + " 过长");
    }
    if (utf8::hasControl(value, rule.allowLineBreaks)) {
        throw badRequest("参数 " + name + " 含有非法字符");
    }
}

std::string RequestBody::text(const char *key, TextRule rule) const
{
    const json &v = value(key);
    if (!v.is_string()) {
        throw badRequest("参数 " + keyName(key) + " 类型错误");
    }
    std::string result = v.get<std::string>();
    checkText(result, rule, keyName(key));
    return result;
}

std::string RequestBody::nullableText(const char *key, TextRule rule) const
{
    if (!hasValue(key)) {
        return {};
    }
    // rule is a copy, so only this call is loosened; an empty string is then as good as null.
    rule.allowEmpty = true;
    return text(key, rule);
}

std::int64_t RequestBody::integer(const char *key, std::int64_t min, std::int64_t max,
                                  bool allowNumericText) const
{
    const json &v = value(key);
    std::int64_t result = 0;
    // The parser stores non-negative integers as unsigned, so 9223372036854775808 reaches this
    // test; the signed read below would make it negative.
    if (v.is_number_integer()) {
        if (v.is_number_unsigned() &&
            v.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw badRequest("参数 " + keyName(key) + " 超出范围");
        }
        result = v.get<std::int64_t>();
    } else if (v.is_number_float()) {
        // 10.0 is an integer written by a client that only has doubles.
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::floor(d) != d) {
            throw badRequest("参数 " + keyName(key) + " 必须是整数");
        }
        if (d < static_cast<double>(min) || d > static_cast<double>(max)) {
            throw badRequest("参数 " + keyName(key) + " 超出范围");
        }
        result = static_cast<std::int64_t>(d);
    } else if (allowNumericText && v.is_string()) {
        const std::string s = v.get<std::string>();
        std::size_t used = 0;
        try {
            result = std::stoll(s, &used);
        } catch (const std::exception &) {
            throw badRequest("参数 " + keyName(key) + " 必须是整数");
        }
        // stoll stops at the first character it cannot use: "12a" gives 12 with used 2 of 3 and is
        // refused.
        if (used != s.size()) {
            throw badRequest("参数 " + keyName(key) + " 必须是整数");
        }
    } else {
        throw badRequest("参数 " + keyName(key) + " 类型错误");
    }
    // Both bounds are inclusive, and this test serves every branch above.
    if (result < min || result > max) {
        throw badRequest("参数 " + keyName(key) + " 超出范围");
    }
    return result;
}

double RequestBody::number(const char *key, double min, double max) const
{
    const json &v = value(key);
    if (!v.is_number()) {
        throw badRequest("参数 " + keyName(key) + " 类型错误");
    }
    const double d = v.get<double>();
    // NaN compares false with both bounds, so finiteness needs its own test.
    if (!std::isfinite(d) || d < min || d > max) {
        throw badRequest("参数 " + keyName(key) + " 超出范围");
    }
    return d;
}

bool RequestBody::boolean(const char *key) const
{
    const json &v = value(key);
    if (!v.is_boolean()) {
        throw badRequest("参数 " + keyName(key) + " 类型错误");
    }
    return v.get<bool>();
}

std::optional<bool> RequestBody::optionalBoolean(const char *key) const
{
    // Only absence and null give nullopt; a value of another type still throws in boolean().
    if (!hasValue(key)) {
        return std::nullopt;
    }
    return boolean(key);
}

// The result refers into the tree and must not outlive the last body that shares it.
const json &RequestBody::array(const char *key, std::size_t maxSize) const
{
    const json &v = value(key);
    if (!v.is_array()) {
        throw badRequest("参数 " + keyName(key) + " 类型错误");
    }
    if (v.size() > maxSize) {
        throw badRequest("参数 " + keyName(key) + " 元素过多");
    }
    return v;
}

RequestBody RequestBody::object(const char *key) const
{
    const json &v = value(key);
    if (!v.is_object()) {
        throw badRequest("参数 " + keyName(key) + " 类型错误");
    }
    RequestBody child(v, keyName(key));
    // Shares the tree, so that a child of a parsed body may outlive its parent.
    child.m_owned = m_owned;
    return child;
}

RequestBody RequestBody::element(const char *key, std::size_t index) const
{
    const json &list = value(key);
    const std::string name = keyName(key) + "[" + std::to_string(index) + "]";
    // is_array() comes first because indexing another kind of value throws the library's own
    // error. An index past the end is refused like a wrong type.
    if (!list.is_array() || index >= list.size() || !list[index].is_object()) {
        throw badRequest("参数 " + name + " 类型错误");
    }
    RequestBody child(list[index], name);
    child.m_owned = m_owned;
    return child;
}

// allowEmpty admits "" only: a missing or null userId is refused either way.
std::string RequestBody::userId(bool allowEmpty) const
{
    TextRule rule = TextRule::id();
    rule.maxLength = 64;
    rule.allowEmpty = allowEmpty;
    return text("userId", rule);
}

} // namespace koutou
