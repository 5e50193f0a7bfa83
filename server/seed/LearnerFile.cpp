/*
 * Reads the seeded learner with the favourites and past practices. Practices are checked against
 * the scenes already in SeedData, so levels and scenes must be loaded before readLearner() runs.
 * readPractice() finds the scene and passes it to readSentence() for each row, then compares the
 * total with the rows' scores. The checks rely on fail() not returning, since later lines use the
 * values just tested.
 */
#include "SeedChecks.h"
#include "SeedFiles.h"
#include "SeedText.h"

#include <cmath>
#include <regex>

namespace koutou::seedfiles {

namespace {

// Rounds up in integer arithmetic: scores 80, 85 and 85 give (250 + 2) / 3 = 84, while a sum of
// 240 gives exactly 80. The count must not be 0 and the sum not negative.
int ceilMean(long long sum, std::size_t count)
{
    return static_cast<int>((sum + static_cast<long long>(count) - 1) /
                            static_cast<long long>(count));
}

// Refuses signs and blanks, which std::stoul and std::stoll would accept at the start of a number.
bool isDigits(const std::string &text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::size_t count(const std::string &text, const std::string &what)
{
    std::size_t n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

// One row: the voice id names a line of the scene ("<scId>#<index>#<secs>"),
// the display text is that line's English with balanced colour tags, and the
// Chinese follows the practice screen (empty from a dialog, the line's own
// from a read-after drill).
PracticeSentence readSentence(const SeedJson &json, const SeedSceneEntry &scene,
                              std::int64_t practicedAt)
{
    PracticeSentence row;
    row.voiceId = json["voiceId"].text();
    row.en = json["en"].nonEmptyText();
    row.score = static_cast<int>(json["score"].integer(0, 100));
    row.cn = json["cn"].text();

    const std::vector<std::string> parts = seedtext::splitVoiceId(row.voiceId);
    // The size is tested first, so the parts are indexed only when there are three of them.
    if (parts.size() != 3 || parts[0] != scene.scene.id || !isDigits(parts[1]) ||
        !isDigits(parts[2]))
        json["voiceId"].fail("must read \"" + scene.scene.id + "#<line index>#<unix seconds>\"");
    const std::size_t index = std::stoul(parts[1]);
    // Line indexes start at 0: a scene of 6 lines takes 0 to 5. This check also guards the access
    // to lines below.
    if (index >= scene.scene.lines.size())
        json["voiceId"].fail("line " + parts[1] + " is past the scene's end");
    const std::int64_t recordedAt = std::stoll(parts[2]);
    // Both ends are allowed: a recording may carry the same second as practicedAt or one exactly
    // 3600 seconds earlier.
    if (recordedAt > practicedAt || practicedAt - recordedAt > 3600)
        json["voiceId"].fail("must be recorded within the hour before practicedAt");

    const PracticeLine &line = scene.scene.lines[index];
    const bool dialog = scene.scene.type == "DIALOG" || scene.scene.type == "TEXT";
    // The role of the scene's first line is taken as the teacher's, so in a dialog only lines of
    // another role can be practised.
    if (dialog && line.role == scene.scene.lines.front().role)
        json["voiceId"].fail("line " + parts[1] + " is the teacher's, not the learner's");
    // Markup is removed before comparing, so the tags may sit anywhere but the words must equal
    // the scene's line exactly.
    if (seedtext::stripMarkup(row.en) != line.en)
        json["en"].fail("must be the line \"" + line.en + "\" with colour tags");
    if (count(row.en, "[color=") != count(row.en, "[/color]"))
        json["en"].fail("colour tags must be balanced");
    if (row.cn != (dialog ? std::string() : line.cn))
        json["cn"].fail(dialog ? "must be \"\" in a dialog practice"
                               : "must be the line's Chinese");
    return row;
}

SeedPractice readPractice(const SeedJson &json, const SeedData &data)
{
    SeedPractice practice;
    practice.practicedAt = json["practicedAt"].integer(1'500'000'000, 4'000'000'000);
    const SeedJson record = json["record"];
    PracticeRecord &out = practice.record;
    out.scId = record["scId"].text();
    // The scene found here is used for the type check and for every row below, so an unknown id
    // has to stop the reading.
    const SeedSceneEntry *scene = data.findScene(out.scId);
    if (!scene)
        record["scId"].fail("no scene \"" + out.scId + "\"");
    out.scType = record["scType"].text();
    if (out.scType != scene->scene.type)
        record["scType"].fail("must be the scene's type \"" + scene->scene.type + "\"");

    const SeedJson info = record["reportInfo"];
    out.totalScore = static_cast<int>(info["totalScore"].integer(0, 100));
    out.fluScore = static_cast<int>(info["fluScore"].integer(0, 100));
    out.pronScore = static_cast<int>(info["pronScore"].integer(0, 100));
    long long sum = 0;
    for (const SeedJson &row : info["sentInfo"].items()) {
        out.sentInfo.push_back(readSentence(row, *scene, practice.practicedAt));
        sum += out.sentInfo.back().score;
    }
    // Must come before ceilMean(), which divides by the number of rows.
    if (out.sentInfo.empty())
        info["sentInfo"].fail("a practice has at least one sentence");
    if (out.totalScore != ceilMean(sum, out.sentInfo.size()))
        info["totalScore"].fail("must be the mean of the sentence scores, rounded up, " +
                                std::to_string(ceilMean(sum, out.sentInfo.size())));
    // Doubling the total avoids halves: it may lie at most 1.5 from the mean of the two scores.
    // With 80 and 85 a total of 84 passes (168 - 165 = 3); with 80 and 84 it fails (4).
    if (std::abs(2 * out.totalScore - out.fluScore - out.pronScore) > 3)
        info["totalScore"].fail("must lie near the mean of fluScore and pronScore");
    return practice;
}

} // namespace

SeedLearner readLearner(const std::filesystem::path &dir, const SeedData &data)
{
    const std::string file = "learner.json";
    const nlohmann::json json = SeedJson::readFile(dir, file);
    const SeedJson root(json, file);

    SeedLearner learner;
    learner.phoneNumber = root["phoneNumber"].text();
    // regex_match() tests the whole text, so exactly eleven digits pass, with no blanks or country
    // code.
    if (!std::regex_match(learner.phoneNumber, std::regex("1[3-9][0-9]{9}")))
        root["phoneNumber"].fail("must be a mainland mobile number, found \"" +
                                 learner.phoneNumber + "\"");
    learner.nickName = root["nickName"].nonEmptyText();
    learner.level = seedcheck::level(root["level"], data.levels);
    learner.speed = seedcheck::speed(root["speed"], data.levels);
    learner.isTested = root["isTested"].boolean();

    learner.favorites = seedcheck::sceneIds(root["favorites"], data);
    std::int64_t previous = 0;
    for (const SeedJson &item : root["practices"].items()) {
        SeedPractice practice = readPractice(item, data);
        // Equal times are allowed. Starting from 0 lets the first practice pass, as its time has a
        // far higher lower bound.
        if (practice.practicedAt < previous)
            item["practicedAt"].fail("practices are listed oldest first");
        previous = practice.practicedAt;
        learner.practices.push_back(std::move(practice));
    }
    return learner;
}

} // namespace koutou::seedfiles
