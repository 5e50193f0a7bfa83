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
    table.add("Good afternoon. Are you ready to order?", "下午好，您准备好点餐了吗？");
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
    const char *name;
    std::string english;
    std::string chinese;
};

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
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.value, GetParam().chinese) << "got " << result.value;
}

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
        Case{"content_clause", "Yes, I am allergic to peanuts.", "是的，我对花生过敏。"},
        Case{"first_translation_stays", "thank you", "谢谢你。"},
        Case{"curly_apostrophes", "I don\u2019t like coffee.", "我不喜欢咖啡。"},
        // word by word
        Case{"words", "I like apples.", "我喜欢苹果。"},
        Case{"unknown_word_stays_english", "I like xylophones.", "我喜欢xylophones。"},
        Case{"names_and_numbers_stay", "Tom has 3 cats.", "Tom有3只猫。"},
        Case{"measure_words", "I have two books and 5 yuan.", "我有两本书和5元。"},
        Case{"verb_or_noun_by_context", "She watches TV. I have two watches.",
             "她看电视。我有两个手表。"},
        Case{"adjective_before_noun", "It is a beautiful flower.", "它是美丽的花。"},
        Case{"past_tense", "She watched a movie yesterday.", "她昨天看了电影。"},
        Case{"irregular_past", "We went to the park.", "我们去了公园。"},
        Case{"progressive", "The children are playing football.", "孩子正在玩足球。"},
        Case{"comparative", "This room is bigger.", "这房间更大。"},
        Case{"negation", "He doesn't eat meat.", "他不吃肉。"},
        Case{"be_with_adjective", "The soup is hot.", "汤很热。"},
        Case{"be_with_place", "My father is at home.", "我的父亲在家。"},
        Case{"phrases", "Good morning, thank you very much!", "早上好，非常感谢！"},
        Case{"where_question", "Where is the station?", "车站在哪里？"},
        Case{"what_do_question", "What do you like?", "你喜欢什么？"},
        Case{"yes_no_question", "Do you like tea?", "你喜欢茶吗？"},
        Case{"of_turned_round", "the name of the book", "书的名字"},
        Case{"title_after_name", "Mr. Smith is a teacher.", "Smith先生是老师。"},
        Case{"possessive", "Tom's sister is kind.", "Tom的姐妹很友好。"},
        Case{"clause_then_question", "Excuse me, where can I find the books?",
             "打扰一下，我能在哪里找到书？"},
        Case{"speaker_kept", "B: Thank you.", "B：谢谢你。"},
        Case{"times_stay_whole", "We meet at 10:30, OK?", "我们在10:30见面，好的？"},
        // not English
        Case{"chinese_passes", "你好，世界", "你好，世界"},
        Case{"emoji_passes", "I like \U0001F34E", "我喜欢\U0001F34E"},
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
    while (text.size() < 10000) {
        text += "The weather is nice today and we walk to the old bridge. ";
    }
    // Its time is measured by bench_vision (BM_TranslateLongestText).
    const auto result = translator().translate(text);
    ASSERT_TRUE(result.ok);
    EXPECT_NE(result.value.find("天气"), std::string::npos);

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
    const Lemmatizer lemmatizer(Glossary::builtIn());
    const auto form = lemmatizer.analyse(GetParam().word);
    ASSERT_TRUE(form.has_value()) << GetParam().word;
    EXPECT_EQ(form->lemma, GetParam().lemma);
    EXPECT_EQ(form->inflection, GetParam().inflection);
}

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

TEST(Translator, IrregularFormOfAnUnlistedWordStaysEnglish)
{
    Glossary glossary;
    glossary.addEntries("we\tpron\t我们\n");
    glossary.addIrregulars("swept\tsweep\tpast\n");
    EXPECT_FALSE(Lemmatizer(glossary).analyse("swept").has_value());
    GlossaryTranslator small(PhraseTable{}, glossary);
    EXPECT_EQ(small.translate("We swept").value, "我们swept");
}

} // namespace
