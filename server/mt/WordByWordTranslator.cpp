/*
 * Turns an English sentence into Chinese by rules over a glossary. The sentence is split into
 * tokens, a question is first taken apart and put into Chinese order, and runs of tokens become a
 * list of Pieces, each a bit of output with a part-of-speech tag and its English source. A last
 * pass over that list moves comparisons, times and places and adds measure words, then the texts
 * are joined. The steps talk to each other through the tags and sources, so a tag changed in one
 * place alters the rules that test for it later.
 */
#include "WordByWordTranslator.h"

#include "TextNormaliser.h"

#include <array>
#include <set>
#include <string_view>

namespace koutou {

// One unit of output. Its text is Chinese, or the English as written when chinese is false;
// spaceBefore is read only for such English pieces when the sentence is joined.
struct WordByWordTranslator::Piece
{
    std::string text;
    bool chinese = true;
    bool spaceBefore = false;
    // The glossary's tag, or one made here for the later rules: "ved", "ving" and "comp" for
    // inflected words, "punct" for marks, "of" for a 的 still to be placed, "cl" for a measure
    // word.
    std::string pos;
    std::string source; // the English it stands for, lower case
};

namespace {

using Set = std::set<std::string, std::less<>>;

const Set &beForms()
{
    static const Set forms{"am", "is", "are", "was", "were", "be", "been", "being"};
    return forms;
}

const Set &modals()
{
    static const Set words{"can",    "could", "will", "would", "shall",
                           "should", "must",  "may",  "might"};
    return words;
}

const Set &subjects()
{
    static const Set words{"i", "you", "he", "she", "it", "we", "they", "this", "that", "there"};
    return words;
}

// Verbs of feeling and knowing: their past needs no 了.
bool isStative(const std::string &lemma)
{
    // Compared with the lemma, not the written form: "liked" is looked up as "like" and gets no 了,
    // while "walked" comes as "walk", is not found here and gets one.
    static const Set verbs{"be",         "have",     "like",  "love",   "know",  "want",
                           "need",       "think",    "feel",  "seem",   "hope",  "believe",
                           "understand", "remember", "mean",  "prefer", "hate",  "wish",
                           "own",        "look",     "sound", "taste",  "smell", "live",
                           "say",        "tell",     "ask",   "thank",  "would", "could"};
    return verbs.count(lemma) > 0;
}

bool isTitle(const std::string &word)
{
    static const Set titles{"mr", "mrs", "ms", "miss", "dr", "prof"};
    return titles.count(word) > 0;
}

std::string negated(const std::string &modal, const std::string &cn)
{
    // "must not" forbids, so putting 不 before the word for "must" would say "need not" instead.
    // The same holds for "may" and "might", which take a fixed form. The rest get 不 before their
    // own Chinese; with an empty cn the result is just 不.
    if (modal == "must") {
        return "不能";
    }
    if (modal == "may" || modal == "might") {
        return "不可以";
    }
    return "不" + cn;
}

// Gives the Chinese mark for an ASCII one. A straight double quote does not show its side, so
// quoteOpen flips at each one: the first gives “, the next ”. The caller must hand in the same
// flag for the whole run of tokens. A single quote gives an empty string, which makes no piece;
// other characters pass unchanged.
std::string fullWidth(char c, bool &quoteOpen)
{
    switch (c) {
    case ',':
        return "，";
    case '.':
        return "。";
    case '?':
        return "？";
    case '!':
        return "！";
    case ':':
        return "：";
    case ';':
        return "；";
    case '(':
        return "（";
    case ')':
        return "）";
    case '"':
        quoteOpen = !quoteOpen;
        return quoteOpen ? "“" : "”";
    case '\'':
        return "";
    default:
        return std::string(1, c);
    }
}

bool endsWithDe(const std::string &text)
{
    // 的 takes three bytes in UTF-8. The size must be above three, so a text that is only 的 does
    // not count and cutting the ending never leaves an empty string.
    return text.size() > 3 && text.compare(text.size() - 3, 3, "的") == 0;
}

bool isCapitalised(const Token &token)
{
    return !token.text.empty() && token.text[0] >= 'A' && token.text[0] <= 'Z';
}

} // namespace

WordByWordTranslator::WordByWordTranslator(const Glossary &glossary)
    : m_glossary(glossary), m_lemmatizer(glossary)
{
}

// The tag of a word by itself, without regard to its neighbours. A listed word gives the tag of
// its first entry; only an unlisted one goes to the lemmatizer, where verb forms and comparisons
// get the tags "ving", "ved" and "comp" that the rules for "be" and "have" test for. Punctuation
// gives an empty tag.
std::string WordByWordTranslator::posOf(const Token &token) const
{
    if (!token.isWord()) {
        return token.kind == Token::Kind::Number ? "num" : "";
    }
    if (const auto *entries = m_glossary.find(token.lower)) {
        return (*entries)[0].pos;
    }
    if (const auto form = m_lemmatizer.analyse(token.lower)) {
        switch (form->inflection) {
        case Inflection::Progressive:
            return "ving";
        case Inflection::Past:
        case Inflection::Participle:
            return "ved";
        case Inflection::Comparative:
        case Inflection::Superlative:
            return "comp";
        default:
            return form->pos;
        }
    }
    return "n"; // names and unknown words are most often things
}

// Guesses from the word before, and sometimes the one after, which parts of speech fit token i,
// best first. The first test that holds decides, so their order matters. An empty list means no
// preference, and lookupWord then takes the glossary's first entry.
std::vector<std::string> WordByWordTranslator::preferredPos(const std::vector<Token> &tokens,
                                                            std::size_t i) const
{
    static const Set determiners{"a",    "an",      "the",     "my",    "your",  "his",   "her",
                                 "its",  "our",     "their",   "this",  "that",  "these", "those",
                                 "some", "any",     "each",    "every", "no",    "many",  "much",
                                 "few",  "several", "another", "other", "which", "what",  "whose"};
    static const Set verbContext{"i",         "you",    "he",    "she",   "we",     "they",
                                 "to",        "not",    "can",   "could", "will",   "would",
                                 "shall",     "should", "must",  "may",   "might",  "often",
                                 "usually",   "always", "never", "also",  "really", "just",
                                 "sometimes", "please", "let's", "don't"};
    if (i == 0) {
        return {"v",
                "n"}; // a sentence opening with a word of both kinds is most often an instruction
    }
    const Token &previous = tokens[i - 1];
    if (previous.kind == Token::Kind::Number) {
        return {"n"};
    }
    if (!previous.isWord()) {
        return {};
    }
    // Looks one word ahead, since a determiner alone does not tell an adjective from a noun. In
    // "the second traffic light", "second" has the noun "traffic" after it, so its adjective entry
    // is tried before its noun entry.
    const bool nounFollows =
        i + 1 < tokens.size() && tokens[i + 1].isWord() && m_glossary.has(tokens[i + 1].lower, "n");
    if (determiners.count(previous.lower) > 0 && nounFollows) {
        return {"adj", "n"}; // "the second traffic light"
    }
    if (determiners.count(previous.lower) > 0 || posOf(previous) == "adj" ||
        (previous.lower.size() > 2 &&
         previous.lower.compare(previous.lower.size() - 2, 2, "'s") == 0)) {
        return {"n", "adj"};
    }
    if (verbContext.count(previous.lower) > 0) {
        return {"v", "adv"};
    }
    if (beForms().count(previous.lower) > 0) {
        return {"adj", "n", "prep"};
    }
    const std::string previousPos = posOf(previous);
    if (previousPos == "v" || previousPos == "prep") {
        return {"n", "pron", "adj"};
    }
    const bool sForm = tokens[i].lower.size() > 2 && tokens[i].lower.back() == 's';
    // After an -ing word an s-form is more likely its object: in "reading books", "books" must not
    // be taken for a verb even if the glossary lists "reading" as a noun. The length test keeps
    // short words such as "king" out.
    const bool previousIng = previous.lower.size() > 4 &&
                             previous.lower.compare(previous.lower.size() - 3, 3, "ing") == 0;
    if ((previousPos == "n" || previousPos == "pron") && sForm && !previousIng) {
        return {"v"}; // "my mother cooks"
    }
    return {};
}

// Fills the piece for one word: first as listed, then by its lemma, last as a hyphenated compound.
// It returns false with the piece untouched when all of them fail, so the caller can keep the
// English. The preferred tags are tried in order, and the first one the glossary has for this word
// wins.
bool WordByWordTranslator::lookupWord(const Token &token, Piece &piece,
                                      const std::vector<std::string> &preferred) const
{
    if (const auto *entries = m_glossary.find(token.lower)) {
        const Glossary::Entry *chosen = &(*entries)[0];
        for (const std::string &pos : preferred) {
            if (const Glossary::Entry *fitting = m_glossary.find(token.lower, pos)) {
                chosen = fitting;
                break;
            }
        }
        piece.text = chosen->cn;
        piece.pos = chosen->pos;
        piece.source = token.lower;
        return true;
    }
    const auto form = m_lemmatizer.analyse(token.lower);
    if (!form) {
        return lookupCompound(token, piece);
    }
    std::string pos = form->pos;
    if ((form->inflection == Inflection::Plural || form->inflection == Inflection::ThirdPerson) &&
        !preferred.empty() && (preferred[0] == "v" || preferred[0] == "n") &&
        m_glossary.find(form->lemma, preferred[0]) != nullptr) {
        pos = preferred[0]; // "she watches" is a verb, "two watches" a noun
    }
    const Glossary::Entry *entry = m_glossary.find(form->lemma, pos);
    // The lemma may be listed, but not under the tag the form shows. Its first entry is then
    // better than leaving the word in English.
    if (entry == nullptr) {
        const auto *entries = m_glossary.find(form->lemma);
        if (entries == nullptr) {
            return false;
        }
        entry = &entries->front();
    }
    piece.pos = entry->pos;
    piece.text = entry->cn;
    // The source is the lemma, not the written form, because polish looks sources up in its
    // tables: "cats" must arrive there as "cat" to get 只.
    piece.source = form->lemma;
    // Chinese does not inflect, so the form becomes a particle or a prefix on the text: 了 for the
    // past, 更 and 最 for comparison, 地 for adverbs. The tag is replaced as well, so polish can tell
    // "taller" from a plain adjective. Plurals and third persons leave both as they are.
    switch (form->inflection) {
    case Inflection::Past:
    case Inflection::Participle:
        piece.pos = "ved";
        if (!isStative(form->lemma)) {
            piece.text += "了";
        }
        break;
    case Inflection::Progressive:
        piece.pos = "ving";
        break;
    case Inflection::Comparative:
        piece.pos = "comp";
        piece.text = "更" + piece.text;
        break;
    case Inflection::Superlative:
        piece.pos = "comp";
        piece.text = "最" + piece.text;
        break;
    case Inflection::Adverb:
        piece.pos = "adv";
        piece.text += "地";
        break;
    default:
        break;
    }
    return true;
}

// Translates each part between hyphens through lookupWord and joins the results; one unknown or
// empty part fails the whole word. The two methods call each other, but a part holds no hyphen any
// more, so the recursion ends after one step.
bool WordByWordTranslator::lookupCompound(const Token &token, Piece &piece) const
{
    // "twenty-five" -> 二十五, "five-minute" -> 五分钟
    if (token.lower.find('-') == std::string::npos) {
        return false;
    }
    std::string text;
    std::string pos;
    std::size_t start = 0;
    // The bound is <= so that a hyphen at the end yields an empty last part and is refused. For
    // "twenty-five", 11 bytes long, the parts start at 0 and 7; then start becomes 12 and the loop
    // ends.
    while (start <= token.lower.size()) {
        std::size_t dash = token.lower.find('-', start);
        if (dash == std::string::npos) {
            dash = token.lower.size();
        }
        Token part = token;
        part.lower = token.lower.substr(start, dash - start);
        part.text = part.lower;
        Piece partPiece;
        if (part.lower.empty() || !lookupWord(part, partPiece)) {
            return false;
        }
        // A part's closing 的 goes, as it would otherwise stand in the middle of the joined word.
        text += endsWithDe(partPiece.text) ? partPiece.text.substr(0, partPiece.text.size() - 3)
                                           : partPiece.text;
        pos = partPiece.pos;
        start = dash + 1;
    }
    piece.text = text;
    // The last part decides: "twenty-five" ends in a number and stays one, so polish can put a
    // measure word after it, while "five-minute" ends in a noun but describes the next word, so it
    // counts as an adjective.
    piece.pos = pos == "num" ? "num" : "adj";
    piece.source = token.lower;
    return true;
}

// Goes through the tokens once from left to right, trying rules from the most special to the most
// general: marks, glossary phrases, grammar words, then the plain lookup. A word nothing matches
// stays in English. A second pass settles each "of", which needs the pieces on both sides. With
// questionDropsDo set, a "do" without "not" after it is left out.
std::vector<WordByWordTranslator::Piece>
WordByWordTranslator::translateTokens(const std::vector<Token> &tokens, bool questionDropsDo) const
{
    std::vector<Piece> pieces;
    // Marks tokens a rule has used up ahead of the loop, such as the "not" after "is", so they are
    // not translated a second time.
    std::vector<bool> skip(tokens.size(), false);
    bool quoteOpen = false;
    auto keep = [&](const Token &token) {
        pieces.push_back(Piece{token.text, false, token.spaceBefore, posOf(token), token.lower});
    };
    // An empty text makes no piece. The rules below rely on this and pass "" where Chinese says
    // nothing.
    auto emit = [&](std::string text, std::string pos, std::string source = {}) {
        if (!text.empty()) {
            pieces.push_back(
                Piece{std::move(text), true, false, std::move(pos), std::move(source)});
        }
    };
    const std::size_t n = tokens.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (skip[i]) {
            continue;
        }
        const Token &t = tokens[i];
        if (t.kind == Token::Kind::Punctuation) {
            if (t.text == "." && !pieces.empty() && i > 0 && isTitle(tokens[i - 1].lower)) {
                continue; // "Mr." keeps no full stop
            }
            emit(fullWidth(t.text[0], quoteOpen), "punct");
            continue;
        }
        if (!t.isWord()) {
            keep(t);
            continue;
        }

        // The longest glossary phrase starting here: "good morning", "a lot of",
        // "picked up" (as "pick up").
        std::size_t words = 0;
        // Counts the unbroken run of words from here; a phrase may not reach across punctuation, a
        // number or a token already used.
        while (i + words < n && tokens[i + words].isWord() && !skip[i + words]) {
            ++words;
        }
        bool matched = false;
        // Longer phrases go first, so a short one cannot cut a longer one apart. This also comes
        // before the articles are dropped, since a phrase such as "a lot of" needs its "a".
        for (std::size_t length =
                 std::min<std::size_t>(words, std::size_t(m_glossary.longestPhrase()));
             length >= 2 && !matched; --length) {
            std::string rest;
            for (std::size_t k = 1; k < length; ++k) {
                rest += " " + tokens[i + k].lower;
            }
            const auto *entries = m_glossary.find(t.lower + rest);
            std::string suffix;
            if (entries == nullptr) {
                const auto form = m_lemmatizer.analyse(t.lower);
                if (form && (form->inflection == Inflection::Past ||
                             form->inflection == Inflection::Participle ||
                             form->inflection == Inflection::ThirdPerson ||
                             form->inflection == Inflection::Progressive)) {
                    // Only the first word is reduced to its lemma; the rest must match as written.
                    // "picked up" is not listed, so "pick up" is tried and its Chinese gets 了.
                    // "picks up" and "picking up" find the same entry without it.
                    entries = m_glossary.find(form->lemma + rest);
                    if (entries != nullptr && (form->inflection == Inflection::Past ||
                                               form->inflection == Inflection::Participle)) {
                        suffix = "了";
                    }
                }
            }
            if (entries != nullptr) {
                emit((*entries)[0].cn + suffix, (*entries)[0].pos, t.lower + rest);
                // The loop's own ++i adds the last step: after a phrase of three words, i moves on
                // by two here and by one there.
                i += length - 1;
                matched = true;
            }
        }
        if (matched) {
            continue;
        }

        const std::string &w = t.lower;
        const bool nextIsNot = i + 1 < n && tokens[i + 1].is("not");
        if (w == "a" || w == "an" || w == "the") {
            continue;
        }
        // Chinese has no single word for "be", so what follows decides. The scan passes over "not"
        // and adverbs to the word that counts. A "not" is used up and goes into the emitted text,
        // while adverbs are only noted and get translated in their own turn. "here", "there" and
        // "home" stop the scan even when tagged as adverbs, because they say where something is.
        if (beForms().count(w) > 0) {
            std::size_t k = i + 1;
            bool negative = false;
            bool adverb = false;
            while (k < n && tokens[k].isWord() &&
                   (tokens[k].is("not") || posOf(tokens[k]) == "adv") && !tokens[k].is("here") &&
                   !tokens[k].is("there") && !tokens[k].is("home")) {
                if (tokens[k].is("not")) {
                    negative = true;
                    skip[k] = true;
                } else {
                    adverb = true;
                }
                ++k;
            }
            std::string next = k < n ? posOf(tokens[k]) : "";
            if (k < n && tokens[k].lower.size() > 4 &&
                tokens[k].lower.compare(tokens[k].lower.size() - 3, 3, "ing") == 0) {
                const auto form = m_lemmatizer.analyse(tokens[k].lower);
                if (form && form->inflection == Inflection::Progressive) {
                    // This test must come after posOf, which would answer "n" for a word the
                    // glossary lists as a noun.
                    next = "ving"; // "are reading", though "reading" is also a noun
                }
            }
            const bool place =
                k < n && (tokens[k].is("here") || tokens[k].is("there") || tokens[k].is("home"));
            Piece following;
            // True when the word is known and its Chinese does not already open with 更, 最 or 太.
            // Only then may 很 go before it, so "too" or "more" is not doubled. Past the end the
            // lookup uses token i just to keep the index valid; next is empty then and the result
            // has no effect.
            const bool graded = next == "comp" || (lookupWord(tokens[k < n ? k : i], following) &&
                                                   following.text.rfind("更", 0) != 0 &&
                                                   following.text.rfind("最", 0) != 0 &&
                                                   following.text.rfind("太", 0) != 0);
            if (next == "adj" || next == "comp") {
                // A bare adjective needs 很 in a plain statement: "is tired" gives 很 before it.
                // With an adverb, as in "is very tired", that word fills the place, and "is not
                // tired" takes 不 instead.
                emit(negative ? "不" : adverb || !graded || next == "comp" ? "" : "很", "v");
            } else if (next == "ving") {
                emit(negative ? "没在" : "正在", "v");
            } else if (next == "ved") {
                emit(negative ? "没有" : "", "v");
            } else if (place) {
                emit(negative ? "不在" : "在", "v");
            } else if (next == "prep") {
                emit(negative ? "不" : "", "v"); // "is at home": the preposition says 在
            } else if (k < n && !(tokens[k].kind == Token::Kind::Punctuation)) {
                // 是 joins a subject to a noun, so it comes last, for what none of the cases above
                // took. Before a mark or at the end of the tokens nothing is said.
                emit(negative ? "不是" : "是", "v");
            }
            continue;
        }
        if ((w == "do" || w == "does" || w == "did") && nextIsNot) {
            // "did not go" is 没 with the plain verb, "does not go" is 不. The "not" is used up
            // here, and "do" itself leaves no other trace.
            emit(w == "did" ? "没" : "不", "adv");
            skip[i + 1] = true;
            continue;
        }
        if ((w == "do" || w == "does" || w == "did") && questionDropsDo) {
            continue;
        }
        if ((w == "have" || w == "has" || w == "had") && i + 1 < n && tokens[i + 1].is("been")) {
            continue; // "have been learning": been says it
        }
        if (w == "for" && i + 1 < n &&
            (tokens[i + 1].kind == Token::Kind::Number || posOf(tokens[i + 1]) == "num")) {
            continue; // "for three years" -> 三年
        }
        // "have" as a helper says nothing itself. The scan passes "not", "never", "already" and
        // "just"; if a past form follows, "have" is dropped, each "not" becomes one 没, and the
        // other words wait for their turn. If none follows, as in "have a car", control falls
        // through to the plain lookup below.
        if ((w == "have" || w == "has" || w == "had") && i + 1 < n) {
            std::size_t k = i + 1;
            bool negative = false;
            while (k < n && tokens[k].isWord() &&
                   (tokens[k].is("not") || tokens[k].is("never") || tokens[k].is("already") ||
                    tokens[k].is("just"))) {
                negative = negative || tokens[k].is("not");
                ++k;
            }
            if (k < n && posOf(tokens[k]) == "ved") {
                if (negative) {
                    emit("没", "adv");
                    for (std::size_t s = i + 1; s < k; ++s) {
                        skip[s] = skip[s] || tokens[s].is("not");
                    }
                }
                continue; // the participle carries 了
            }
        }
        if (modals().count(w) > 0 && nextIsNot) {
            const Glossary::Entry *modal = m_glossary.find(w, "aux");
            emit(negated(w, modal != nullptr ? modal->cn : ""), "aux");
            skip[i + 1] = true;
            continue;
        }
        if (w == "to" && !(i > 0 && pieces.size() > 0 && tokens[i - 1].is("from"))) {
            continue; // "to go", "go to school": Chinese needs no word for it
        }
        if (w == "of") {
            // The tag "of" marks this 的 for the second pass below, which either places it or
            // throws it away.
            pieces.push_back(Piece{"的", true, false, "of", {}});
            continue;
        }
        if (isTitle(w) && i + 2 < n && tokens[i + 1].text == "." && isCapitalised(tokens[i + 2])) {
            // "Mr. Smith" -> "Smith先生"
            Piece title;
            // The result needs no test: for a title the glossary lacks, the text stays empty, emit
            // adds nothing, and only the name is left.
            lookupWord(t, title);
            keep(tokens[i + 2]);
            emit(title.text, "n");
            skip[i + 1] = true;
            skip[i + 2] = true;
            continue;
        }
        // An owner is looked up without its 's and gets 的. Text and lower are cut by the same two
        // bytes, so an unknown "Mary's" keeps its capital and becomes "Mary的". The tag "det" lets
        // polish count it as the start of a subject.
        if (w.size() > 2 && w.compare(w.size() - 2, 2, "'s") == 0) {
            Token owner = t;
            owner.text = t.text.substr(0, t.text.size() - 2);
            owner.lower = w.substr(0, w.size() - 2);
            Piece piece;
            if (lookupWord(owner, piece)) {
                emit(piece.text + "的", "det");
            } else {
                keep(owner);
                emit("的", "det");
            }
            continue;
        }
        Piece piece;
        if (lookupWord(t, piece, preferredPos(tokens, i))) {
            pieces.push_back(std::move(piece));
        } else {
            keep(t);
        }
    }

