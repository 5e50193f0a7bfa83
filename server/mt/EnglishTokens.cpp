/*
 * Cuts English text into tokens and writes contractions out as two words. split walks the bytes
 * once and chooses the kind of a token by its first byte. expandContractions takes such a list and
 * builds a new one, copying whatever it does not expand. Matching is done on the lower-case copy
 * in each token, while the spelling and the space before it are carried along.
 */
#include "EnglishTokens.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace koutou {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
// Every byte of a multi-byte UTF-8 character has the high bit set, so split never cuts such a
// character in the middle.
bool isAscii(char c)
{
    return (static_cast<unsigned char>(c) & 0x80) == 0;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // bytes above 0x7F have where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

Token word(std::string text, bool spaceBefore)
{
    Token token;
    token.kind = Token::Kind::Word;
    // Must come before the move below, which leaves text without a dependable value.
    token.lower = lowered(text);
    token.text = std::move(text);
    token.spaceBefore = spaceBefore;
    return token;
}

bool endsWith(const std::string &text, std::string_view suffix)
{
    // Strictly longer than the suffix, so the stem left in front of it is never empty.
    return text.size() > suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::vector<Token> EnglishTokens::split(std::string_view text)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    bool space = false;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            space = true;
            ++i;
            continue;
        }
        std::size_t j = i;
        Token::Kind kind;
        if (isLetter(c)) {
            kind = Token::Kind::Word;
            // An apostrophe or hyphen joins the word only when a letter follows, so the closing
            // mark of "dogs'" becomes a punctuation token.
            while (j < text.size() &&
                   (isLetter(text[j]) || ((text[j] == '\'' || text[j] == '-') &&
                                          j + 1 < text.size() && isLetter(text[j + 1])))) {
                ++j;
            }
        } else if (isDigit(c)) {
            kind = Token::Kind::Number;
            // A point, comma or colon stays inside only before a digit: "10:30," gives "10:30" and
            // then ",".
            while (j < text.size() && (isDigit(text[j]) || isLetter(text[j]) ||
                                       ((text[j] == '.' || text[j] == ',' || text[j] == ':') &&
                                        j + 1 < text.size() && isDigit(text[j + 1])))) {
                ++j;
            }
        } else if (isAscii(c)) {
            kind = Token::Kind::Punctuation;
            j = i + 1;
        } else {
            kind = Token::Kind::Other;
            while (j < text.size() && !isAscii(text[j])) {
                ++j;
            }
        }
        Token token;
        token.kind = kind;
        token.text = std::string(text.substr(i, j - i));
        token.lower = lowered(token.text);
        token.spaceBefore = space;
        tokens.push_back(std::move(token));
        // The flag counts for one token only. Each branch above has moved j past i, so the loop
        // makes progress on any byte.
        space = false;
        i = j;
    }
    return tokens;
}

std::vector<Token> EnglishTokens::expandContractions(const std::vector<Token> &tokens)
{
    // Words before "'s" that make it "is" rather than a possessive.
    static const std::set<std::string, std::less<>> isBefore{
        "it",  "he",    "she",  "that", "what", "where", "who",
        "how", "there", "here", "this", "when", "why"};
    std::vector<Token> out;
    for (const Token &token : tokens) {
        if (!token.isWord() ||
            (token.lower.find('\'') == std::string::npos && token.lower != "cannot")) {
            out.push_back(token);
            continue;
        }
        const std::string &w = token.lower;
        // Cuts the stem from the original spelling, so "Don't" with a stem of 2 gives "Do" and
        // "not". Lengths measured on the lower-case copy fit because lowering keeps the byte
        // count.
        auto emit = [&](std::size_t stemLength, std::string_view second) {
            out.push_back(word(token.text.substr(0, stemLength), token.spaceBefore));
            out.push_back(word(std::string(second), true));
        };
        // These whole-word cases must come before the "n't" rule, which would cut "can't" to "ca"
        // and "won't" to "wo".
        if (w == "can't" || w == "cannot") {
            emit(3, "not");
        } else if (w == "won't") {
            out.push_back(word(token.text[0] == 'W' ? "Will" : "will", token.spaceBefore));
            out.push_back(word("not", true));
        } else if (w == "shan't") {
            out.push_back(word("shall", token.spaceBefore));
            out.push_back(word("not", true));
        } else if (endsWith(w, "n't")) {
            emit(w.size() - 3, "not");
        } else if (endsWith(w, "'m")) {
            emit(w.size() - 2, "am");
        } else if (endsWith(w, "'re")) {
            emit(w.size() - 3, "are");
        } else if (endsWith(w, "'ve")) {
            emit(w.size() - 3, "have");
        } else if (endsWith(w, "'ll")) {
            emit(w.size() - 3, "will");
        } else if (endsWith(w, "'d")) {
            emit(w.size() - 2, "would");
        } else if (endsWith(w, "'s") && w != "let's" &&
                   isBefore.count(w.substr(0, w.size() - 2)) > 0) {
            emit(w.size() - 2, "is");
        } else {
            // Possessives and words such as "o'clock" end here and are kept whole.
            out.push_back(token);
        }
    }
    return out;
}

} // namespace koutou
