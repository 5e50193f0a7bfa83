// Faults in the content files: each is refused with a message naming the file
// and the field.

#include "SeedData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace koutou {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped data folder in a temporary folder, removed afterwards.
class DataCopy
{
public:
    // Makes a folder of its own for each object, so tests that run side by side don't touch each
    // other's files or the shipped ones.
    DataCopy()
    {
        std::string pattern = (fs::temp_directory_path() / "koutou-seed-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // buffer, and pattern holds the real path afterwards.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_dir = pattern;
        fs::copy(KOUTOU_SEED_DATA_DIR, m_dir, fs::copy_options::recursive);
    }
    ~DataCopy()
    {
        // The overload with an error code reports failure without throwing, as an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    // Two objects with one path would each remove the folder, the first while the other still uses
    // it.
    DataCopy(const DataCopy &) = delete;
    DataCopy &operator=(const DataCopy &) = delete;

    const fs::path &dir() const { return m_dir; }

    // Parses the file, lets the caller change the tree and writes it back. The file must hold
    // valid JSON beforehand, or parse throws. It is const because the files change and the stored
    // path does not.
    void edit(const std::string &file, const std::function<void(nlohmann::json &)> &change) const
    {
        nlohmann::json json;
        {
            // The inner block closes the reader before write truncates the same file.
            std::ifstream in(m_dir / file);
            json = nlohmann::json::parse(in);
        }
        change(json);
        write(file, json.dump(2));
    }
    // Replaces the whole file with raw text, unparsed, so a row can also leave broken JSON behind.
    void write(const std::string &file, const std::string &text) const
    {
        std::ofstream(m_dir / file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    fs::path m_dir;
};

// One row of the table: apply breaks a fresh copy of the data, and the loader's error must then
// contain message.
struct Fault
{
    // Also becomes the test's name, so it must stay unique once spaces and signs are turned into
    // underscores.
    const char *name;
    std::function<void(const DataCopy &)> apply;
    const char *message; // a part of the error text
};

// Turns the outcome of a load into text that can be compared. Only SeedError is caught; any other
// exception goes on to the test and fails it, so a fault must be refused in the loader's own way.
std::string loadError(const fs::path &dir)
{
    try {
        loadSeedData(dir);
    } catch (const SeedError &e) {
        return e.what();
    }
    // No message in the table is part of this text, so a fault that the loader lets through fails
    // the search.
    return "(loaded)";
}

// Each row makes one change to content that loads. The rows reach into the shipped files by name
// and index, so removing or reordering that content means changing the rows too.
const Fault kFaults[] = {
    {"missing file", [](const DataCopy &d) { fs::remove(d.dir() / "leveltest.json"); },
     "leveltest.json: missing file"},
    {"missing course of a level",
     [](const DataCopy &d) { fs::remove(d.dir() / "courses/B2.json"); },
     "courses/B2.json: missing file"},
    {"bad JSON", [](const DataCopy &d) { d.write("levels.json", "{\"levels\": [\"PreA\","); },
     "levels.json: not valid JSON"},
    {"missing key",
     [](const DataCopy &d) {
         d.edit("scenes/hotel-check-in.json", [](auto &j) { j["lines"][2].erase("cn"); });
     },
     "scenes/hotel-check-in.json: lines[2].cn: missing"},
    {"number as text",
     [](const DataCopy &d) {
         // The value stays 2 and only its JSON type changes, so this shows that text is not
         // converted to a number.
         d.edit("scenes/hotel-check-in.json", [](auto &j) { j["difficulty"] = "2"; });
     },
     "scenes/hotel-check-in.json: difficulty: must be a whole number"},
    {"difficulty out of range",
     [](const DataCopy &d) {
         // 6 is the first value above the range, which tests the upper bound itself.
         d.edit("scenes/doctor-visit.json", [](auto &j) { j["difficulty"] = 6; });
     },
     "scenes/doctor-visit.json: difficulty: must lie between 1 and 5"},
    {"unknown scene type",
     [](const DataCopy &d) {
         d.edit("scenes/fruit-words.json", [](auto &j) { j["type"] = "POEM"; });
     },
     "scenes/fruit-words.json: type: unknown scene type"},
    {"dialog roles do not alternate",
     [](const DataCopy &d) {
         // Index 3 is odd and belongs to the answering role, so the teacher's name there breaks
         // the alternation.
         d.edit("scenes/hotel-check-in.json",
                [](auto &j) { j["lines"][3]["role"] = "Receptionist"; });
     },
     "scenes/hotel-check-in.json: lines: line 3 has role"},
    {"dialog with an odd number of lines",
     [](const DataCopy &d) {
         // Erasing by index throws when there is no such element, so this dialog must keep at
         // least ten lines.
         d.edit("scenes/doctor-visit.json", [](auto &j) { j["lines"].erase(9); });
     },
     "scenes/doctor-visit.json: lines: a dialog needs an even number of lines"},
    {"read-after line with a role",
     [](const DataCopy &d) {
         d.edit("scenes/fruit-words.json", [](auto &j) { j["lines"][0]["role"] = "Tom"; });
     },
     "scenes/fruit-words.json: lines[0].role"},
    {"translation that is not Chinese",
     [](const DataCopy &d) {
         d.edit("scenes/asking-directions.json",
                [](auto &j) { j["lines"][1]["cn"] = "turn left"; });
     },
     "scenes/asking-directions.json: lines[1].cn: must be Chinese"},
    {"English with full-width punctuation",
     [](const DataCopy &d) {
         // The words are English and only the comma is full-width, so one such character is enough
         // to be refused.
         d.edit("scenes/asking-directions.json",
                [](auto &j) { j["lines"][0]["en"] = "Excuse me，sir"; });
     },
     "scenes/asking-directions.json: lines[0].en: must be English"},
    {"missing picture",
     [](const DataCopy &d) { fs::remove(d.dir() / "pictures/scenes/doctor-visit.png"); },
     "scenes/doctor-visit.json: picture: picture \"scenes/doctor-visit.png\" does not exist"},
    {"picture outside the pictures folder",
     [](const DataCopy &d) {
         // Keeps the .png ending, so that the way out of the folder is what gets refused.
         d.edit("scenes/doctor-visit.json", [](auto &j) { j["picture"] = "../levels.png"; });
     },
     "scenes/doctor-visit.json: picture: must be a path inside the pictures folder"},
    {"scene id with an underscore",
     [](const DataCopy &d) {
         // The id comes from the file name, so the file is renamed and its content left alone. The
         // message has (top) where a field would stand.
         fs::rename(d.dir() / "scenes/fruit-words.json", d.dir() / "scenes/fruit_words.json");
     },
     "scenes/fruit_words.json: (top): the file name must be"},
    {"level with an underscore",
     [](const DataCopy &d) { d.edit("levels.json", [](auto &j) { j["levels"][0] = "Pre_A"; }); },
     "levels.json: levels[0]: a level is letters and digits only"},
    {"unknown level of a scene",
     [](const DataCopy &d) {
         d.edit("scenes/fruit-words.json", [](auto &j) { j["level"] = "D1"; });
     },
     "scenes/fruit-words.json: level: unknown level \"D1\""},
    {"course dialog with a full-width colon",
     [](const DataCopy &d) {
         // Entry 0 is the header, so entry 1 is the first spoken line. The role is right, but the
         // colon after it is the full-width one and not the ASCII colon that ends a role.
         d.edit("courses/A1.json",
                [](auto &j) { j["units"][0]["dialogA"][1]["trans"] = "Lucy：这是你的全家福吗？"; });
     },
     "courses/A1.json: units[0].dialogA[1].trans: must start with the role \"Lucy:\""},
    {"course dialog line without a role",
     [](const DataCopy &d) {
         // Here the English side has no colon at all, so no role can be read from it.
         d.edit("courses/PreA.json",
                [](auto &j) { j["units"][0]["dialogB"][2]["text"] = "You are my teacher."; });
     },
     "courses/PreA.json: units[0].dialogB[2].text: must read \"Role: words\""},
    {"course picture not a JPEG",
     [](const DataCopy &d) {
         // Refused for its ending, with the message about .jpg rather than one about a file that
         // does not exist.
         d.edit("courses/C1.json",
                [](auto &j) { j["units"][0]["image"] = "scenes/fruit-words.png"; });
     },
     "courses/C1.json: units[0].image: must name a .jpg file"},
    {"answer that is no option's letter",
     [](const DataCopy &d) {
         // Works only while this item has fewer than four options, as "D" would otherwise be a
         // real letter.
         d.edit("leveltest.json", [](auto &j) { j["items"][1]["answer"] = "D"; });
     },
     "leveltest.json: items[1].answer: must be the letter of one of the options"},
    {"option without its letter",
     [](const DataCopy &d) {
         // The letter follows from the place: index 0 is A, so index 2 must start with "C. ".
         d.edit("leveltest.json", [](auto &j) { j["items"][0]["options"][2] = "Goodbye!"; });
     },
     "leveltest.json: items[0].options[2]: must start with \"C. \""},
    {"recommended scene that does not exist",
     [](const DataCopy &d) {
         d.edit("recommend.json", [](auto &j) { j["scenes"][0] = "moon-landing"; });
     },
     "recommend.json: scenes[0]: no scene \"moon-landing\""},
    {"recommended course of a level missing",
     [](const DataCopy &d) { d.edit("recommend.json", [](auto &j) { j["courses"].erase("C2"); }); },
     "recommend.json: courses.C2: missing"},
    {"practice of an unknown scene",
     [](const DataCopy &d) {
         d.edit("learner.json",
                [](auto &j) { j["practices"][0]["record"]["scId"] = "moon-landing"; });
     },
     "learner.json: practices[0].record.scId: no scene \"moon-landing\""},
    {"practice row on a teacher line",
     [](const DataCopy &d) {
         d.edit("learner.json", [](auto &j) {
             auto &row = j["practices"][2]["record"]["reportInfo"]["sentInfo"][0];
             std::string id = row["voiceId"];
             row["voiceId"] = "hotel-check-in#0" + id.substr(id.rfind('#'));
         });
     },
     "learner.json: practices[2].record.reportInfo.sentInfo[0].voiceId: line 0 is the teacher's"},
    {"total that is not the mean of the rows",
     [](const DataCopy &d) {
         // Leaves the rows as they are, so 99 must not happen to be their mean.
         d.edit("learner.json",
                [](auto &j) { j["practices"][1]["record"]["reportInfo"]["totalScore"] = 99; });
     },
     "learner.json: practices[1].record.reportInfo.totalScore: must be the mean"},
    {"phone number of the wrong shape",
     [](const DataCopy &d) {
         // Still eleven digits; the 2 in second place is what makes it wrong.
         d.edit("learner.json", [](auto &j) { j["phoneNumber"] = "12800138000"; });
     },
     "learner.json: phoneNumber: must be a mainland mobile number"},
    {"drill of seven lines",
     [](const DataCopy &d) { d.edit("drills.json", [](auto &j) { j["drills"][2]["lines"].erase(0); }); },
     "drills.json: drills[2].lines: a drill has exactly 8 lines"},
    {"second drill of one class",
     [](const DataCopy &d) {
         // The message names the class, so the first drill must stay the one for "th". The later
         // of the two drills is the one reported.
         d.edit("drills.json", [](auto &j) { j["drills"][1]["issue"] = j["drills"][0]["issue"]; });
     },
     "drills.json: drills[1].issue: \"th\" has a drill already"},
    {"drill line with markup",
     [](const DataCopy &d) {
         d.edit("drills.json", [](auto &j) { j["drills"][0]["lines"][3]["en"] = "[s]they[/s]"; });
     },
     "drills.json: drills[0].lines[3].en"},
};

// Adds nothing of its own; it ties the Fault type to the parameterised tests below.
class SeedLoaderFaults : public ::testing::TestWithParam<Fault>
{
};

TEST_P(SeedLoaderFaults, NameFileAndField)
{
    // Each row gets its own copy, so no fault carries over into the next row.
    const DataCopy copy;
    // Loading the untouched copy first proves that an error after apply comes from the fault
    // alone.
    ASSERT_EQ(loadError(copy.dir()), "(loaded)") << "the shipped data must load";
    GetParam().apply(copy);
    // Searches for a part of the text, so the wording after it may change without breaking the
    // row.
    EXPECT_NE(loadError(copy.dir()).find(GetParam().message), std::string::npos)
        << "got: " << loadError(copy.dir());
}

INSTANTIATE_TEST_SUITE_P(Table, SeedLoaderFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault> &info) {
                             // Test names may hold only letters, digits and underscores: "missing
                             // file" runs as "missing_file".
                             std::string name = info.param.name;
                             for (char &c : name) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can have.
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

} // namespace
} // namespace koutou
