#pragma once

#include <string>
#include <vector>

namespace koutou {

// One practice line: the English sentence, its Chinese translation (may be
// empty) and the speaker role ("" outside dialogs).
struct PracticeLine {
    std::string role;
    std::string en;
    std::string cn;
};

// A scene of the seed content (server/data), as the engines see it.
struct SeedScene {
    std::string id;
    std::string title;
    std::string type; // "DIALOG", "TEXT", "WORD", "SENTENCE"
    std::string text; // short description
    std::vector<std::string> topics; // keywords, lower case
    int difficulty = 1; // 1..5
    std::vector<PracticeLine> lines;
};

} // namespace koutou
