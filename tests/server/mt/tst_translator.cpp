/*
 * Tests the two results a translation can have, the stored Chinese of known sentences or a
 * labelled list of word glosses, and the tracing of an inflected English word to its listed form.
 * Two tables of cases carry most of this, with single tests for blank, very long and irregular
 * input. The translation cases share one translator built on a small phrase table, so their
 * expected texts depend on its rows as well as on the glossary. The last test brings its own
 * glossary and does not depend on the shared one.
 */
#include "GlossaryTranslator.h"
#include "Lemmatizer.h"

#include <gtest/gtest.h>

#include <chrono>

using koutou::Glossary;
using koutou::GlossaryTranslator;
using koutou::Inflection;
using koutou::Lemmatizer;
using koutou::PhraseTable;

namespace {

PhraseTable contentPhrases()
{
    PhraseTable table;
    // Two English sentences stand against a single Chinese one joined by a comma, so this row has
    // no sentence-by-sentence pairs to offer.
    table.add("Good afternoon. Are you ready to order?", "下午好，您准备好点餐了吗？");
    // Both sides have two sentences here, which lets the second be looked up alone, as
    // content_sentence_of_a_line does.
    table.add("Almost. What do you recommend today?", "差不多了。今天有什么推荐的吗？");
    table.add("I am allergic to peanuts.", "我对花生过敏。");
    table.add("There are four people in my family.", "我家有四口人。");
    table.add("Thank you.", "谢谢你。");
    table.add("Thank you.", "多谢。"); // the first translation given stays
    return table;
}

GlossaryTranslator &translator()
{
    static GlossaryTranslator instance(contentPhrases());
    return instance;
}

struct Case
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char *name;
    std::string english;
    std::string chinese;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream &operator<<(std::ostream &os, const Case &c)
{
    return os << c.name;
}

class Translation : public ::testing::TestWithParam<Case>
{
};

TEST_P(Translation, ChineseOf)
{
    const auto result = translator().translate(GetParam().english);
    // An empty translation can still be a success: "Xyzzy plugh." is expected to pass here with an
    // empty value, unlike the blank texts further down, which must fail.
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.value, GetParam().chinese) << "got " << result.value;
}