    // "the name of the book" -> "书的名字"; any other "of" says nothing.
    std::vector<Piece> ordered;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].pos != "of") {
            ordered.push_back(pieces[k]);
            continue;
        }
        const bool nounBefore = !ordered.empty() && ordered.back().pos == "n";
        const bool nounAfter = k + 1 < pieces.size() && pieces[k + 1].pos == "n";
        if (nounBefore && nounAfter) {
            // Swaps the nouns around 的: with "name" last in ordered and "book" next, the list ends
            // in book, 的, name. The extra ++k steps over "book", which would otherwise appear
            // twice.
            Piece owned = ordered.back();
            ordered.back() = pieces[k + 1];
            ordered.push_back(pieces[k]);
            ordered.push_back(owned);
            ++k;
        }
    }
    return ordered;
}

namespace {

// The measure word Chinese puts between a number and a noun.
std::string classifierOf(const std::string &noun)
{
    // The keys are singular, because callers pass a piece's source, which lookupWord sets to the
    // lemma. An empty result means no measure word at all, as for units; a noun in neither table
    // gets the general 个.
    static const std::array<std::pair<std::string_view, std::string_view>, 26> classifiers{{
        {"cat", "只"},        {"dog", "只"},      {"bird", "只"},    {"rabbit", "只"},
        {"duck", "只"},       {"chicken", "只"},  {"book", "本"},    {"magazine", "本"},
        {"dictionary", "本"}, {"notebook", "本"}, {"ticket", "张"},  {"table", "张"},
        {"bed", "张"},        {"photo", "张"},    {"picture", "张"}, {"map", "张"},
        {"card", "张"},       {"paper", "张"},    {"car", "辆"},     {"bike", "辆"},
        {"bus", "辆"},        {"pen", "支"},      {"pencil", "支"},  {"fish", "条"},
        {"river", "条"},      {"room", "间"},
    }};
    // Units measure by themselves: "3 days", "5 yuan".
    static const Set units{"yuan",   "dollar",    "pound",     "euro",  "cent",  "minute",
                           "hour",   "day",       "week",      "month", "year",  "second",
                           "time",   "kilometer", "kilometre", "meter", "metre", "mile",
                           "degree", "night",     "o'clock",   "floor", "kilo",  "percent",
                           "page",   "point",     "grade"};
    if (units.count(noun) > 0) {
        return {};
    }
    for (const auto &[word, classifier] : classifiers) {
        if (word == noun) {
            return std::string(classifier);
        }
    }
    return "个";
}

bool isTimeExpression(const std::string &source)
{
    // Compared with a whole piece's source, so an entry of several words matches only when the
    // glossary turned that phrase into one piece.
    static const Set times{"yesterday",
                           "today",
                           "tomorrow",
                           "tonight",
                           "now",
                           "last night",
                           "this morning",
                           "this afternoon",
                           "this evening",
                           "last week",
                           "next week",
                           "last year",
                           "next year",
                           "every day",
                           "every week",
                           "right now",
                           "at the moment",
                           "soon",
                           "later",
                           "the day after tomorrow",
                           "the day before yesterday",
                           "recently",
                           "nowadays"};
    return times.count(source) > 0;
}

} // namespace

