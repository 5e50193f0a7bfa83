// The shipped content: loads, and keeps the rules the app and the server rely on.

#include "SeedData.h"
#include "SeedText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace koutou {
namespace {

// Loads the shipped content folder and checks the rules that its scenes, courses, test items,
// learner record and recommendations must keep. The folder is read on the first call and kept in a
// function static, so the tests share one const object and can run in any order. If loading
// throws, the static stays unset and the next call tries again, so one broken file fails the tests
// one by one. Small helpers read picture bytes and tell scenes with roles from read-after ones.
// The loops trace the id at hand, so a failure names the entry to mend.
const SeedData &shipped()
{
    static const SeedData data = loadSeedData(KOUTOU_SEED_DATA_DIR);
    return data;
}

// TEXT scenes carry two alternating roles just as DIALOG scenes do; the WORD and SENTENCE scenes
// have none.
bool isDialog(const std::string &type)
{
    return type == "DIALOG" || type == "TEXT";
}

// Gives an empty string when the file can't be opened, so callers check the size before they look
// at any byte.
std::string readBytes(const std::filesystem::path &path)
{
    // Binary mode keeps line endings as they are, which the PNG signature check depends on.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads four bytes with the highest first: 00 00 02 80 gives 0x280, which is 640. The index is not
// checked, so the caller must know that at + 4 lies within the string.
unsigned bigEndian32(const std::string &bytes, std::size_t at)
{
    unsigned value = 0;
    // The cast matters where char is signed: byte 0x80 would widen to 0xFFFFFF80 and overwrite the
    // bytes already shifted in.
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(ShippedContent, Loads)
{
    ASSERT_NO_THROW(shipped());
    // Vectors compare element by element, so the order of the levels counts as well as their
    // names.
    EXPECT_EQ(shipped().levels.levels,
              (std::vector<std::string>{"PreA", "A1", "A2", "B1", "B2", "C1", "C2"}));
    EXPECT_EQ(shipped().levels.speeds, (std::vector<std::string>{"慢速", "正常", "快速"}));
    // Pins the length and not the value, so the content can change without an edit here.
    EXPECT_EQ(shipped().digest.size(), 16u);
}

// Enough material for every screen: all scene types, a full course per
// level and a test that can walk every band with every kind of item.
TEST(ShippedContent, CoversEveryKind)
{
    std::map<std::string, int> types;
    for (const SeedSceneEntry &entry : shipped().scenes)
        ++types[entry.scene.type];
    EXPECT_GE(shipped().scenes.size(), 40u);
    // A type with no scene is created here with count 0 and fails, rather than being passed over.
    for (const char *type : {"DIALOG", "TEXT", "WORD", "SENTENCE"})
        EXPECT_GE(types[type], 3) << type;
    for (const LevelCourses &level : shipped().courses)
        EXPECT_GE(level.units.size(), 4u) << level.level;

    // Sets count each kind once, so five items of one type still make one kind.
    std::map<std::string, std::set<int>> kindsPerBand;
    for (const TestItem &item : shipped().levelTest.items)
        kindsPerBand[item.level].insert(item.type);
    // Walks the declared levels and not the map, so a level without a single item shows up as an
    // empty set and fails.
    for (const std::string &level : shipped().levels.levels)
        EXPECT_GE(kindsPerBand[level].size(), 3u) << level;
    // A band may lack one kind as long as another band has it: {1,2,3} and {1,2,4} together pass.
    // A type outside 1 to 4 fails the exact comparison.
    std::set<int> kinds;
    for (const auto &[band, bandKinds] : kindsPerBand)
        kinds.insert(bandKinds.begin(), bandKinds.end());
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4}));
}

TEST(ShippedContent, ScenesKeepThePracticeRules)
{
    std::set<std::string> ids;
    for (const SeedSceneEntry &entry : shipped().scenes) {
        const SeedScene &scene = entry.scene;
        SCOPED_TRACE(scene.id);
        // The second part of the insert result is false for an id seen before, which is how
        // duplicates are found.
        EXPECT_TRUE(ids.insert(scene.id).second);
        // "#" splits voice ids, "_" course scene ids
        EXPECT_EQ(scene.id.find_first_of("#_ "), std::string::npos);
        EXPECT_TRUE(seedtext::hasChinese(scene.title));
        EXPECT_TRUE(seedtext::hasChinese(scene.text));
        EXPECT_GE(scene.difficulty, 1);
        EXPECT_LE(scene.difficulty, 5);
        ASSERT_GE(scene.lines.size(), 2u);
        for (const PracticeLine &line : scene.lines) {
            EXPECT_FALSE(seedtext::trim(line.en).empty());
            EXPECT_TRUE(seedtext::hasChinese(line.cn)) << line.cn;
        }
        if (isDialog(scene.type)) {
            const std::string teacher = scene.lines[0].role;
            EXPECT_FALSE(teacher.empty());
            EXPECT_EQ(scene.lines.size() % 2, 0u) << "every teacher line has an answer";
            for (std::size_t i = 0; i < scene.lines.size(); ++i) {
                EXPECT_EQ(scene.lines[i].role == teacher, i % 2 == 0) << "line " << i;
                EXPECT_FALSE(scene.lines[i].role.empty());
            }
            EXPECT_EQ(entry.roles().size(), 2u);
            // Three exchanges are the least for a DIALOG; a TEXT scene may be as short as one.
            if (scene.type == "DIALOG") {
                EXPECT_GE(scene.lines.size(), 6u);
            }
        } else {
            for (const PracticeLine &line : scene.lines)
                EXPECT_EQ(line.role, "");
        }
    }
}

