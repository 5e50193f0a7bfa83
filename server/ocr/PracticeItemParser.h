#pragma once

#include "PhotoReader.h"

#include <string>
#include <vector>

namespace koutou {

// One line of recognised text and the text block it belongs to.
struct TextLine
{
    std::string text;
    int block = 0;
};

// Turns the lines read from a photo into practice items for a camera mode:
// "WORD" gives words and short phrases, "DIALOG" role and line pairs, every
// other mode ("SENTENCE", "TEXT", ...) whole sentences.
class PracticeItemParser
{
public:
    static constexpr std::size_t maxItems = 100;

    static std::vector<ParsedItem> parse(const std::vector<TextLine> &lines,
                                         const std::string &cameraMode);

    // The lines of a read photo, each with the index of the block that holds it.
    static std::vector<TextLine> linesOf(const PhotoText &text);

    static std::vector<ParsedItem> sentences(const std::vector<TextLine> &lines);
    static std::vector<ParsedItem> words(const std::vector<TextLine> &lines);
    static std::vector<ParsedItem> dialog(const std::vector<TextLine> &lines);

    // Running text split after ".", "!" and "?" (not after "Mr." and the like).
    static std::vector<std::string> splitSentences(const std::string &text);
    // Whether next, which begins a new block, only carries on the sentence
    // that text leaves open ("... is not far" + "from his home.").
    static bool continuesSentence(const std::string &text, const std::string &next);
    // Two lines joined as one text: a word broken with "-" at the line end is mended.
    static std::string joinLines(const std::string &first, const std::string &second);
};

} // namespace koutou