// Puts the pieces into Chinese order in place: first a comparison with "than", then times and
// places from the end of the sentence, last the endings and measure words. Those come last because
// they depend on which piece finally stands next to which.
void WordByWordTranslator::polish(std::vector<Piece> &pieces)
{
    // "taller than his brother" -> 比他的兄弟高
    for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
        if (pieces[k].source != "than" || pieces[k - 1].pos != "comp") {
            continue;
        }
        // What is compared reaches to the next mark or conjunction. For "he taller than his
        // brother" the pieces from "taller" to "brother" are replaced by 比, his, brother, tall. 更
        // is cut from the quality, as 比 already says "more". Only the first comparison is turned.
        std::size_t stop = k + 1;
        while (stop < pieces.size() && pieces[stop].pos != "punct" && pieces[stop].pos != "conj") {
            ++stop;
        }
        Piece quality = pieces[k - 1];
        if (quality.text.rfind("更", 0) == 0) {
            quality.text.erase(0, std::string("更").size());
        }
        std::vector<Piece> turned{Piece{"比", true, false, "prep", "than"}};
        turned.insert(turned.end(), pieces.begin() + long(k) + 1, pieces.begin() + long(stop));
        turned.push_back(quality);
        pieces.erase(pieces.begin() + long(k) - 1, pieces.begin() + long(stop));
        pieces.insert(pieces.begin() + long(k) - 1, turned.begin(), turned.end());
        break;
    }

    // Time and place come before the verb in Chinese: "I got up at seven
    // yesterday" -> 我昨天在七点起床了.
    std::size_t end = pieces.size();
    // Closing marks and the 吗 of a question must stay at the end, so the search for times and
    // places starts before them.
    while (end > 0 && (pieces[end - 1].pos == "punct" || pieces[end - 1].pos == "part")) {
        --end;
    }
    // Finds the place just behind the subject: leading determiners and adjectives, then one noun
    // or pronoun, so "my old friend" gives 3. Without such a start it is the front of the
    // sentence, or just behind "please".
    std::size_t subject = 0;
    while (subject < end && (pieces[subject].pos == "det" || pieces[subject].pos == "adj")) {
        ++subject;
    }
    if (subject < end && (pieces[subject].pos == "n" || pieces[subject].pos == "pron")) {
        ++subject;
    } else {
        subject = !pieces.empty() && pieces[0].source == "please" ? 1 : 0;
    }
    static const Set placePrepositions{"at",     "in",      "on",      "with",
                                       "near",   "under",   "behind",  "beside",
                                       "inside", "outside", "next to", "in front of"};
    static const Set phraseParts{"n", "det", "adj", "num", "cl", "pron"};
    std::vector<Piece> times;
    std::vector<Piece> places;
    for (int round = 0; round < 4 && end > subject + 1; ++round) {
        if (isTimeExpression(pieces[end - 1].source)) {
            times.insert(times.begin(), pieces[end - 1]);
            pieces.erase(pieces.begin() + long(end) - 1);
            --end;
            continue;
        }
        std::size_t p = end;
        while (p > subject && phraseParts.count(pieces[p - 1].pos) > 0) {
            --p;
        }
        // At least one piece must stand between the subject and the preposition. In "the book is
        // on the table", "is" left no piece, so "on" follows the subject directly; the place is
        // itself what is said and stays where it is.
        if (p > subject + 1 && p < end && placePrepositions.count(pieces[p - 1].source) > 0) {
            // Found from the back but inserted at the front, so several places keep the order they
            // had in the sentence; times are gathered the same way.
            places.insert(places.begin(), pieces.begin() + long(p) - 1, pieces.begin() + long(end));
            pieces.erase(pieces.begin() + long(p) - 1, pieces.begin() + long(end));
            end = p - 1;
            continue;
        }
        break;
    }
    std::size_t at = std::min(subject, pieces.size());
    // Times go directly behind the subject, then come the adverbs already there, then the places.
    // at moves past the inserted times first, or the places would land before them.
    pieces.insert(pieces.begin() + long(at), times.begin(), times.end());
    at += times.size();
    while (at < pieces.size() && pieces[at].pos == "adv") {
        ++at; // "usually", "often" stay before the place
    }
    pieces.insert(pieces.begin() + long(at), places.begin(), places.end());

    std::vector<Piece> out;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        Piece piece = pieces[k];
        // Points into pieces, which must stay unchanged until the loop is done; that is why the
        // result grows in a separate list.
        const Piece *next = k + 1 < pieces.size() ? &pieces[k + 1] : nullptr;
        // An adjective keeps 的 only before its noun: 美丽的花, 汤很热。
        if ((piece.pos == "adj" || piece.pos == "comp") && endsWithDe(piece.text) &&
            (next == nullptr || next->pos != "n")) {
            piece.text.resize(piece.text.size() - 3);
        }
        const bool number = piece.pos == "num";
        if (number && piece.source == "two") {
            // Only the word "two" alone becomes 两. The source of "twenty-two" is the whole
            // compound, so its text stays as it was, and so does the digit 2.
            piece.text = "两";
        }
        out.push_back(std::move(piece));
        // The noun must follow the number directly and be in Chinese. "three cats" gets 只 by the
        // source "cat", "3 days" gets none, and a noun left in English gets none either.
        if (number && next != nullptr && next->pos == "n" && next->chinese) {
            const std::string classifier = classifierOf(next->source);
            if (!classifier.empty()) {
                out.push_back(Piece{classifier, true, false, "cl", {}});
            }
        }
    }
    pieces = std::move(out);
}

