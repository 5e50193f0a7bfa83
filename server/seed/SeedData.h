#pragma once

#include "SceneContent.h"
#include "SeedError.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace koutou {

// The levels and speech speeds the learner can choose (levels.json).
struct LevelSet
{
    std::vector<std::string> levels; // easiest first
    std::vector<std::string> speeds; // slowest first
    std::string defaultLevel;
    std::string defaultSpeed;
};

// A system scene (scenes/<id>.json).
struct SeedSceneEntry
{
    SeedScene scene;     // scene.id is the file name without ".json"
    std::string level;   // the level it suits
    std::string picture; // path below the pictures folder, e.g. "scenes/hotel-check-in.png"
    // The dialog roles, teacher first (empty for "WORD" and "SENTENCE").
    std::vector<std::string> roles() const;
};

// One entry of a course's word or sentence task.
struct CourseEntry
{
    std::string text;  // English
    std::string trans; // Chinese
};

// One entry of a course's dialog or grammar task. The first entry of a task is
// its header; the others read "Role: words" in both languages.
struct CourseDialogEntry
{
    std::string text;
    std::string trans;
    std::string imageId; // "" where the line has no illustration
};

// One unit of a level (a course of the course home).
struct CourseUnit
{
    std::string id; // "Lesson 1"
    std::string title;
    std::string titleTrans;
    std::string summary;
    std::string image; // path below the pictures folder, a JPEG
    std::vector<std::string> topics;
    std::vector<CourseEntry> words;
    std::vector<CourseEntry> sentences;
    std::vector<CourseDialogEntry> dialogA; // dialog task
    std::vector<CourseDialogEntry> dialogB; // grammar task
};

// The units of one level (courses/<level>.json), in study order.
struct LevelCourses
{
    std::string level;
    std::vector<CourseUnit> units;
    const CourseUnit *findUnit(const std::string &unitId) const;
};

// A placement test item. Types: 1 translation, 2 grammar, 3 read aloud,
// 4 listening.
struct TestItem
{
    std::string id;    // unique, echoed back by the app with the answer
    std::string level; // the level band the item probes
    int type = 1;
    std::string question;             // shown by types 1 and 2 (also set on 4)
    std::vector<std::string> options; // "A. …" … up to "D. …" (types 1, 2, 4)
    std::string answer;               // "A".."D" (types 1, 2, 4)
    std::string text;                 // read aloud (3) or heard (4)
};

// How the server walks a test (leveltest.json).
struct LevelTest
{
    int itemsPerTest = 10;  // "totalNum" of a test
    std::string startLevel; // the band of the first item
    int passScore = 60;     // a read-aloud "result" at or above it counts as right
    std::vector<TestItem> items;
};

// One sentence row of a practice record, as the app submits it.
struct PracticeSentence
{
    std::string voiceId; // "<scId>#<line index>#<unix seconds>"
    std::string en;      // the evaluation's display text (colour markup)
    int score = 0;
    std::string cn;
};

// A practice record as the app submits it with addPracticeReport.
struct PracticeRecord
{
    std::string scId;
    std::string scType;
    int totalScore = 0;
    int fluScore = 0;
    int pronScore = 0;
    std::vector<PracticeSentence> sentInfo;
};

// {"scId", "scType", "reportInfo": {"totalScore", "fluScore", "pronScore", "sentInfo"}}
nlohmann::json toJson(const PracticeRecord &record);

struct SeedPractice
{
    std::int64_t practicedAt = 0; // unix seconds
    PracticeRecord record;
};

// The learner who exists from the first start (learner.json).
struct SeedLearner
{
    std::string phoneNumber;
    std::string nickName;
    std::string level;
    std::string speed;
    bool isTested = false;
    std::vector<std::string> favorites;  // scene ids
    std::vector<SeedPractice> practices; // oldest first
};

// The read-after drill of one class of pronunciation errors (drills.json):
// the class's key as the scoring names it ("th", "l_r"), its Chinese name
// and eight short lines, minimal pairs first.
struct SoundDrill
{
    std::string issue;
    std::string name;
    std::vector<PracticeLine> lines;
    // The id of the drill's scene: "sound-drill-" and the key, "_" as "-".
    std::string sceneId() const;
};

// Everything under server/data.
struct SeedData
{
    std::filesystem::path dir;
    std::filesystem::path picturesDir;
    // FNV-1a digest (16 hex digits) over every JSON file, for telling whether
    // the content changed since it was last imported.
    std::string digest;

    LevelSet levels;
    std::vector<SeedSceneEntry> scenes; // sorted by id
    std::vector<LevelCourses> courses;  // in the order of levels.levels
    LevelTest levelTest;
    std::vector<std::string> recommendedScenes;            // display order
    std::map<std::string, std::string> recommendedCourses; // level -> unit id
    SeedLearner learner;
    std::vector<SoundDrill> drills; // in the file's order

    const SoundDrill *findDrill(const std::string &issue) const;
    const SeedSceneEntry *findScene(const std::string &id) const;
    const LevelCourses *findCourses(const std::string &level) const;
};

// Reads and checks every file of the data folder; throws SeedError naming the
// file and the field at the first fault.
SeedData loadSeedData(const std::filesystem::path &dir);

} // namespace koutou
