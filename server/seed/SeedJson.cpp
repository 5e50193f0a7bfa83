/*
 * Wraps a JSON value together with its file name and its path inside the file, so that a failed
 * read can say where it happened. Readers parse with readFile, wrap the result and descend with
 * operator[] and items, which extend the path at each step. The typed getters check the kind of
 * value before converting it, and the failures raised here are SeedErrors.
 */
#include "SeedJson.h"

#include "SeedError.h"

#include <fstream>
#include <sstream>

namespace koutou {

nlohmann::json SeedJson::readFile(const std::filesystem::path &dir, const std::string &relative)
{
    std::ifstream in(dir / relative, std::ios::binary);
    if (!in)
        throw SeedError(relative + ": missing file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        // Parse errors are turned into SeedError, so callers have one exception type to handle for
        // a bad file.
        return nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::parse_error &e) {
        throw SeedError(relative + ": not valid JSON: " + e.what());
    }
}

// Keeps only the address of the value. The parsed document must outlive this object and all
// children made from it, which is why the readers hold it in a local variable of their own.
SeedJson::SeedJson(const nlohmann::json &value, std::string file, std::string path)
    : m_value(&value), m_file(std::move(file)), m_path(std::move(path))
{
}

void SeedJson::fail(const std::string &what) const
{
    throw SeedError(m_file + ": " + (m_path.empty() ? std::string("(top)") : m_path) + ": " + what);
}

void SeedJson::expect(bool ok, const char *kind) const
{
    if (!ok)
        fail(std::string("must be ") + kind + ", found " + m_value->type_name());
}

SeedJson SeedJson::child(std::string path, const nlohmann::json &value) const
{
    return SeedJson(value, m_file, std::move(path));
}

bool SeedJson::has(std::string_view key) const
{
    // Answers false for a value that is not an object instead of failing. A key whose value is
    // null counts as present.
    return m_value->is_object() && m_value->contains(key);
}

SeedJson SeedJson::operator[](std::string_view key) const
{
    expect(m_value->is_object(), "an object");
    std::string path = m_path.empty() ? std::string(key) : m_path + "." + std::string(key);
    const auto it = m_value->find(key);
    // There is no value to wrap for a missing key, so the parent's stands in, only to give the
    // message the full path, such as "lines[3].cn". The throw keeps the end iterator from being
    // dereferenced below.
    if (it == m_value->end())
        child(path, *m_value).fail("missing");
    return child(std::move(path), *it);
}

std::vector<SeedJson> SeedJson::items() const
{
    expect(m_value->is_array(), "an array");
    std::vector<SeedJson> out;
    out.reserve(m_value->size());
    // The index is added without a dot: element 3 of "lines" becomes "lines[3]".
    for (std::size_t i = 0; i < m_value->size(); ++i)
        out.push_back(child(m_path + "[" + std::to_string(i) + "]", (*m_value)[i]));
    return out;
}

std::vector<std::string> SeedJson::keys() const
{
    expect(m_value->is_object(), "an object");
    std::vector<std::string> out;
    for (const auto &[key, value] : m_value->items())
        out.push_back(key);
    return out;
}

std::string SeedJson::text() const
{
    expect(m_value->is_string(), "a string");
    return m_value->get<std::string>();
}

std::string SeedJson::nonEmptyText() const
{
    std::string value = text();
    // Blanks alone count as empty, but a value that passes is returned untrimmed.
    if (value.find_first_not_of(" \t\r\n") == std::string::npos)
        fail("must not be empty");
    return value;
}

std::int64_t SeedJson::integer() const
{
    // Goes by how the number is written: 3 passes, 3.0 is a floating-point value and fails.
    expect(m_value->is_number_integer(), "a whole number");
    return m_value->get<std::int64_t>();
}

std::int64_t SeedJson::integer(std::int64_t min, std::int64_t max) const
{
    const std::int64_t value = integer();
    // Both bounds are allowed values. Callers rely on this range when they narrow the result to
    // int.
    if (value < min || value > max)
        fail("must lie between " + std::to_string(min) + " and " + std::to_string(max) +
             ", found " + std::to_string(value));
    return value;
}

bool SeedJson::boolean() const
{
    expect(m_value->is_boolean(), "true or false");
    return m_value->get<bool>();
}

std::vector<std::string> SeedJson::texts() const
{
    std::vector<std::string> out;
    // Empty strings are let through, so a caller that forbids them has to test for them itself.
    for (const SeedJson &item : items())
        out.push_back(item.text());
    return out;
}

} // namespace koutou
