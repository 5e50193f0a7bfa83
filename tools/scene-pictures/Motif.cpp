/*
 * Chooses which drawing, with which palette hue, stands for a scene, a course unit or a list of
 * keywords. The scene and unit lookups first try a table keyed by id and hand over to the keyword
 * lookup when the id isn't there; each route ends in a search of the drawings table by motif name.
 * The tables are linked only by these name strings, so a misspelt name compiles and quietly yields
 * the conversation drawing. Everything is constant data, and the returned references point into it
 * and stay valid for the whole run.
 */
#include "Motif.h"

#include "MotifDrawings.h"

#include <array>

namespace {

// Links one keyword to the name of a motif, not to the Motif itself, so several keywords can share
// a drawing and its hue stays in one place. For example, "food" and "cooking" both name
// "restaurant", whose hue 30 is set once in kMotifs.
struct KeywordMotif
{
    // Read as UTF-8 and matched whole and with its case, so "Hotel" or "hotels" wouldn't find the
    // entry "hotel". Where a keyword occurs twice the earlier entry decides: "animals" gives the
    // animals drawing, not nature.
    const char *keyword;
    // Has to equal a Motif::name in kMotifs letter for letter, and those are all lower case: the
    // parcel drawing is "returnbox" there although its function is returnBox.
    const char *motif;
};

// Every drawing, by name, with its palette's hue.
constexpr std::array kMotifs{
    Motif{"hotel", 215, drawings::hotel},
    Motif{"restaurant", 30, drawings::restaurant},
    Motif{"fruit", 95, drawings::fruit},
    Motif{"health", 185, drawings::health},
    Motif{"shopping", 330, drawings::shopping},
    Motif{"directions", 140, drawings::directions},
    Motif{"travel", 200, drawings::travel},
    Motif{"school", 45, drawings::school},
    Motif{"work", 225, drawings::work},
    Motif{"home", 20, drawings::home},
    Motif{"phone", 265, drawings::phone},
    Motif{"bank", 160, drawings::bank},
    Motif{"sport", 110, drawings::sport},
    Motif{"music", 285, drawings::music},
    Motif{"nature", 120, drawings::nature},
    Motif{"technology", 245, drawings::technology},
    Motif{"transport", 55, drawings::transport},
    Motif{"cafe", 25, drawings::cafe},
    Motif{"time", 300, drawings::time},
    Motif{"debate", 235, drawings::debate},
    Motif{"conversation", 170, drawings::conversation},
    Motif{"friends", 350, drawings::friends},
    Motif{"meeting", 210, drawings::meeting},
    Motif{"namebadge", 190, drawings::nameBadge},
    Motif{"faces", 50, drawings::faces},
    Motif{"lectern", 250, drawings::lectern},
    Motif{"microphones", 270, drawings::microphones},
    Motif{"animals", 100, drawings::animals},
    Motif{"cake", 320, drawings::cake},
    Motif{"car", 15, drawings::car},
    Motif{"taxi", 215, drawings::taxi},
    Motif{"train", 175, drawings::train},
    Motif{"palette", 200, drawings::palette},
    Motif{"tooth", 190, drawings::tooth},
    Motif{"dinner", 28, drawings::dinner},
    Motif{"dumbbell", 130, drawings::dumbbell},
    Motif{"thermometer", 170, drawings::thermometer},
    Motif{"bed", 230, drawings::bed},
    Motif{"pan", 35, drawings::pan},
    Motif{"suitcase", 195, drawings::suitcase},
    Motif{"town", 150, drawings::town},
    Motif{"desk", 220, drawings::desk},
    Motif{"menu", 40, drawings::menu},
    Motif{"pills", 160, drawings::pills},
    Motif{"envelope", 280, drawings::envelope},
    Motif{"postcard", 205, drawings::postcard},
    Motif{"weather", 195, drawings::weather},
    Motif{"cart", 345, drawings::cart},
    Motif{"returnbox", 335, drawings::returnBox},
    Motif{"coins", 140, drawings::coins},
    Motif{"books", 60, drawings::books},
    Motif{"gradcap", 240, drawings::gradCap},
    Motif{"globe", 205, drawings::globe},
    Motif{"compass", 165, drawings::compass},
    Motif{"calendar", 310, drawings::calendar},
    Motif{"film", 260, drawings::film},
};

// The subject of each seed scene, where its keywords alone would give a
// picture that another scene of another subject shows too.
constexpr std::array<std::pair<const char *, const char *>, 54> kScenes{{
    {"academic-words", "gradcap"},
    {"airport-check-in", "travel"},
    {"animal-words", "animals"},
    {"asking-directions", "directions"},
    {"birthday-party", "cake"},
    {"car-rental-dispute", "car"},
    {"classroom-questions", "school"},
    {"coffee-shop", "cafe"},
    {"colour-words", "palette"},
    {"dentist-appointment", "tooth"},
    {"doctor-visit", "health"},
    {"emotion-words", "faces"},
    {"family-dinner", "dinner"},
    {"formal-speech", "lectern"},
    {"fruit-words", "fruit"},
    {"greetings", "conversation"},
    {"gym-membership", "dumbbell"},
    {"health-phrases", "thermometer"},
    {"healthy-lifestyle", "sport"},
    {"hotel-check-in", "hotel"},
    {"hotel-complaint", "bed"},
    {"interview-phrases", "work"},
    {"job-interview", "work"},
    {"kitchen-words", "pan"},
    {"lost-luggage", "suitcase"},
    {"making-friends", "friends"},
    {"my-daily-routine", "time"},
    {"my-hometown", "town"},
    {"office-words", "desk"},
    {"opening-bank-account", "bank"},
    {"opinion-phrases", "debate"},
    {"ordering-food-phrases", "menu"},
    {"pharmacy", "pills"},
    {"phone-call-phrases", "phone"},
    {"phone-message", "envelope"},
    {"postcard-from-travel", "postcard"},
    {"press-conference", "microphones"},
    {"protecting-environment", "nature"},
    {"remote-work-debate", "technology"},
    {"renting-apartment", "home"},
    {"restaurant-ordering", "restaurant"},
    {"returning-item", "returnbox"},
    {"salary-negotiation", "coins"},
    {"school-library", "books"},
    {"self-introduction", "namebadge"},
    {"shopping-phrases", "shopping"},
    {"supermarket", "cart"},
    {"taxi-ride", "taxi"},
    {"team-meeting", "meeting"},
    {"train-tickets", "train"},
    {"travel-idioms", "compass"},
    {"travel-words", "globe"},
    {"weather-talk", "weather"},
    {"weekend-plans", "calendar"},
}};

// Keywords as the content files write them, English and Chinese.
constexpr std::array kKeywords{
    // keywords of one subject, before the broad ones below
    KeywordMotif{"film", "film"},
    KeywordMotif{"电影", "film"},
    KeywordMotif{"animals", "animals"},
    KeywordMotif{"动物", "animals"},
    KeywordMotif{"clothes", "shopping"},
    KeywordMotif{"negotiation", "coins"},
    KeywordMotif{"谈判", "coins"},
    KeywordMotif{"presentation", "lectern"},
    KeywordMotif{"演示", "lectern"},
    KeywordMotif{"customer", "meeting"},
    KeywordMotif{"客户", "meeting"},
    KeywordMotif{"education", "gradcap"},
    KeywordMotif{"教育", "gradcap"},
    KeywordMotif{"science", "globe"},
    KeywordMotif{"科学", "globe"},
    KeywordMotif{"culture", "compass"},
    KeywordMotif{"文化", "compass"},
    KeywordMotif{"greeting", "conversation"},
    KeywordMotif{"问候", "conversation"},
    KeywordMotif{"numbers", "calendar"},
    KeywordMotif{"数字", "calendar"},
    KeywordMotif{"weekend", "calendar"},
    KeywordMotif{"周末", "calendar"},
    KeywordMotif{"classroom", "school"},
    KeywordMotif{"教室", "school"},
    KeywordMotif{"city", "town"},
    KeywordMotif{"城市", "town"},
    KeywordMotif{"daily routine", "time"},
    KeywordMotif{"日常", "time"},
    KeywordMotif{"hotel", "hotel"},
    KeywordMotif{"酒店", "hotel"},
    KeywordMotif{"restaurant", "restaurant"},
    KeywordMotif{"food", "restaurant"},
    KeywordMotif{"cooking", "restaurant"},
    KeywordMotif{"餐厅", "restaurant"},
    KeywordMotif{"fruit", "fruit"},
    KeywordMotif{"水果", "fruit"},
    KeywordMotif{"doctor", "health"},
    KeywordMotif{"health", "health"},
    KeywordMotif{"hospital", "health"},
    KeywordMotif{"pharmacy", "health"},
    KeywordMotif{"医生", "health"},
    KeywordMotif{"shopping", "shopping"},
    KeywordMotif{"clothes", "shopping"},
    KeywordMotif{"supermarket", "shopping"},
    KeywordMotif{"购物", "shopping"},
    KeywordMotif{"directions", "directions"},
    KeywordMotif{"street", "directions"},
    KeywordMotif{"map", "directions"},
    KeywordMotif{"问路", "directions"},
    KeywordMotif{"airport", "travel"},
    KeywordMotif{"flight", "travel"},
    KeywordMotif{"travel", "travel"},
    KeywordMotif{"holiday", "travel"},
    KeywordMotif{"旅行", "travel"},
    KeywordMotif{"school", "school"},
    KeywordMotif{"study", "school"},
    KeywordMotif{"classroom", "school"},
    KeywordMotif{"library", "school"},
    KeywordMotif{"exam", "school"},
    KeywordMotif{"学校", "school"},
    KeywordMotif{"job", "work"},
    KeywordMotif{"interview", "work"},
    KeywordMotif{"work", "work"},
    KeywordMotif{"office", "work"},
    KeywordMotif{"meeting", "work"},
    KeywordMotif{"business", "work"},
    KeywordMotif{"工作", "work"},
    KeywordMotif{"family", "home"},
    KeywordMotif{"home", "home"},
    KeywordMotif{"house", "home"},
    KeywordMotif{"家庭", "home"},
    KeywordMotif{"phone", "phone"},
    KeywordMotif{"call", "phone"},
    KeywordMotif{"电话", "phone"},
    KeywordMotif{"bank", "bank"},
    KeywordMotif{"money", "bank"},
    KeywordMotif{"银行", "bank"},
    KeywordMotif{"sport", "sport"},
    KeywordMotif{"sports", "sport"},
    KeywordMotif{"hobby", "sport"},
    KeywordMotif{"运动", "sport"},
    KeywordMotif{"music", "music"},
    KeywordMotif{"concert", "music"},
    KeywordMotif{"音乐", "music"},
    KeywordMotif{"weather", "nature"},
    KeywordMotif{"nature", "nature"},
    KeywordMotif{"environment", "nature"},
    KeywordMotif{"animals", "nature"},
    KeywordMotif{"天气", "nature"},
    KeywordMotif{"technology", "technology"},
    KeywordMotif{"internet", "technology"},
    KeywordMotif{"computer", "technology"},
    KeywordMotif{"科技", "technology"},
    KeywordMotif{"transport", "transport"},
    KeywordMotif{"bus", "transport"},
    KeywordMotif{"train", "transport"},
    KeywordMotif{"taxi", "transport"},
    KeywordMotif{"交通", "transport"},
    KeywordMotif{"coffee", "cafe"},
    KeywordMotif{"cafe", "cafe"},
    KeywordMotif{"咖啡", "cafe"},
    KeywordMotif{"time", "time"},
    KeywordMotif{"daily routine", "time"},
    KeywordMotif{"appointment", "time"},
    KeywordMotif{"时间", "time"},
    KeywordMotif{"ethics", "debate"},
    KeywordMotif{"debate", "debate"},
    KeywordMotif{"opinion", "debate"},
    KeywordMotif{"society", "debate"},
    KeywordMotif{"辩论", "debate"},
};

// The subject of each course unit (level/unit id), so that units on
// different subjects never share a picture.
constexpr std::array<std::pair<const char *, const char *>, 28> kUnits{{
    {"PreA/Lesson 1", "conversation"}, {"PreA/Lesson 2", "cake"},
    {"PreA/Lesson 3", "school"},       {"PreA/Lesson 4", "fruit"},
    {"A1/Lesson 1", "home"},           {"A1/Lesson 2", "time"},
    {"A1/Lesson 3", "animals"},        {"A1/Lesson 4", "cart"},
    {"A2/Lesson 1", "shopping"},       {"A2/Lesson 2", "calendar"},
    {"A2/Lesson 3", "directions"},     {"A2/Lesson 4", "sport"},
    {"B1/Lesson 1", "work"},           {"B1/Lesson 2", "travel"},
    {"B1/Lesson 3", "film"},           {"B1/Lesson 4", "health"},
    {"B2/Lesson 1", "meeting"},        {"B2/Lesson 2", "phone"},
    {"B2/Lesson 3", "town"},           {"B2/Lesson 4", "lectern"},
    {"C1/Lesson 1", "technology"},     {"C1/Lesson 2", "coins"},
    {"C1/Lesson 3", "gradcap"},        {"C1/Lesson 4", "compass"},
    {"C2/Lesson 1", "debate"},         {"C2/Lesson 2", "nature"},
    {"C2/Lesson 3", "microphones"},    {"C2/Lesson 4", "globe"},
}};

// Finds a motif by its exact name with a linear search, which is ample for a few dozen rows. An
// unknown name falls back to the conversation motif, so callers get a valid reference in any case
// and need no null check. The reference is to an element of kMotifs, never to a temporary.
const Motif &byName(const char *name)
{
    // Iterating by reference matters here: a by-value loop variable would be a local copy, and a
    // returned reference to it would dangle.
    for (const Motif &motif : kMotifs) {
        // qstrcmp compares the characters; == on the two pointers would compare addresses, and
        // equal literals in different tables needn't share one.
        if (qstrcmp(motif.name, name) == 0)
            return motif;
    }
    // The call ends after one more round because "conversation" is itself a row of kMotifs.
    // Renaming or removing that row would make this recurse without end, so the row and this
    // literal have to change together.
    return byName("conversation");
}

} // namespace