TEST(ShippedContent, PicturesExistAsPngAndJpeg)
{
    // The ASSERT inside a lambda leaves only the lambda, so the remaining pictures are still
    // checked after a bad one.
    const auto checkPng = [](const std::filesystem::path &path) {
        const std::string bytes = readBytes(path);
        // Signature (8 bytes), chunk length (4), chunk type (4), width (4) and height (4) make 24,
        // so the reads at 16 and 20 stay inside the string.
        ASSERT_GE(bytes.size(), 24u) << path;
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << path;
        EXPECT_EQ(bigEndian32(bytes, 16), 640u) << path;
        EXPECT_EQ(bigEndian32(bytes, 20), 400u) << path;
        EXPECT_LT(bytes.size(), 120u * 1024) << path;
    };
    const auto checkJpeg = [](const std::filesystem::path &path) {
        const std::string bytes = readBytes(path);
        // With four bytes or more, the start marker and the end marker can't be the same bytes.
        ASSERT_GE(bytes.size(), 4u) << path;
        EXPECT_EQ(bytes.substr(0, 2), "\xff\xd8") << path;
        // The end marker must be the very last two bytes, so a file cut short or with bytes added
        // after it fails.
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xff\xd9") << path;
        EXPECT_LT(bytes.size(), 120u * 1024) << path;
    };
    for (const SeedSceneEntry &entry : shipped().scenes)
        checkPng(shipped().picturesDir / entry.picture);
    for (const LevelCourses &level : shipped().courses) {
        for (const CourseUnit &unit : level.units)
            checkJpeg(shipped().picturesDir / unit.image);
    }
}

TEST(ShippedContent, EveryLevelHasCoursesWhoseScenesIdsParse)
{
    ASSERT_EQ(shipped().courses.size(), shipped().levels.levels.size());
    for (const LevelCourses &level : shipped().courses) {
        SCOPED_TRACE(level.level);
        EXPECT_FALSE(level.units.empty());
        // The level is cut off at the first underscore after the prefix, so it can't hold one
        // itself.
        EXPECT_EQ(level.level.find_first_of("_# "), std::string::npos);
        for (const CourseUnit &unit : level.units) {
            // a course practice reports as QXCourse_<level>_<unit>_<task>_<userId>;
            // the server splits it from both ends
            const std::string sceneId = "QXCourse_" + level.level + "_" + unit.id + "_dialogA_" +
                                        shipped().learner.phoneNumber;
            // With level A1 and unit "Lesson 1" the underscores found are first = 11, task = 20
            // and last = 28. The level is then 2 characters from 9 and the unit 8 characters from
            // 12. A unit id may hold underscores, because the task and the user are found from the
            // right.
            const auto first = sceneId.find('_', std::string("QXCourse_").size());
            const auto last = sceneId.rfind('_');
            const auto task = sceneId.rfind('_', last - 1);
            EXPECT_EQ(sceneId.substr(9, first - 9), level.level);
            EXPECT_EQ(sceneId.substr(first + 1, task - first - 1), unit.id);
            EXPECT_EQ(sceneId.find('#'), std::string::npos);
        }
    }
}

TEST(ShippedContent, CourseDialogsSplitIntoAlternatingRoles)
{
    for (const LevelCourses &level : shipped().courses) {
        for (const CourseUnit &unit : level.units) {
            SCOPED_TRACE(level.level + " " + unit.id);
            EXPECT_FALSE(unit.words.empty());
            EXPECT_FALSE(unit.sentences.empty());
            for (const auto *dialog : {&unit.dialogA, &unit.dialogB}) {
                // the first entry is the header, skipped by the practice
                ASSERT_GE(dialog->size(), 3u);
                std::vector<std::string> roles;
                // Starts at 1 to pass over the header; the size check above leaves at least two
                // spoken lines, so roles[0] and roles[1] exist.
                for (std::size_t i = 1; i < dialog->size(); ++i) {
                    const auto en = seedtext::splitRole((*dialog)[i].text);
                    const auto cn = seedtext::splitRole((*dialog)[i].trans);
                    EXPECT_FALSE(en.role.empty()) << (*dialog)[i].text;
                    // The translation must repeat the English role letter for letter, not
                    // translate it.
                    EXPECT_EQ(en.role, cn.role) << (*dialog)[i].trans;
                    EXPECT_FALSE(en.content.empty());
                    EXPECT_TRUE(seedtext::hasChinese(cn.content)) << (*dialog)[i].trans;
                    roles.push_back(en.role);
                }
                EXPECT_EQ(roles.size() % 2, 0u);
                // Each role must equal the first or the second one, by even or odd place, which
                // limits the dialog to two speakers.
                for (std::size_t i = 0; i < roles.size(); ++i)
                    EXPECT_EQ(roles[i], roles[i % 2]);
                EXPECT_NE(roles[0], roles[1]);
            }
        }
    }
}