// Statements go through translateTokens in one piece. A question is cut into opening marks, body
// and closing marks, so the body can be reordered alone: a question with "be" or a helper verb is
// built from its parts, and what does not fit is turned into a statement, with 吗 for yes or no.
// Both ways end in polish and the joining loop.
std::string WordByWordTranslator::translate(const std::string &sentence) const
{
    std::vector<Token> tokens =
        EnglishTokens::expandContractions(EnglishTokens::split(TextNormaliser::plain(sentence)));
    std::size_t first = 0;
    while (first < tokens.size() && !tokens[first].isWord()) {
        ++first;
    }
    // With quotes around "Where is the station?" first is 1 and last is 5: the opening quote lies
    // before the body, the question mark and closing quote behind it. The mark is therefore
    // searched in the whole tail, not just in the last token.
    std::size_t last = tokens.size();
    while (last > first && tokens[last - 1].kind == Token::Kind::Punctuation) {
        --last;
    }
    bool question = false;
    for (std::size_t k = last; k < tokens.size(); ++k) {
        question = question || tokens[k].text == "?";
    }

    std::vector<Piece> pieces;
    bool yesNo = false;
    if (question && first < last) {
        const std::string &opener = tokens[first].lower;
        // The same question word needs different Chinese by its role: beWh holds the whole ending
        // of a "be" question, objectWh stands behind the verb in the object's place, and adverbWh
        // stands before the verb.
        static const std::array<std::pair<std::string_view, std::string_view>, 4> beWh{
            {{"where", "在哪里"}, {"what", "是什么"}, {"who", "是谁"}, {"when", "是什么时候"}}};
        static const std::array<std::pair<std::string_view, std::string_view>, 3> objectWh{
            {{"where", "哪里"}, {"what", "什么"}, {"who", "谁"}}};
        static const std::array<std::pair<std::string_view, std::string_view>, 4> adverbWh{
            {{"when", "什么时候"}, {"why", "为什么"}, {"how", "怎么"}, {"where", "在哪里"}}};
        auto lookup = [&](const auto &table, std::string_view key) -> std::string {
            for (const auto &[wh, cn] : table) {
                if (wh == key) {
                    return std::string(cn);
                }
            }
            return {};
        };
        const bool secondIsBe = first + 1 < last && beForms().count(tokens[first + 1].lower) > 0;
        const bool secondIsAux =
            first + 1 < last &&
            (modals().count(tokens[first + 1].lower) > 0 || tokens[first + 1].is("do") ||
             tokens[first + 1].is("does") || tokens[first + 1].is("did"));
        // Everything after the question word and the verb next to it. The test keeps a one-word
        // question such as "Why?" from starting behind its end.
        const std::vector<Token> rest =
            first + 2 <= last
                ? std::vector<Token>(tokens.begin() + long(first) + 2, tokens.begin() + long(last))
                : std::vector<Token>{};
        const std::string beTail = lookup(beWh, opener);
        if (secondIsBe && !beTail.empty() && !rest.empty()) {
            // "Where is the station?" -> "车站在哪里？"
            pieces = translateTokens(rest, false);
            pieces.push_back(Piece{beTail, true, false, "v", {}});
        } else if (secondIsAux && !rest.empty() &&
                   (subjects().count(rest[0].lower) > 0 || isCapitalised(rest[0]))) {
            const bool modal = modals().count(tokens[first + 1].lower) > 0;
            // The subject is taken to be a single token, which is why the condition above asks for
            // a pronoun or a capitalised name; for "your brother" the fallback below takes over.
            std::vector<Token> subject(rest.begin(), rest.begin() + 1);
            std::vector<Token> predicate(rest.begin() + 1, rest.end());
            std::string objectTail = lookup(objectWh, opener);
            std::string adverb = lookup(adverbWh, opener);
            if (modal && opener == "where") {
                objectTail.clear(); // "Where can I buy it?" -> "我能在哪里买它？"
            }
            pieces = translateTokens(subject, false);
            if (modal) {
                std::vector<Token> aux{tokens[first + 1]};
                for (Piece &p : translateTokens(aux, false)) {
                    pieces.push_back(std::move(p));
                }
            }
            // "Why do you like it?" puts 为什么 between the subject and the verb, and behind a modal
            // if there is one. For "Where do you live?" the object word is found first, so 哪里 goes
            // to the end instead.
            if (objectTail.empty() && !adverb.empty()) {
                pieces.push_back(Piece{adverb, true, false, "adv", {}});
            }
            for (Piece &p : translateTokens(predicate, true)) {
                pieces.push_back(std::move(p));
            }
            if (!objectTail.empty()) {
                pieces.push_back(Piece{objectTail, true, false, "pron", {}});
            } else if (adverb.empty()) {
                // A question word in neither table, such as "which", would be lost here. Emptying
                // the list sends the whole question to the fallback below.
                pieces.clear();
            }
        }
        if (pieces.empty()) {
            static const Set yesNoOpeners{
                "do",   "does",  "did",   "is",     "are", "am",    "was",  "were", "can", "could",
                "will", "would", "shall", "should", "may", "might", "have", "has",  "must"};
            yesNo = yesNoOpeners.count(opener) > 0;
            const bool dropsDo =
                tokens[first].is("do") || tokens[first].is("does") || tokens[first].is("did");
            // The body is made into a statement before it is translated: "Do you like tea?" loses
            // its "do" and becomes "you like tea". The size test below keeps a lone "Can?" from
            // being swapped with nothing.
            std::vector<Token> body(tokens.begin() + long(first), tokens.begin() + long(last));
            if (dropsDo) {
                body.erase(body.begin());
            } else if ((beForms().count(opener) > 0 || modals().count(opener) > 0) &&
                       body.size() >= 2) {
                // "Are you ready?" -> "you are ready", "Can you help me?" -> "you can help me".
                std::swap(body[0], body[1]);
            }
            pieces = translateTokens(body, false);
        }
        std::vector<Token> ending(tokens.begin() + long(last), tokens.end());
        if (yesNo) {
            // 吗 must go in before the closing marks, and its tag "part" tells polish to leave it
            // at the end.
            pieces.push_back(Piece{"吗", true, false, "part", {}});
        }
        for (Piece &p : translateTokens(ending, false)) {
            pieces.push_back(std::move(p));
        }
        std::vector<Token> opening(tokens.begin(), tokens.begin() + long(first));
        auto lead = translateTokens(opening, false);
        pieces.insert(pieces.begin(), lead.begin(), lead.end());
    } else {
        pieces = translateTokens(tokens, false);
    }

    polish(pieces);
    std::string out;
    bool previousEnglish = false;
    for (const Piece &piece : pieces) {
        if (piece.chinese) {
            out += piece.text;
            previousEnglish = false;
            continue;
        }
        // Chinese is written without spaces, so one is put only between two English pieces that
        // had it in the source: an unknown name of two words keeps its gap, but a name next to
        // Chinese gets none.
        if (previousEnglish && piece.spaceBefore) {
            out += ' ';
        }
        out += piece.text;
        previousEnglish = true;
    }
    return out;
}

// Lists the words lookupWord cannot translate, spelled as in the sentence, in order and with
// repeats. Words are tested one by one and without a preferred part of speech, since here it only
// matters whether there is an entry at all.
std::vector<std::string> WordByWordTranslator::unknownWords(const std::string &sentence) const
{
    std::vector<std::string> unknown;
    for (const Token &token :
         EnglishTokens::expandContractions(EnglishTokens::split(TextNormaliser::plain(sentence)))) {
        if (!token.isWord()) {
            continue;
        }
        std::string word = token.lower;
        // The 's comes off before the lookup, as in translateTokens, so "mother's" counts as known
        // when "mother" is.
        if (word.size() > 2 && word.compare(word.size() - 2, 2, "'s") == 0) {
            word.resize(word.size() - 2);
        }
        Token bare = token;
        bare.lower = word;
        Piece piece;
        if (!lookupWord(bare, piece)) {
            unknown.push_back(token.text);
        }
    }
    return unknown;
}

} // namespace koutou