// Walks the topics in the caller's order and takes the first that has an entry, so the order of
// topics outranks the order of the table. Given {"travel", "hotel"} it returns the travel motif,
// although "hotel" stands earlier in kKeywords. An empty list skips the loops and gives the
// conversation motif.
const Motif &motifForTopics(const QStringList &topics)
{
    for (const QString &topic : topics) {
        // The scan stops at the first equal keyword, so a new narrow entry placed below a broad
        // one with the same keyword would have no effect.
        for (const KeywordMotif &entry : kKeywords) {
            // fromUtf8 is needed for the Chinese keywords; read as Latin-1, each of their bytes
            // would become a separate character and no topic would match.
            if (topic == QString::fromUtf8(entry.keyword))
                return byName(entry.motif);
        }
    }
    return byName("conversation");
}

// Looks the unit up by its full id, level and lesson together, since the lesson part alone repeats
// across levels. "A1/Lesson 3" leads to "animals" and so to hue 100; the topics aren't read at all
// in that case.
const Motif &motifForCourse(const QString &unit, const QStringList &topics)
{
    for (const auto &[id, motif] : kUnits) {
        // The ids are plain ASCII, so QLatin1String can compare them without building a QString
        // for each row.
        if (unit == QLatin1String(id))
            return byName(motif);
    }
    return motifForTopics(topics);
}

// Works like motifForCourse but with kScenes, whose rows override the keywords. "weather-talk"
// gives the weather drawing, while the keyword "weather" on its own would give nature.
const Motif &motifForScene(const QString &sceneId, const QStringList &topics)
{
    for (const auto &[id, motif] : kScenes) {
        if (sceneId == QLatin1String(id))
            return byName(motif);
    }
    // An id missing from kScenes isn't an error: a new scene gets a picture from its topics, or
    // the conversation motif if none of them matches, until it has a row of its own.
    return motifForTopics(topics);
}
