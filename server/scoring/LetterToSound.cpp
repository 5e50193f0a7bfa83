/*
 * Asks the shared espeak session for a word's phonemes and joins their ARPAbet names with single
 * spaces; a failed request gives an empty string, and phonemes without an ARPAbet name are
 * skipped.
 */
#include "LetterToSound.h"

#include "EspeakPhonemes.h"
#include "EspeakSession.h"

namespace koutou {

std::string letterToSound(const std::string &word)
{
    const EngineResult<std::vector<std::string>> names = EspeakSession::instance().pronounce(word);
    if (!names.ok) {
        return {};
    }
    std::string phones;
    for (const std::string &name : names.value) {
        const PhonemeInfo info = espeakPhoneme(name);
        if (info.arpabet.empty()) {
            continue; // pauses
        }
        if (!phones.empty()) {
            phones += ' ';
        }
        phones += info.arpabet;
    }
    return phones;
}

} // namespace koutou
