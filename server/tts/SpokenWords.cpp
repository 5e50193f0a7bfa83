#include "SpokenWords.h"

#include <array>
#include <cctype>
#include <string_view>

namespace koutou {

namespace {

struct Spoken
{
    std::string_view written;
    std::string_view said;
};

// Titles: said in full before a name, their full stop no sentence end.
constexpr std::array kTitles = {
    Spoken{"Mr", "Mister"}, Spoken{"Mrs", "Missus"},     Spoken{"Ms", "Miz"},
    Spoken{"Dr", "Doctor"}, Spoken{"Prof", "Professor"},
};

// Words as they are said (the first letter's case follows the text): the
// accent marks the stressed syllable for the letter-to-sound rules.
constexpr std::array kWords = {
    Spoken{"yuan", "yuán"},
    Spoken{"li", "Lee"},
    Spoken{"zhang", "Jahng"},
    Spoken{"wang", "Wahng"},
};

bool isLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool sameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The first letter after pos past spaces, or 0.
char nextCharacter(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    return pos < text.size() ? text[pos] : '\0';
}

} // namespace

std::string spokenWords(const std::string &speakable)
{
    const std::string_view text(speakable);
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        // Words are runs of ASCII letters not joined to other letters
        // (an accented letter continues a word).
        if (!isLetter(text[i]) ||
            (i > 0 && (static_cast<unsigned char>(text[i - 1]) >= 0x80 || text[i - 1] == '\''))) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isLetter(text[end])) {
            ++end;
        }
        const std::string_view word = text.substr(i, end - i);
        const bool joined = end < text.size() &&
                            (static_cast<unsigned char>(text[end]) >= 0x80 || text[end] == '\'' ||
                             std::isdigit(static_cast<unsigned char>(text[end])));
        std::string_view said;
        std::size_t consumed = end;
        if (!joined) {
            const bool stop = end < text.size() && text[end] == '.';
            const char after = nextCharacter(text, stop ? end + 1 : end);
            for (const Spoken &title : kTitles) {
                // "Mr. Smith", "Dr Chen": a capital word follows.
                if (word == title.written && std::isupper(static_cast<unsigned char>(after))) {
                    said = title.said;
                    consumed = stop ? end + 1 : end;
                }
            }
            if (said.empty() && word == "No" && stop &&
                std::isdigit(static_cast<unsigned char>(after))) {
                said = "number";
                consumed = end + 1;
            }
            for (const Spoken &spoken : kWords) {
                // "Li" only as a name, "yuan" in any case.
                const bool name = spoken.written != "yuan";
                if (said.empty() && sameWord(word, spoken.written) &&
                    (!name || std::isupper(static_cast<unsigned char>(word[0])))) {
                    said = spoken.said;
                }
            }
        }
        if (said.empty()) {
            out += word;
            i = end;
            continue;
        }
        std::string replaced(said);
        if (std::isupper(static_cast<unsigned char>(word[0]))) {
            replaced[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(replaced[0])));
        } else {
            replaced[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(replaced[0])));
        }
        out += replaced;
        i = consumed;
    }
    return out;
}

} // namespace koutou
