/*
 * Reads one level's course file into LevelCourses, checking each value as it is read.
 * readCourses() opens the file and walks its units, readUnit() fills one unit, and readEntries()
 * and readDialog() fill its lists. Problems are reported through fail() on the JSON value
 * concerned, so that the message belongs to the place in the file. Pictures are looked up through
 * the SeedData passed in, so its picturesDir must be set before courses are read.
 */
#include "SeedChecks.h"
#include "SeedFiles.h"
#include "SeedText.h"

#include <set>

namespace koutou::seedfiles {

namespace {

std::vector<CourseEntry> readEntries(const SeedJson &list)
{
    std::vector<CourseEntry> entries;
    for (const SeedJson &item : list.items())
        entries.push_back({seedcheck::english(item["text"]), seedcheck::chinese(item["trans"])});
    // The check comes after the loop and is reported on the list, as there is no single entry to
    // blame.
    if (entries.empty())
        list.fail("must not be empty");
    return entries;
}

// The first entry is the task's header; every other one is "Role: words" in
// English and "Role: 中文" in Chinese (an ASCII colon in both, so that the
// app's split at the first colon gives the same role on both sides).
std::vector<CourseDialogEntry> readDialog(const SeedJson &list)
{
    std::vector<CourseDialogEntry> entries;
    std::vector<std::string> roles;
    for (const SeedJson &item : list.items()) {
        CourseDialogEntry entry{item["text"].nonEmptyText(), item["trans"].nonEmptyText(),
                                item["imageId"].text()};
        // An empty result marks the header, which is why the entry is added only at the end of the
        // loop. The header needs no role and is held to Chinese in its translation alone.
        if (!entries.empty()) {
            const auto en = seedtext::splitRole(entry.text);
            const auto cn = seedtext::splitRole(entry.trans);
            if (en.role.empty())
                item["text"].fail("must read \"Role: words\"");
            // Both sides are split the same way and compared exactly: "Amy: Hello." needs a
            // translation starting "Amy:", while a translated name is refused.
            if (cn.role != en.role)
                item["trans"].fail("must start with the role \"" + en.role +
                                   ":\" (an ASCII colon)");
            if (!seedtext::isPracticeEnglish(en.content))
                item["text"].fail("the words after the role must be practice English");
            if (!seedtext::hasChinese(cn.content))
                item["trans"].fail("the words after the role must be Chinese");
            roles.push_back(en.role);
        } else if (!seedtext::hasChinese(entry.trans)) {
            item["trans"].fail("must be Chinese");
        }
        entries.push_back(std::move(entry));
    }
    if (entries.empty())
        list.fail("needs a header entry");
    // The roles leave out the header, so the list begins with the first spoken line: a header and
    // four lines give four roles.
    seedcheck::alternatingRoles(list, roles);
    return entries;
}

CourseUnit readUnit(const SeedJson &item, const SeedData &data)
{
    CourseUnit unit;
    unit.id = item["id"].text();
    // The form is checked here; whether the id is unique is for readCourses(), which sees all
    // units of the level.
    if (!seedtext::isLevelOrUnitId(unit.id))
        item["id"].fail("a unit id is letters, digits and blanks, found \"" + unit.id + "\"");
    unit.title = seedcheck::english(item["title"]);
    unit.titleTrans = seedcheck::chinese(item["titleTrans"]);
    unit.summary = seedcheck::chinese(item["summary"]);
    unit.image = seedcheck::picture(item["image"], data.picturesDir, ".jpg");
    unit.topics = seedcheck::topics(item["topics"]);
    unit.words = readEntries(item["words"]);
    unit.sentences = readEntries(item["sentences"]);
    unit.dialogA = readDialog(item["dialogA"]);
    unit.dialogB = readDialog(item["dialogB"]);
    return unit;
}

} // namespace

LevelCourses readCourses(const std::filesystem::path &dir, const std::string &level,
                         const SeedData &data)
{
    const std::string file = "courses/" + level + ".json";
    const nlohmann::json json = SeedJson::readFile(dir, file);
    const SeedJson root(json, file);

    LevelCourses courses;
    courses.level = root["level"].text();
    // Catches a file copied or renamed without changing the level inside it.
    if (courses.level != level)
        root["level"].fail("must be \"" + level + "\", the file's own level");
    std::set<std::string> ids;
    for (const SeedJson &item : root["units"].items()) {
        CourseUnit unit = readUnit(item, data);
        // insert() reports false in its second member when the id is already there. Ids are
        // compared within this level's file, case included.
        if (!ids.insert(unit.id).second)
            item["id"].fail("unit \"" + unit.id + "\" appears twice");
        courses.units.push_back(std::move(unit));
    }
    if (courses.units.empty())
        root["units"].fail("a level needs at least one unit");
    return courses;
}

} // namespace koutou::seedfiles
