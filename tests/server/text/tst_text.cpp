// The English text the engines share: the phoneme table of espeak-ng's
// English voices and the built-in word list.
#include "EspeakPhonemes.h"
#include "EspeakSession.h"
#include "Glossary.h"
#include "SpeechFixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace koutou;

TEST(EspeakPhonemes, LooksUpNamesStressAndVariants)
{
    EXPECT_EQ(espeakPhoneme("oU").visemes, "8");
    EXPECT_EQ(espeakPhoneme("'aI").visemes, "11");
    EXPECT_EQ(espeakPhoneme(",eI").arpabet, "EY");
    EXPECT_EQ(espeakPhoneme("_:").visemes, "0");
    const PhonemeInfo variant = espeakPhoneme("t3");
    EXPECT_FALSE(variant.known);
    EXPECT_EQ(variant.visemes, "19");
    EXPECT_EQ(espeakPhoneme("#!").visemes, "0");
}

// Every phoneme espeak-ng utters for a wide range of English is in the
// table, with a well-formed viseme text.
TEST(EspeakPhonemes, CoverEverythingTheVoicesSay)
{
    const std::string corpus =
        "The quick brown fox jumps over the lazy dog. Pack my box with five dozen liquor jugs. "
        "Thirty thousand pure cured hours, a bottle of water, the button, the judge, a measure "
        "of leisure. Usually singing, I would rather hear the choir near the shore. Boys enjoy "
        "toys; cows go out of the house. Father's car is far; the bird heard the word. Where "
        "are your poor tours? Fire, hire, our, flour, player, lawyer. Little kitten, garden, "
        "rhythm, prism. Cat, bath, cot, caught, cut, could, cute, kite, coat, coin, cow. "
        "Twelve o'clock, 1999, 3.5 kilometres, Mr. Smith and Dr. Brown, e-mail, WiFi, OK.";
    std::set<std::string> unknown;
    for (const char *voice : {"en-us+f5", "en-us+robosoft"}) {
        const EngineResult<EspeakSpeech> speech =
            EspeakSession::instance().speak(corpus, {voice, 160}, 22050 * 120);
        ASSERT_TRUE(speech.ok) << speech.error;
        ASSERT_GT(speech.value.phonemes.size(), 300u);
        for (const PhonemeMark &mark : speech.value.phonemes) {
            const PhonemeInfo info = espeakPhoneme(mark.name);
            if (!info.known) {
                unknown.insert(mark.name);
            }
            EXPECT_TRUE(fixture::validVisemeText(std::string(info.visemes))) << mark.name;
        }
    }
    EXPECT_TRUE(unknown.empty()) << "not in the table: " << [&] {
        std::string names;
        for (const std::string &n : unknown) {
            names += n + ' ';
        }
        return names;
    }();
}

TEST(Glossary, IsSubstantial)
{
    // The fallback is only honest when it knows the everyday vocabulary.
    EXPECT_GT(Glossary::builtIn().size(), 2000u);
    EXPECT_GE(Glossary::builtIn().longestPhrase(), 4);
}
