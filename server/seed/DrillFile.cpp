/*
 * Reads the sound drills, each made of an issue key, a Chinese name and a fixed number of English
 * and Chinese lines. Values are checked as they are read, and a problem is reported on the JSON
 * value it concerns.
 */
#include "SeedChecks.h"
#include "SeedFiles.h"

#include <set>

namespace koutou::seedfiles {

namespace {

constexpr std::size_t kLinesPerDrill = 8;

// Accepts keys such as "th" or "long_vowel" and refuses "", "_th", "th_", "Th" and "th2". The
// empty test must come first, because front() and back() need a character.
bool isIssueKey(const std::string &key)
{
    if (key.empty() || key.front() == '_' || key.back() == '_')
        return false;
    for (const char c : key) {
        if (!((c >= 'a' && c <= 'z') || c == '_'))
            return false;
    }
    return true;
}

} // namespace

std::vector<SoundDrill> readDrills(const std::filesystem::path &dir)
{
    const std::string file = "drills.json";
    const nlohmann::json json = SeedJson::readFile(dir, file);
    const SeedJson root(json, file);

    std::vector<SoundDrill> drills;
    std::set<std::string> issues;
    for (const SeedJson &item : root["drills"].items()) {
        SoundDrill drill;
        drill.issue = item["issue"].text();
        if (!isIssueKey(drill.issue))
            item["issue"].fail("must be lower-case letters and \"_\"");
        // Issue keys are unique across the file, so a key leads to one drill.
        if (!issues.insert(drill.issue).second)
            item["issue"].fail("\"" + drill.issue + "\" has a drill already");
        drill.name = seedcheck::chinese(item["name"]);
        const SeedJson lines = item["lines"];
        for (const SeedJson &line : lines.items()) {
            PracticeLine practice;
            practice.en = seedcheck::english(line["en"]);
            practice.cn = seedcheck::chinese(line["cn"]);
            drill.lines.push_back(std::move(practice));
        }
        // Counted after the loop, so too few and too many lines are both refused: 7 fails, and so
        // does 9.
        if (drill.lines.size() != kLinesPerDrill)
            lines.fail("a drill has exactly " + std::to_string(kLinesPerDrill) + " lines");
        drills.push_back(std::move(drill));
    }
    return drills;
}

} // namespace koutou::seedfiles
