/*
 * Checks that the seed content is covered both by the phrase table, which holds whole sentences,
 * and by the glossary, which holds single words. contentTexts() flattens scenes and course units
 * into pairs of English and Chinese, and both tests walk that list. The first expects the paired
 * Chinese back from a translator built on the same seed data; the second collects the words the
 * built-in glossary lacks.
 */
#include "GlossaryTranslator.h"
#include "SeedData.h"
#include "SeedPhrases.h"
#include "SeedText.h"
#include "TextNormaliser.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const koutou::SeedData &seed()
{
    static const koutou::SeedData data = koutou::loadSeedData(KOUTOU_SEED_DATA_DIR);
    return data;
}

// Every English text of the content, course lines without their speaker.
std::vector<std::pair<std::string, std::string>> contentTexts()
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto &entry : seed().scenes) {
        for (const auto &line : entry.scene.lines) {
            texts.emplace_back(line.en, line.cn);
        }
    }
    for (const auto &level : seed().courses) {
        for (const auto &unit : level.units) {
            texts.emplace_back(unit.title, unit.titleTrans);
            for (const auto &entry : unit.words) {
                texts.emplace_back(entry.text, entry.trans);
            }
            for (const auto &entry : unit.sentences) {
                texts.emplace_back(entry.text, entry.trans);
            }
            for (const auto *dialog : {&unit.dialogA, &unit.dialogB}) {
                // Entry 0 of a dialog is not taken as a spoken line. Counting up from 1 also makes
                // an empty dialog add nothing.
                for (std::size_t i = 1; i < dialog->size(); ++i) {
                    texts.emplace_back(koutou::seedtext::splitRole((*dialog)[i].text).content,
                                       koutou::seedtext::splitRole((*dialog)[i].trans).content);
                }
            }
        }
    }
    return texts;
}

TEST(SeedTranslation, EveryContentSentenceTranslatesExactly)
{
    koutou::GlossaryTranslator translator(koutou::phraseTableOf(seed()));
    std::set<std::string> english;
    int checked = 0;
    for (const auto &[en, cn] : contentTexts()) {
        // Repeats are found by normalised key, so sentences with equal keys count as one. Where a
        // repeat has a different Chinese, the order of contentTexts() decides which one is
        // expected.
        if (!english.insert(koutou::TextNormaliser::key(en)).second) {
            continue; // the first translation of a repeated sentence is the one kept
        }
        const auto result = translator.translate(en);
        ASSERT_TRUE(result.ok) << en;
        EXPECT_EQ(result.value, cn) << en << " gave " << result.value;
        ++checked;
    }
    // Guards against a pass in which hardly any content was loaded and the loop had nothing to
    // compare.
    EXPECT_GT(checked, 300);
}

TEST(SeedTranslation, GlossaryKnowsEveryWordOfTheContent)
{
    const koutou::WordGlosses words(koutou::Glossary::builtIn());
    std::set<std::string> unknown;
    for (const auto &[en, cn] : contentTexts()) {
        for (const std::string &word : words.unknownWords(en)) {
            // A word that starts with a capital A to Z is taken as a name and needs no gloss.
            const bool name = word[0] >= 'A' && word[0] <= 'Z';
            if (!name) {
                unknown.insert(word);
            }
        }
    }
    std::string list;
    for (const std::string &word : unknown) {
        list += word + " ";
    }
    EXPECT_TRUE(unknown.empty())
        << unknown.size()
        << " words of the content are missing from server/text/data/glossary.tsv: " << list;
}

} // namespace
