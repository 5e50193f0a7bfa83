/*
 * Holds the field rules that the content readers share. Each check takes a SeedJson, validates it
 * and returns the plain value, or fails through that SeedJson so that the error carries the file
 * and path. The checks for levels, speeds and scene ids compare against data loaded earlier, so
 * they depend on the load order.
 */
#include "SeedChecks.h"

#include "SeedText.h"

#include <algorithm>
#include <set>

namespace koutou::seedcheck {

std::string chinese(const SeedJson &field)
{
    std::string value = field.nonEmptyText();
    if (!seedtext::hasChinese(value))
        field.fail("must be Chinese, found \"" + value + "\"");
    return value;
}

std::string english(const SeedJson &field)
{
    std::string value = field.nonEmptyText();
    if (!seedtext::isPracticeEnglish(value))
        field.fail("must be English in printable ASCII without \"[\" or \"]\", found \"" + value +
                   "\"");
    return value;
}

namespace {

std::string member(const SeedJson &field, const std::vector<std::string> &allowed, const char *what)
{
    std::string value = field.text();
    // The comparison is exact, so a different case or an extra blank makes the value unknown.
    if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
        field.fail(std::string("unknown ") + what + " \"" + value + "\"");
    return value;
}

} // namespace

std::string level(const SeedJson &field, const LevelSet &levels)
{
    return member(field, levels.levels, "level");
}

std::string speed(const SeedJson &field, const LevelSet &levels)
{
    return member(field, levels.speeds, "speed");
}

std::string picture(const SeedJson &field, const std::filesystem::path &picturesDir,
                    const std::string &ending)
{
    std::string value = field.nonEmptyText();
    const std::filesystem::path path(value);
    // Tested before the join below, because joining with an absolute path would discard
    // picturesDir. The search for ".." is purely textual and also refuses a name such as
    // "a..b.png".
    if (path.is_absolute() || value.find("..") != std::string::npos ||
        value.find('\\') != std::string::npos)
        field.fail("must be a path inside the pictures folder, found \"" + value + "\"");
    // Case matters: "x.PNG" fails where ".png" is asked for.
    if (path.extension() != ending)
        field.fail("must name a " + ending + " file, found \"" + value + "\"");
    std::error_code error;
    // With the error_code overload a file system error yields false instead of an exception, so it
    // ends in the same failure as a missing file.
    if (!std::filesystem::is_regular_file(picturesDir / path, error))
        field.fail("picture \"" + value + "\" does not exist");
    return value;
}

std::vector<std::string> topics(const SeedJson &field)
{
    std::vector<std::string> values = field.texts();
    bool english = false;
    bool chinese = false;
    for (const std::string &topic : values) {
        if (seedtext::trim(topic).empty())
            field.fail("holds an empty keyword");
        if (std::any_of(topic.begin(), topic.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            field.fail("keywords must be lower case, found \"" + topic + "\"");
        // A keyword counts for one language only, and one that mixes both counts as Chinese. An
        // empty list leaves both flags false and fails below.
        if (seedtext::hasChinese(topic))
            chinese = true;
        else if (seedtext::isPracticeEnglish(topic))
            english = true;
    }
    if (!english || !chinese)
        field.fail("needs English and Chinese keywords");
    return values;
}

std::vector<std::string> sceneIds(const SeedJson &list, const SeedData &data)
{
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (const SeedJson &item : list.items()) {
        std::string id = item.text();
        // An empty list is accepted and gives an empty result; only the ids present are checked.
        if (!data.findScene(id))
            item.fail("no scene \"" + id + "\"");
        if (!seen.insert(id).second)
            item.fail("scene \"" + id + "\" appears twice");
        ids.push_back(std::move(id));
    }
    return ids;
}

void alternatingRoles(const SeedJson &where, const std::vector<std::string> &roles)
{
    // Comes first because the code below reads roles[0] and roles[1].
    if (roles.size() < 2 || roles.size() % 2 != 0)
        where.fail("a dialog needs an even number of lines, at least two, found " +
                   std::to_string(roles.size()));
    for (std::size_t i = 0; i < roles.size(); ++i) {
        if (roles[i].empty())
            where.fail("line " + std::to_string(i) + " has no role");
        if (roles[i] != roles[i % 2])
            where.fail("line " + std::to_string(i) + " has role \"" + roles[i] +
                       "\"; the roles must alternate \"" + roles[0] + "\", \"" + roles[1] + "\"");
    }
    // The loop accepts "A", "A", since each line then equals its reference, so the two references
    // must be compared separately.
    if (roles[0] == roles[1])
        where.fail("a dialog needs two roles, found only \"" + roles[0] + "\"");
}

} // namespace koutou::seedcheck
