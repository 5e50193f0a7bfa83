#include "EspeakPhonemes.h"

#include <array>

namespace koutou {

namespace {

struct Row
{
    std::string_view name;
    std::string_view visemes;
    std::string_view arpabet;
};

// Viseme ids: 0 silence; 1 æ ə ʌ; 2 ɑ; 3 ɔ; 4 ɛ ʊ; 5 ɝ; 6 j i ɪ; 7 w u; 8 o;
// 9 aʊ; 10 ɔɪ; 11 aɪ; 12 h; 13 ɹ; 14 l; 15 s z; 16 ʃ tʃ dʒ ʒ; 17 ð; 18 f v;
// 19 d t n θ; 20 k g ŋ; 21 p b m.
// The names are those of espeak-ng's English phoneme tables (en, en-us).
constexpr std::array kPhonemes = {
    // pauses
    Row{"_", "0", ""},
    Row{"_:", "0", ""},
    Row{"_!", "0", ""},
    Row{"_^", "0", ""},
    Row{"_|", "0", ""},
    Row{"||", "0", ""},
    Row{"|", "0", ""},
    Row{"_#", "0", ""},
    // central and open vowels
    Row{"@", "1", "AH"},
    Row{"@2", "1", "AH"},
    Row{"@5", "1", "AH"},
    Row{"@#", "1", "AH"},
    Row{"V", "1", "AH"},
    Row{"a", "1", "AE"},
    Row{"aa", "1", "AE"},
    Row{"a#", "1", "AH"},
    Row{"a2", "1", "AH"},
    Row{"A:", "2", "AA"},
    Row{"A", "2", "AA"},
    Row{"0", "2", "AA"},
    Row{"0#", "2", "AA"},
    Row{"A#", "2", "AA"},
    // r-coloured and rhotic vowels
    Row{"3", "5", "ER"},
    Row{"3:", "5", "ER"},
    Row{"@r", "5", "ER"},
    Row{"3:r", "5", "ER"},
    Row{"A@", "2 13", "AA R"},
    Row{"A@r", "2 13", "AA R"},
    Row{"O@", "3 13", "AO R"},
    Row{"o@", "8 13", "AO R"},
    Row{"O@r", "3 13", "AO R"},
    Row{"o@r", "8 13", "AO R"},
    Row{"e@", "4 13", "EH R"},
    Row{"e@r", "4 13", "EH R"},
    Row{"i@", "6 1", "IY AH"},
    Row{"i@3", "6 13", "IH R"},
    Row{"i@r", "6 13", "IH R"},
    Row{"U@", "4 13", "UH R"},
    Row{"U@r", "4 13", "UH R"},
    Row{"aI@", "11 1", "AY ER"},
    Row{"aI3", "11 5", "AY ER"},
    Row{"aU@", "9 1", "AW ER"},
    Row{"aI@r", "11 5", "AY ER"},
    Row{"aU@r", "9 5", "AW ER"},
    // back and rounded vowels
    Row{"O:", "3", "AO"},
    Row{"O", "3", "AO"},
    Row{"O2", "3", "AO"},
    Row{"oU", "8", "OW"},
    Row{"o", "8", "OW"},
    Row{"oU#", "8", "OW"},
    Row{"u:", "7", "UW"},
    Row{"u", "7", "UW"},
    Row{"U", "4", "UH"},
    Row{"U#", "4", "UH"},
    // front vowels
    Row{"E", "4", "EH"},
    Row{"e", "4", "EH"},
    Row{"E2", "4", "EH"},
    Row{"E#", "4", "EH"},
    Row{"i:", "6", "IY"},
    Row{"i", "6", "IY"},
    Row{"I", "6", "IH"},
    Row{"I#", "6", "IH"},
    Row{"I2", "6", "IH"},
    Row{"I2#", "6", "IH"},
    Row{"i#", "6", "IY"},
    // diphthongs
    Row{"eI", "4 6", "EY"},
    Row{"aI", "11", "AY"},
    Row{"aU", "9", "AW"},
    Row{"OI", "10", "OY"},
    Row{"aI2", "11", "AY"},
    Row{"eI#", "4 6", "EY"},
    // syllabic consonants
    Row{"@L", "14", "AH L"},
    Row{"n-", "19", "AH N"},
    Row{"m-", "21", "AH M"},
    Row{"l-", "14", "AH L"},
    // consonants
    Row{"p", "21", "P"},
    Row{"b", "21", "B"},
    Row{"m", "21", "M"},
    Row{"f", "18", "F"},
    Row{"v", "18", "V"},
    Row{"T", "19", "TH"},
    Row{"D", "17", "DH"},
    Row{"t", "19", "T"},
    Row{"d", "19", "D"},
    Row{"n", "19", "N"},
    Row{"t#", "19", "T"},
    Row{"d#", "19", "D"},
    Row{"t2", "19", "T"},
    Row{"d2", "19", "D"},
    Row{"t[", "19", "T"},
    Row{"n2", "19", "N"},
    Row{"s", "15", "S"},
    Row{"z", "15", "Z"},
    Row{"z#", "15", "Z"},
    Row{"s2", "15", "S"},
    Row{"z/2", "15", "Z"},
    Row{"S", "16", "SH"},
    Row{"Z", "16", "ZH"},
    Row{"tS", "16", "CH"},
    Row{"dZ", "16", "JH"},
    Row{"k", "20", "K"},
    Row{"g", "20", "G"},
    Row{"N", "20", "NG"},
    Row{"x", "20", "K"},
    Row{"h", "12", "HH"},
    Row{"?", "12", "T"},
    Row{"r", "13", "R"},
    Row{"r-", "13", "R"},
    Row{"*", "13", "R"},
    Row{"l", "14", "L"},
    Row{"l/", "14", "L"},
    Row{"l/2", "14", "L"},
    Row{"L", "14", "L"},
    Row{"j", "6", "Y"},
    Row{"w", "7", "W"},
    Row{"W", "7", "W"},
    Row{"w#", "7", "W"},
};

std::string_view stripStress(std::string_view name)
{
    while (!name.empty() && (name.front() == '\'' || name.front() == ',' || name.front() == '%' ||
                             name.front() == '=')) {
        name.remove_prefix(1);
    }
    return name;
}

const Row *find(std::string_view name)
{
    for (const Row &row : kPhonemes) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

bool isEspeakPause(std::string_view mnemonic)
{
    mnemonic = stripStress(mnemonic);
    return mnemonic.empty() || mnemonic.front() == '_' || mnemonic.front() == '|';
}

PhonemeInfo espeakPhoneme(std::string_view mnemonic)
{
    mnemonic = stripStress(mnemonic);
    if (isEspeakPause(mnemonic)) {
        return {"0", "", true};
    }
    if (const Row *row = find(mnemonic)) {
        return {row->visemes, row->arpabet, true};
    }
    // An unlisted variant ("t3", "aI#"): drop trailing modifiers one by one,
    // then try the first character alone.
    for (std::string_view shorter = mnemonic; shorter.size() > 1;) {
        shorter.remove_suffix(1);
        if (const Row *row = find(shorter)) {
            return {row->visemes, row->arpabet, false};
        }
    }
    return {"0", "", false};
}

} // namespace koutou
