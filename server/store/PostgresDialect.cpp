#include "PostgresDialect.h"

#include <map>
#include <regex>
#include <stdexcept>
#include <vector>

namespace koutou::postgres_dialect {
namespace {

struct ReplaceTarget
{
    std::vector<std::string> key;
    bool renewsRowid; // the table has an insertion-order column "rowid"
};

// The tables written with INSERT OR REPLACE.
const std::map<std::string, ReplaceTarget> &replaceTargets()
{
    static const std::map<std::string, ReplaceTarget> targets{
        {"recordings", {{"user_id", "voice_id"}, true}},
        {"conversations", {{"user_id", "conv_id"}, true}},
        {"seed_state", {{"key"}, false}},
    };
    return targets;
}

std::string numberPlaceholders(const std::string &sql)
{
    std::string out;
    out.reserve(sql.size() + 16);
    int highest = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'') {
            quoted = !quoted;
        }
        if (c != '?' || quoted) {
            out += c;
            continue;
        }
        std::size_t end = i + 1;
        while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') {
            ++end;
        }
        int number = end > i + 1 ? std::stoi(sql.substr(i + 1, end - i - 1)) : highest + 1;
        highest = std::max(highest, number);
        out += '$' + std::to_string(number);
        i = end - 1;
    }
    return out;
}

std::string upsertFor(const std::string &table, const std::string &columns)
{
    const auto target = replaceTargets().find(table);
    if (target == replaceTargets().end()) {
        throw std::logic_error("no key known for INSERT OR REPLACE INTO " + table);
    }
    std::string key;
    for (const std::string &part : target->second.key) {
        key += (key.empty() ? "" : ", ") + part;
    }
    std::string updates;
    static const std::regex name(R"(\w+)");
    for (auto it = std::sregex_iterator(columns.begin(), columns.end(), name);
         it != std::sregex_iterator(); ++it) {
        const std::string column = it->str();
        bool inKey = false;
        for (const std::string &part : target->second.key) {
            inKey = inKey || part == column;
        }
        if (!inKey) {
            updates += (updates.empty() ? "" : ", ") + column + " = EXCLUDED." + column;
        }
    }
    if (target->second.renewsRowid) {
        updates += (updates.empty() ? "" : ", ") + std::string("rowid = DEFAULT");
    }
    return " ON CONFLICT (" + key + ") DO " +
           (updates.empty() ? "NOTHING" : "UPDATE SET " + updates);
}

} // namespace

std::string translate(const std::string &sqliteSql)
{
    std::string sql = sqliteSql;
    std::smatch match;
    static const std::regex ignore(R"(^\s*INSERT\s+OR\s+IGNORE\s+INTO\b)", std::regex::icase);
    static const std::regex replace(R"(^\s*INSERT\s+OR\s+REPLACE\s+INTO\s+(\w+)\s*\(([^)]*)\))",
                                    std::regex::icase);
    if (std::regex_search(sql, match, replace)) {
        const std::string suffix = upsertFor(match[1].str(), match[2].str());
        sql = "INSERT INTO " + match[1].str() + " (" + match[2].str() + ")" + match.suffix().str() +
              suffix;
    } else if (std::regex_search(sql, match, ignore)) {
        sql = "INSERT INTO" + match.suffix().str() + " ON CONFLICT DO NOTHING";
    }
    static const std::regex noLimit(R"(\bLIMIT\s+-1\b)", std::regex::icase);
    sql = std::regex_replace(sql, noLimit, "LIMIT ALL");
    static const std::regex jsonEach(R"(\bjson_each\(([^()]*)\)\s+(\w+))", std::regex::icase);
    sql = std::regex_replace(sql, jsonEach, "jsonb_array_elements_text(($1)::jsonb) AS $2(value)");
    static const std::regex forUpdate(R"(/\*FOR UPDATE\*/)");
    sql = std::regex_replace(sql, forUpdate, "FOR UPDATE");
    return numberPlaceholders(sql);
}

} // namespace koutou::postgres_dialect