TEST(ShippedContent, TestItemsAnswerWithTheirOwnLetters)
{
    const LevelTest &test = shipped().levelTest;
    std::set<std::string> ids;
    for (const TestItem &item : test.items) {
        SCOPED_TRACE(item.id);
        EXPECT_TRUE(ids.insert(item.id).second);
        // Type 3 has no options to compare an answer with, so its text is all that is checked.
        if (item.type == 3) {
            EXPECT_FALSE(item.text.empty());
            continue;
        }
        ASSERT_GE(item.options.size(), 2u);
        ASSERT_LE(item.options.size(), 4u);
        std::set<std::string> letters;
        for (const std::string &option : item.options) {
            // "A. " takes three characters, so the two substr calls below stay in range.
            ASSERT_GE(option.size(), 3u);
            EXPECT_EQ(option.substr(1, 2), ". ");
            letters.insert(option.substr(0, 1));
        }
        // With options "A. cat" and "B. dog" the letters are A and B, and an answer of "C" counts
        // 0.
        EXPECT_EQ(letters.count(item.answer), 1u) << item.answer;
        if (item.type == 4) {
            EXPECT_FALSE(item.text.empty());
        }
    }
    EXPECT_NE(
        std::find(shipped().levels.levels.begin(), shipped().levels.levels.end(), test.startLevel),
        shipped().levels.levels.end());
}

TEST(ShippedContent, LearnerPracticesPointAtLearnerLinesOfExistingScenes)
{
    const SeedLearner &learner = shipped().learner;
    EXPECT_EQ(learner.phoneNumber, "13800138000");
    for (const std::string &id : learner.favorites)
        EXPECT_NE(shipped().findScene(id), nullptr) << id;
    ASSERT_FALSE(learner.practices.empty());
    for (const SeedPractice &practice : learner.practices) {
        const PracticeRecord &record = practice.record;
        const SeedSceneEntry *entry = shipped().findScene(record.scId);
        ASSERT_NE(entry, nullptr) << record.scId;
        EXPECT_EQ(record.scType, entry->scene.type);
        long long sum = 0;
        for (const PracticeSentence &row : record.sentInfo) {
            // the report viewer reads the line index back from the voice id
            const auto parts = seedtext::splitVoiceId(row.voiceId);
            ASSERT_EQ(parts.size(), 3u) << row.voiceId;
            EXPECT_EQ(parts[0], record.scId);
            // Text that is no number makes stoul throw, which also fails the test.
            const std::size_t index = std::stoul(parts[1]);
            ASSERT_LT(index, entry->scene.lines.size());
            if (isDialog(entry->scene.type)) {
                EXPECT_NE(entry->scene.lines[index].role, entry->scene.lines[0].role);
            }
            // The row's English may hold markup around words; without it the text must match the
            // scene line exactly.
            EXPECT_EQ(seedtext::stripMarkup(row.en), entry->scene.lines[index].en);
            sum += row.score;
        }
        const auto n = static_cast<long long>(record.sentInfo.size());
        // The mean is rounded up: scores 80 and 85 give (165 + 1) / 2 = 83.
        EXPECT_EQ(record.totalScore, (sum + n - 1) / n);
        const nlohmann::json json = toJson(record);
        // In JSON the rows sit one level deeper, under reportInfo, than in the record; none may be
        // lost on the way.
        EXPECT_EQ(json["reportInfo"]["sentInfo"].size(), record.sentInfo.size());
        EXPECT_EQ(json["scType"], record.scType);
    }
}

TEST(ShippedContent, RecommendationsNameExistingContent)
{
    ASSERT_FALSE(shipped().recommendedScenes.empty());
    for (const std::string &id : shipped().recommendedScenes)
        EXPECT_NE(shipped().findScene(id), nullptr) << id;
    for (const LevelCourses &level : shipped().courses) {
        const auto it = shipped().recommendedCourses.find(level.level);
        // Must stop here when the level has no entry, since the iterator is dereferenced next.
        ASSERT_NE(it, shipped().recommendedCourses.end()) << level.level;
        // The unit is looked up within its own level, so the id of a unit from another level
        // doesn't count.
        EXPECT_NE(level.findUnit(it->second), nullptr);
    }
}

} // namespace
} // namespace koutou