// A single unknown sentence turns the whole text into glosses, known sentences included. In "She
// watched TV. She watches TV." the second She and TV are dropped as repeats, while watched and
// watches are different forms and are both listed. From "Tom has 3 xylophones." the name, the
// number and the unknown word fall away, which leaves has.
INSTANTIATE_TEST_SUITE_P(
    Table, Translation,
    ::testing::Values(
        // sentences of our content come back exactly, whatever the case, spacing and end marks
        Case{"content_line", "Good afternoon. Are you ready to order?",
             "下午好，您准备好点餐了吗？"},
        Case{"content_line_loosely_typed", "  good afternoon.   ARE you ready to order ",
             "下午好，您准备好点餐了吗？"},
        Case{"content_sentence_of_a_line", "What do you recommend today?", "今天有什么推荐的吗？"},
        Case{"content_sentence_in_a_text",
             "I am allergic to peanuts. There are four people in my family.",
             "我对花生过敏。我家有四口人。"},
        Case{"first_translation_stays", "thank you", "谢谢你。"},
        Case{"curly_apostrophes", "Thank you’", "谢谢你。"},
        Case{"speaker_kept", "B: Thank you.", "B：谢谢你。"},
        Case{"no_doubled_marks", "Thank you. Thank you!", "谢谢你。谢谢你。"},
        // no sentence is made up for text the content does not hold: the
        // glosses of its words, labelled as such
        Case{"glosses", "I like apples.", "逐词释义：I 我；like 像/喜欢；apples 苹果"},
        Case{"glosses_of_forms_once", "She watched TV. She watches TV.",
             "逐词释义：She 她；watched 看/手表；TV 电视；watches 看/手表"},
        Case{"names_numbers_and_unknown_words_left_out", "Tom has 3 xylophones.",
             "逐词释义：has 有"},
        Case{"one_unknown_sentence_glosses_the_text",
             "I am allergic to peanuts. Tom likes peanuts.",
             "逐词释义：I 我；am 是；allergic 过敏的；to 到；peanuts 花生；likes 像/喜欢"},
        Case{"unknown_clause_after_known_sentence", "Yes, I am allergic to peanuts.",
             "逐词释义：Yes 是的；I 我；am 是；allergic 过敏的；to 到；peanuts 花生"},
        Case{"speaker_dropped_from_glosses", "Tom: Good morning, Amy.",
             "逐词释义：Good 好的；morning 早上"},
        Case{"nothing_known", "Xyzzy plugh.", ""},
        // not English
        Case{"chinese_passes", "你好，世界", "你好，世界"},
        Case{"emoji_left_out", "I like \U0001F34E", "逐词释义：I 我；like 像/喜欢"},
        Case{"numbers_only", "12 34", "12 34"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(Translator, NothingToTranslateFails)
{
    for (const std::string text : {"", "   ", "\n\t"}) {
        const auto result = translator().translate(text);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(Translator, LongTextsAreBounded)
{
    std::string text;
    // The sentence has 57 bytes, so the loop stops after 176 copies at 10032 bytes, a length that
    // must still be accepted.
    while (text.size() < 10000) {
        text += "The weather is nice today and we walk to the old bridge. ";
    }
    // Its time is measured by bench_vision (BM_TranslateLongestText).
    const auto result = translator().translate(text);
    ASSERT_TRUE(result.ok);
    // None of these sentences is in the phrase table, so the result has to start with the gloss
    // label; the next check looks for the gloss of "weather" behind it.
    EXPECT_EQ(result.value.rfind("逐词释义：", 0), 0u);
    EXPECT_NE(result.value.find("天气"), std::string::npos);

    // One byte over the limit is refused as a whole, not cut to fit.
    EXPECT_FALSE(translator().translate(std::string(GlossaryTranslator::maxTextBytes + 1, 'a')).ok);
}

struct FormCase
{
    const char *word;
    const char *lemma;
    Inflection inflection;
};

class Forms : public ::testing::TestWithParam<FormCase>
{
};

TEST_P(Forms, TracedToTheListedWord)
{
    // Uses the built-in glossary, so the base words of the table below have to be listed there.
    const Lemmatizer lemmatizer(Glossary::builtIn());
    const auto form = lemmatizer.analyse(GetParam().word);
    // Must stop the test, because the lines below dereference the optional.
    ASSERT_TRUE(form.has_value()) << GetParam().word;
    EXPECT_EQ(form->lemma, GetParam().lemma);
    EXPECT_EQ(form->inflection, GetParam().inflection);
}

// The rows cover the spelling changes to be undone: a doubled consonant (stopped, stop), y turned
// to i (studied, study), a dropped e (making, make), ie turned to y (dying, die) and f turned to v
// (knives, knife). Forms such as went and worse follow no ending at all. No name function is
// given, so GoogleTest numbers the cases from 0.
INSTANTIATE_TEST_SUITE_P(
    Morphology, Forms,
    ::testing::Values(
        FormCase{"apples", "apple", Inflection::Plural},
        FormCase{"boxes", "box", Inflection::Plural},
        FormCase{"cities", "city", Inflection::Plural},
        FormCase{"knives", "knife", Inflection::Plural},
        FormCase{"children", "child", Inflection::Plural},
        FormCase{"goes", "go", Inflection::ThirdPerson},
        FormCase{"watches", "watch", Inflection::Plural}, // or a verb: the translator decides
        FormCase{"likes", "like", Inflection::ThirdPerson},
        FormCase{"liked", "like", Inflection::Past}, FormCase{"stopped", "stop", Inflection::Past},
        FormCase{"studied", "study", Inflection::Past}, FormCase{"went", "go", Inflection::Past},
        FormCase{"written", "write", Inflection::Participle},
        FormCase{"making", "make", Inflection::Progressive},
        FormCase{"running", "run", Inflection::Progressive},
        FormCase{"dying", "die", Inflection::Progressive},
        FormCase{"bigger", "big", Inflection::Comparative},
        FormCase{"happiest", "happy", Inflection::Superlative},
        FormCase{"nicer", "nice", Inflection::Comparative},
        FormCase{"worse", "bad", Inflection::Comparative}));

TEST(Translator, IrregularFormOfAnUnlistedWordIsNoGloss)
{
    Glossary glossary;
    glossary.addEntries("we\tpron\t我们\n");
    // The irregular form points to "sweep", which has no entry in this glossary. Knowing the base
    // word is thus not enough: it must also be listed.
    glossary.addIrregulars("swept\tsweep\tpast\n");
    EXPECT_FALSE(Lemmatizer(glossary).analyse("swept").has_value());
    GlossaryTranslator small(PhraseTable{}, glossary);
    // The empty phrase table forces glosses. "We" is found through the lower-case entry but shown
    // as typed, and "swept" is left out.
    EXPECT_EQ(small.translate("We swept").value, "逐词释义：We 我们");
}

} // namespace
