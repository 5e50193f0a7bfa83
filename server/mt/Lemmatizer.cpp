/*
 * Traces an inflected English word back to a base form that the glossary holds. analyse asks the
 * glossary for an irregular form first, then goes through a table of suffix rules. Each matching
 * rule builds a candidate, and tryLemma accepts or rejects it by the glossary's entries. The first
 * accepted candidate is the answer, so the order of the rules decides between several possible
 * bases.
 */
#include "Lemmatizer.h"

#include <array>
#include <string_view>

namespace koutou {

namespace {

bool endsWith(const std::string &word, std::string_view suffix)
{
    // A word that is nothing but the suffix does not match, so stem always leaves at least one
    // letter.
    return word.size() > suffix.size() &&
           word.compare(word.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string stem(const std::string &word, std::size_t suffix)
{
    return word.substr(0, word.size() - suffix);
}

bool isVowel(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// "stopp" -> "stop": a doubled final consonant before -ed, -ing, -er, -est.
std::string undoubled(const std::string &base)
{
    const std::size_t n = base.size();
    // With at least three letters required, the result keeps two or more. An empty result tells
    // analyse that the rule does not apply.
    if (n >= 3 && base[n - 1] == base[n - 2] && !isVowel(base[n - 1])) {
        return base.substr(0, n - 1);
    }
    return {};
}

// An unlisted kind gives None. posOf turns that into an empty part of speech, and analyse still
// returns the irregular word's lemma.
Inflection fromKind(const std::string &kind)
{
    if (kind == "past" || kind == "pastpp") {
        return Inflection::Past;
    }
    if (kind == "pp") {
        return Inflection::Participle;
    }
    if (kind == "plural") {
        return Inflection::Plural;
    }
    if (kind == "comp") {
        return Inflection::Comparative;
    }
    if (kind == "sup") {
        return Inflection::Superlative;
    }
    return Inflection::None;
}

const char *posOf(Inflection inflection)
{
    switch (inflection) {
    case Inflection::Plural:
        return "n";
    case Inflection::Comparative:
    case Inflection::Superlative:
        return "adj";
    // The part of speech is that of the base, not of the inflected word: an adverb in "-ly" is
    // traced to an adjective.
    case Inflection::Adverb:
        return "adj";
    case Inflection::None:
        return "";
    default:
        return "v";
    }
}

} // namespace

std::optional<WordForm> Lemmatizer::tryLemma(const std::string &lemma, Inflection inflection,
                                             const char *pos) const
{
    // Rejects one-letter candidates, such as the "i" left when "s" is taken off "is".
    if (lemma.size() < 2) {
        return std::nullopt;
    }
    const auto *entries = m_glossary.find(lemma);
    if (entries == nullptr) {
        return std::nullopt;
    }
    // Plural is settled here without looking at pos, because the same ending may turn out to be a
    // verb's; the result then says ThirdPerson instead.
    if (inflection == Inflection::Plural) {
        // "-s" ends plural nouns and verbs after he, she and it; the noun wins
        // here, the translator picks the verb where the words around ask for one.
        if (m_glossary.find(lemma, "n") != nullptr) {
            return WordForm{lemma, Inflection::Plural, "n"};
        }
        if (m_glossary.find(lemma, "v") != nullptr) {
            return WordForm{lemma, Inflection::ThirdPerson, "v"};
        }
        // Neither noun nor verb: the part of speech of the first entry is reported.
        return WordForm{lemma, Inflection::Plural, (*entries)[0].pos};
    }
    // The base must exist as the part of speech the ending implies, so "-ed" never leads to a word
    // listed only as a noun. An empty pos skips the check.
    if (*pos != '\0' && m_glossary.find(lemma, pos) == nullptr) {
        return std::nullopt;
    }
    return WordForm{lemma, inflection, pos};
}

std::optional<WordForm> Lemmatizer::analyse(const std::string &word) const
{
    // An irregular form counts only if its lemma is in the glossary too; otherwise the suffix
    // rules get their turn.
    if (const Glossary::Irregular *irregular = m_glossary.irregular(word);
        irregular != nullptr && m_glossary.has(irregular->lemma)) {
        const Inflection inflection = fromKind(irregular->kind);
        return WordForm{irregular->lemma, inflection, posOf(inflection)};
    }
    struct Rule
    {
        std::string_view suffix;
        std::string_view replacement;
        Inflection inflection;
        // When set, the doubled consonant is removed and replacement is not used.
        bool undouble = false;
    };
    // Rules sharing a suffix are tried in turn until the glossary knows the base. For "knives",
    // "knif" fails and "knife" is found; for "stopped", "stopp" and "stoppe" fail before
    // undoubling gives "stop". Suffixes are lower case, so the word must be as well.
    static constexpr std::array<Rule, 24> rules{{
        {"ies", "y", Inflection::Plural},
        {"ves", "f", Inflection::Plural},
        {"ves", "fe", Inflection::Plural},
        {"es", "", Inflection::Plural},
        {"s", "", Inflection::Plural},
        {"ied", "y", Inflection::Past},
        {"ed", "", Inflection::Past},
        {"ed", "e", Inflection::Past},
        {"ed", "", Inflection::Past, true},
        {"ying", "ie", Inflection::Progressive},
        {"ing", "", Inflection::Progressive},
        {"ing", "e", Inflection::Progressive},
        {"ing", "", Inflection::Progressive, true},
        {"iest", "y", Inflection::Superlative},
        {"est", "", Inflection::Superlative},
        {"est", "e", Inflection::Superlative},
        {"est", "", Inflection::Superlative, true},
        {"ier", "y", Inflection::Comparative},
        {"er", "", Inflection::Comparative},
        {"er", "e", Inflection::Comparative},
        {"er", "", Inflection::Comparative, true},
        {"ily", "y", Inflection::Adverb},
        {"ly", "", Inflection::Adverb},
        {"ly", "le", Inflection::Adverb},
    }};
    for (const Rule &rule : rules) {
        if (!endsWith(word, rule.suffix)) {
            continue;
        }
        // Keeps the last letter of words such as "glass", where the final "s" is not an ending.
        if (rule.suffix == "s" && endsWith(word, "ss")) {
            continue;
        }
        std::string base = stem(word, rule.suffix.size());
        if (rule.undouble) {
            base = undoubled(base);
            if (base.empty()) {
                continue;
            }
        } else {
            base += rule.replacement;
        }
        if (auto form = tryLemma(base, rule.inflection, posOf(rule.inflection))) {
            return form;
        }
    }
    // Reached when no rule gives a base the glossary accepts. The word itself is not looked up as
    // a base form here.
    return std::nullopt;
}

} // namespace koutou
