#pragma once

#include "PhotoReader.h"

#include <string>
#include <vector>

namespace koutou {

// Cleans what text recognition read from a photo: typographic characters
// become their plain forms, stray symbols at word edges go, and words that are
// more likely specks, ruling or foreign script than English are dropped.
class OcrNoiseFilter
{
public:
    // Curly quotes, long dashes, ligatures and special spaces become ASCII.
    static std::string normalise(const std::string &text);

    // The word as it should appear, or "" when it is noise. confidence is the
    // recogniser's 0..100 for the word.
    static std::string cleanWord(const std::string &word, float confidence);

    struct Word
    {
        TextBox box; // box.text is the cleaned word
        float confidence = 0;
    };
    // The words of one recognised line that are writing: specks read as
    // words lie far from the line's confident words or are much smaller than
    // its letters; a line of nothing but doubtful words is dropped whole.
    static std::vector<TextBox> keepLineWords(const std::vector<Word> &words);

    // Whether a line made of cleaned words holds English text at all.
    static bool isTextLine(const std::string &line);
};

} // namespace koutou
