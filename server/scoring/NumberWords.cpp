/*
 * Reads a digit token by peeling it from the outside in: a leading $ and a trailing % are set
 * aside, commas dropped and an ordinal ending removed, then the rest is read as a clock time, a
 * decimal or a whole number. The helpers append to one word list, the larger ranges handing their
 * remainder to the smaller. Digits and lengths are checked before std::stoi and std::stoll, which
 * can throw on bad input. The words set aside go on last, so "$5" gives five dollars.
 */
#include "NumberWords.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace koutou {

namespace {

constexpr std::array<const char *, 20> kOnes = {
    "zero",     "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<const char *, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                                "fifty", "sixty", "seventy", "eighty", "ninety"};

// Empty text counts as no number, which is what refuses "5." for its empty fraction and a lone
// "$".
bool allDigits(const std::string &text)
{
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// Takes 0 to 99. Zero appends "zero", so a caller with no remainder must stop before calling. 42
// takes kTens[4] and kOnes[2]; 40 gives forty alone.
void belowHundred(int value, std::vector<std::string> &out)
{
    if (value < 20) {
        out.emplace_back(kOnes[static_cast<std::size_t>(value)]);
        return;
    }
    out.emplace_back(kTens[static_cast<std::size_t>(value / 10)]);
    if (value % 10 != 0) {
        out.emplace_back(kOnes[static_cast<std::size_t>(value % 10)]);
    }
}

void belowThousand(int value, std::vector<std::string> &out)
{
    if (value >= 100) {
        out.emplace_back(kOnes[static_cast<std::size_t>(value / 100)]);
        out.emplace_back("hundred");
        value %= 100;
        // 300 has to end here, or belowHundred would add "zero" after "hundred".
        if (value == 0) {
            return;
        }
    }
    belowHundred(value, out);
}

// The value must stay below 1000000000000 so that the billions group fits belowThousand; the
// 12-digit limits in numberWords see to that. 1250000 takes 1 at million, then 250 at thousand,
// and leaves nothing over.
void cardinal(std::int64_t value, std::vector<std::string> &out)
{
    if (value == 0) {
        out.emplace_back("zero");
        return;
    }
    static constexpr std::array<std::pair<std::int64_t, const char *>, 3> kScales = {
        {{1000000000, "billion"}, {1000000, "million"}, {1000, "thousand"}}};
    for (const auto &[scale, name] : kScales) {
        if (value >= scale) {
            belowThousand(static_cast<int>(value / scale), out);
            out.emplace_back(name);
            value %= scale;
        }
    }
    if (value > 0) {
        belowThousand(static_cast<int>(value), out);
    }
}

// 1100-1999 and 2010-2099 are read as years, in two pairs.
bool readAsYear(int value, std::vector<std::string> &out)
{
    // 2000 to 2009 are left to cardinal, so 2005 is two thousand five. Nothing has been appended
    // when this returns false.
    if (!((value >= 1100 && value <= 1999) || (value >= 2010 && value <= 2099))) {
        return false;
    }
    belowHundred(value / 100, out);
    const int rest = value % 100;
    // 1900 ends in "hundred" and 1905 in "oh five"; both would go wrong in belowHundred, which
    // gives "zero" and a bare "five".
    if (rest == 0) {
        out.emplace_back("hundred");
    } else if (rest < 10) {
        out.emplace_back("oh");
        out.emplace_back(kOnes[static_cast<std::size_t>(rest)]);
    } else {
        belowHundred(rest, out);
    }
    return true;
}

// Meant for the last word of a number only: twenty one becomes twenty first. Words not in the
// table follow their spelling, forty to fortieth and hundred to hundredth.
std::string ordinalOf(const std::string &word)
{
    static constexpr std::array<std::pair<const char *, const char *>, 9> kIrregular = {{
        {"one", "first"},
        {"two", "second"},
        {"three", "third"},
        {"five", "fifth"},
        {"eight", "eighth"},
        {"nine", "ninth"},
        {"twelve", "twelfth"},
        {"twenty", "twentieth"},
        {"thirty", "thirtieth"},
    }};
    for (const auto &[plain, ordinal] : kIrregular) {
        if (word == plain) {
            return ordinal;
        }
    }
    if (word.size() > 1 && word.back() == 'y') {
        return word.substr(0, word.size() - 1) + "ieth";
    }
    return word + "th";
}

} // namespace

std::optional<std::vector<std::string>> numberWords(const std::string &input)
{
    std::string token = input;
    std::vector<std::string> words;
    std::vector<std::string> after;
    if (!token.empty() && token.front() == '$') {
        token.erase(0, 1);
        after.emplace_back("dollars");
    }
    if (!token.empty() && token.back() == '%') {
        token.pop_back();
        after.emplace_back("percent");
    }
    // Thousands separators: 10,000.
    std::string plain;
    for (const char c : token) {
        if (c != ',') {
            plain += c;
        }
    }
    // Commas are taken only in whole numbers. The ordinal ending is still attached at this point,
    // so "1,000th" is refused just as "1,000.5" is.
    if (plain.size() > 1 && token.find(',') != std::string::npos && !allDigits(plain)) {
        return std::nullopt;
    }
    token = plain;

    bool ordinal = false;
    if (token.size() > 2) {
        const std::string suffix = token.substr(token.size() - 2);
        if (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th") {
            token.erase(token.size() - 2);
            ordinal = true;
        }
    }

    if (const std::size_t colon = token.find(':'); colon != std::string::npos && !ordinal) {
        const std::string hours = token.substr(0, colon);
        const std::string minutes = token.substr(colon + 1);
        if (!allDigits(hours) || !allDigits(minutes) || hours.size() > 2 || minutes.size() != 2) {
            return std::nullopt;
        }
        cardinal(std::stoi(hours), words);
        const int m = std::stoi(minutes);
        // 7:05 is seven oh five, while 10:00 adds no minutes and is just ten.
        if (m > 0 && m < 10) {
            words.emplace_back("oh");
        }
        if (m > 0) {
            belowHundred(m, words);
        }
    } else if (const std::size_t point = token.find('.'); point != std::string::npos && !ordinal) {
        const std::string whole = token.substr(0, point);
        const std::string fraction = token.substr(point + 1);
        // The whole part may be missing, so ".5" is zero point five. The fraction needs no length
        // limit because it is read digit by digit and never converted: "3.50" ends in five zero.
        if (!allDigits(fraction) || (!whole.empty() && !allDigits(whole)) || whole.size() > 12) {
            return std::nullopt;
        }
        cardinal(whole.empty() ? 0 : std::stoll(whole), words);
        words.emplace_back("point");
        for (const char digit : fraction) {
            words.emplace_back(kOnes[static_cast<std::size_t>(digit - '0')]);
        }
    } else {
        if (!allDigits(token) || token.size() > 12) {
            return std::nullopt;
        }
        const std::int64_t value = std::stoll(token);
        // An amount, a percentage or an ordinal is not read as a year: "$1999" becomes one
        // thousand nine hundred ninety nine dollars.
        if (ordinal || after.empty() == false || token.size() != 4 ||
            !readAsYear(static_cast<int>(value), words)) {
            words.clear();
            cardinal(value, words);
        }
        if (ordinal) {
            words.back() = ordinalOf(words.back());
        }
    }
    words.insert(words.end(), after.begin(), after.end());
    return words;
}

} // namespace koutou
