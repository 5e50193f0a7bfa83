/*
 * Regroups recognised photo text so that each dialog turn becomes one box. A line that opens with
 * a speaker starts a turn, and following lines join it while they lie in the same block; other
 * lines stay boxes of their own. Without line data the blocks are returned as they are.
 */
#include "TranslationBlocks.h"

#include <algorithm>
#include <optional>

namespace koutou {

namespace {

// "A: ...", "Tom: ...", "Mr. Green: ...": one to three capitalised words
// before a colon that a space follows.
bool startsWithSpeaker(const std::string &line)
{
    // The space after the colon keeps times such as "10:30" from matching.
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos || colon == 0 || colon > 30) {
        return false;
    }
    int words = 0;
    bool wordStart = true;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = line[i];
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (wordStart) {
            // Every word needs a capital, so "Note that: " fails at "that", while "Mr. Green: "
            // passes with two words.
            if (c < 'A' || c > 'Z') {
                return false;
            }
            ++words;
            wordStart = false;
        } else if (!letter && c != '.' && c != '\'' && c != '-') {
            return false;
        }
    }
    return words >= 1 && words <= 3;
}

std::optional<std::size_t> blockOf(const TextBox &line, const std::vector<TextBox> &blocks)
{
    // The centre decides, so a line slightly over a block's edge still belongs to it. If blocks
    // overlap, the first one wins.
    const int cx = (line.x1 + line.x2) / 2;
    const int cy = (line.y1 + line.y2) / 2;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const TextBox &box = blocks[b];
        if (cx >= box.x1 && cx <= box.x2 && cy >= box.y1 && cy <= box.y2) {
            return b;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<TextBox> translationBlocks(const PhotoText &text)
{
    if (text.lines.empty()) {
        return text.blocks;
    }
    std::vector<TextBox> result;
    bool inTurn = false;
    std::optional<std::size_t> previousBlock;
    for (const TextBox &line : text.lines) {
        const std::optional<std::size_t> block = blockOf(line, text.blocks);
        const bool speaker = startsWithSpeaker(line.text);
        // `block` is tested on its own because two empty optionals compare equal, which would join
        // lines that lie in no block. inTurn is true only after a push, so back() has an element.
        if (inTurn && !speaker && block && block == previousBlock) {
            // The turn of the speaker above runs on to this line.
            TextBox &turn = result.back();
            turn.text += " " + line.text;
            turn.x1 = std::min(turn.x1, line.x1);
            turn.y1 = std::min(turn.y1, line.y1);
            turn.x2 = std::max(turn.x2, line.x2);
            turn.y2 = std::max(turn.y2, line.y2);
        } else {
            result.push_back(line);
            // A line without a speaker ends the turn, so later lines can't join it even back in
            // the earlier block.
            inTurn = speaker;
        }
        previousBlock = block;
    }
    return result;
}

} // namespace koutou
