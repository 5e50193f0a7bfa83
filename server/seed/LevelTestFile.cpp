/*
 * Turns leveltest.json into a LevelTest and stops with a SeedError at the first broken rule.
 * readLevelTest takes the test-wide settings, then hands each entry of "items" to readItem, which
 * lets the item's type decide what fields it must or must not have. The levels in SeedData have to
 * be loaded beforehand, because the start level and each item's level are looked up there.
 */
#include "SeedChecks.h"
#include "SeedFiles.h"
#include "SeedText.h"

#include <set>

namespace koutou::seedfiles {

namespace {

bool isChoice(int type)
{
    return type != 3;
}

// Options carry their own letter prefix, in order: "A. ", "B. ", ...
std::vector<std::string> readOptions(const SeedJson &list)
{
    std::vector<std::string> options;
    for (const SeedJson &item : list.items()) {
        std::string option = item.nonEmptyText();
        // The expected letter follows from the number of options already accepted: with two
        // stored, 'A' + 2 gives "C. ", so a gap, a swap or a repeated letter fails.
        const std::string prefix = std::string(1, char('A' + options.size())) + ". ";
        // rfind from position 0 only tests the start of the string. The substr runs only once the
        // prefix has matched, so its offset cannot lie past the end.
        if (option.rfind(prefix, 0) != 0 || seedtext::trim(option.substr(prefix.size())).empty())
            item.fail("must start with \"" + prefix + "\" and carry a text");
        options.push_back(std::move(option));
    }
    if (options.size() < 2 || options.size() > 4)
        list.fail("a choice item needs two to four options");
    return options;
}

// The words the app keeps of a read-aloud text: ASCII letters, digits, blanks
// and . ? ! '
bool hasReadableEnglish(const std::string &text)
{
    for (char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    }
    return false;
}

TestItem readItem(const SeedJson &json, const SeedData &data)
{
    TestItem item;
    item.id = json["id"].nonEmptyText();
    item.level = seedcheck::level(json["level"], data.levels);
    item.type = static_cast<int>(json["type"].integer(1, 4));
    // Types 3 and 4 may leave the question out. If it is present, type 3 needs a text in it, while
    // type 4 accepts "".
    if (item.type == 1 || item.type == 2 || json.has("question"))
        item.question = item.type == 4 ? json["question"].text() : json["question"].nonEmptyText();
    if (isChoice(item.type)) {
        item.options = readOptions(json["options"]);
        item.answer = json["answer"].text();
        // The length is tested first, so answer[0] is read only from a one-character string. With
        // three options the exclusive bound is 'A' + 3 = 'D', which admits A to C.
        const bool known = item.answer.size() == 1 && item.answer[0] >= 'A' &&
                           item.answer[0] < char('A' + item.options.size());
        if (!known)
            json["answer"].fail("must be the letter of one of the options, found \"" + item.answer +
                                "\"");
    } else if (json.has("options") || json.has("answer")) {
        json.fail("a read-aloud item has neither options nor answer");
    }
    if (item.type == 3) {
        item.text = json["text"].nonEmptyText();
        if (!hasReadableEnglish(item.text))
            json["text"].fail("must hold an English sentence to read");
    } else if (item.type == 4) {
        item.text = seedcheck::english(json["text"]);
    }
    return item;
}

} // namespace

LevelTest readLevelTest(const std::filesystem::path &dir, const SeedData &data)
{
    const std::string file = "leveltest.json";
    const nlohmann::json json = SeedJson::readFile(dir, file);
    const SeedJson root(json, file);

    LevelTest test;
    test.itemsPerTest = static_cast<int>(root["itemsPerTest"].integer(1, 100));
    test.startLevel = seedcheck::level(root["startLevel"], data.levels);
    test.passScore = static_cast<int>(root["passScore"].integer(0, 100));
    std::set<std::string> ids;
    for (const SeedJson &item : root["items"].items()) {
        TestItem parsed = readItem(item, data);
        if (!ids.insert(parsed.id).second)
            item["id"].fail("item \"" + parsed.id + "\" appears twice");
        test.items.push_back(std::move(parsed));
    }
    // itemsPerTest is at least 1, so an empty list fails here too.
    if (test.items.size() < static_cast<std::size_t>(test.itemsPerTest))
        root["items"].fail("fewer items than itemsPerTest");
    return test;
}

} // namespace koutou::seedfiles
