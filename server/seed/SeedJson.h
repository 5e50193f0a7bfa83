#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace koutou {

// A JSON value of a content file together with where it stands ("file:
// path"), so that every complaint names both. Accessors check the type and
// throw SeedError on a mismatch.
class SeedJson
{
public:
    // Reads and parses one file of the data folder; `relative` is the name
    // used in messages ("courses/A1.json").
    static nlohmann::json readFile(const std::filesystem::path &dir, const std::string &relative);

    SeedJson(const nlohmann::json &value, std::string file, std::string path = {});

    bool has(std::string_view key) const;
    SeedJson operator[](std::string_view key) const; // a missing key fails
    std::vector<SeedJson> items() const;             // the value must be an array
    std::vector<std::string> keys() const;           // the value must be an object

    std::string text() const;         // a string
    std::string nonEmptyText() const; // a string with more than blanks
    std::int64_t integer() const;
    std::int64_t integer(std::int64_t min, std::int64_t max) const;
    bool boolean() const;
    std::vector<std::string> texts() const; // an array of strings

    const nlohmann::json &raw() const { return *m_value; }
    const std::string &file() const { return m_file; }
    const std::string &path() const { return m_path; }

    [[noreturn]] void fail(const std::string &what) const;

private:
    SeedJson child(std::string path, const nlohmann::json &value) const;
    void expect(bool ok, const char *kind) const;

    const nlohmann::json *m_value;
    std::string m_file;
    std::string m_path;
};

} // namespace koutou
