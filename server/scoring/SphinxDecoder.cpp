#include "SphinxDecoder.h"

#include "RecognitionVocabulary.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/err.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/glist.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>

#ifndef KOUTOU_SPHINX_MODEL_DIR
#define KOUTOU_SPHINX_MODEL_DIR "/usr/share/pocketsphinx/model"
#endif

namespace koutou {

namespace {

// The phones of the en-us acoustic model.
constexpr std::array<const char *, 39> kPhones = {
    "AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D", "DH", "EH", "ER", "EY",
    "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M", "N",  "NG", "OW", "OY",
    "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V", "W",  "Y",  "Z",  "ZH"};

// Transition probabilities of the alignment grammar. Skipping a word costs
// more than stopping early (the rest is then missing as a whole); a phone
// of garbage costs more than a well-spoken phone of the word it replaces.
constexpr double kSkipWord = 1e-3;
constexpr double kStopEarly = 1e-2;
constexpr double kGarbagePhone = 1e-2;
constexpr double kSilence = 0.1;
// The free phone loop: cheap phones, so that it follows the audio closely.
constexpr double kLoopPhone = 0.1;

std::string baseWord(const char *word)
{
    std::string text(word);
    if (const std::size_t paren = text.find('('); paren != std::string::npos && paren > 0) {
        text.erase(paren);
    }
    return text;
}

std::mutex &creationMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The recognition vocabulary of a model, read once (under the creation
// mutex): reading it loads the language model.
const std::string &cachedRecognitionDictionary(const SphinxModel &model)
{
    static std::map<std::pair<std::string, std::string>, std::string> dictionaries;
    const auto key = std::make_pair(model.dictionary, model.languageModel);
    auto found = dictionaries.find(key);
    if (found == dictionaries.end()) {
        found = dictionaries
                    .emplace(key, recognitionDictionary(model, SphinxDecoder::kRecognitionWords))
                    .first;
    }
    return found->second;
}

// A private file in the temporary folder holding a text, removed with the
// object; its path is empty when it could not be written.
class TemporaryFile
{
public:
    explicit TemporaryFile(const std::string &text)
    {
        if (text.empty()) {
            return;
        }
        std::error_code error;
        std::string path =
            (std::filesystem::temp_directory_path(error) / "koutou-words-XXXXXX").string();
        const int fd = error ? -1 : mkstemp(path.data());
        if (fd < 0) {
            return;
        }
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n <= 0) {
                break;
            }
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
        if (written == text.size()) {
            m_path = std::move(path);
        } else {
            std::filesystem::remove(path, error);
        }
    }
    ~TemporaryFile()
    {
        if (!m_path.empty()) {
            std::error_code error;
            std::filesystem::remove(m_path, error);
        }
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

// A decoder from its configuration, which it keeps its own reference to.
ps_decoder_t *initDecoder(cmd_ln_t *config)
{
    if (config == nullptr) {
        return nullptr;
    }
    ps_decoder_t *decoder = ps_init(config);
    cmd_ln_free_r(config);
    return decoder;
}

} // namespace

SphinxModel SphinxModel::installedEnUs()
{
    const std::string dir = KOUTOU_SPHINX_MODEL_DIR "/en-us";
    return {dir + "/en-us", dir + "/cmudict-en-us.dict", dir + "/en-us.lm.bin"};
}

std::unique_ptr<SphinxDecoder> SphinxDecoder::create(const SphinxModel &model, Role role)
{
    // Logging and configuration parsing use process-wide state.
    std::lock_guard lock(creationMutex());
    err_set_logfp(nullptr);
    ps_decoder_t *decoder = nullptr;
    if (role == Role::Recognition) {
        // pocketsphinx reads its dictionary from a file only.
        const TemporaryFile dictionary(cachedRecognitionDictionary(model));
        if (dictionary.path().empty()) {
            return nullptr;
        }
        // One pass through the lexicon tree (the flat second pass costs a
        // quarter of the time and gains nothing over the smaller
        // vocabulary), with a word-exit beam that prunes the unlikely word
        // ends early.
        decoder = initDecoder(
            cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.acousticModel.c_str(), "-dict",
                        dictionary.path().c_str(), "-lm", model.languageModel.c_str(), "-fwdflat",
                        "no", "-wbeam", "1e-24", "-maxhmmpf", "10000", "-cmn", "batch",
                        "-remove_noise", "no", "-pl_window", "5", nullptr));
    } else {
        decoder = initDecoder(
            cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.acousticModel.c_str(), "-dict",
                        model.dictionary.c_str(), "-fsgusefiller", "no", "-maxhmmpf", "10000",
                        "-cmn", "batch", "-remove_noise", "no", nullptr));
    }
    if (decoder == nullptr) {
        return nullptr;
    }
    std::unique_ptr<SphinxDecoder> result(new SphinxDecoder(decoder, role));
    if (role == Role::Alignment) {
        for (const char *phone : kPhones) {
            ps_add_word(decoder, (std::string(kGarbagePrefix) + phone).c_str(), phone, FALSE);
        }
        if (!result->setPhoneLoop()) {
            return nullptr;
        }
    }
    return result;
}

SphinxDecoder::SphinxDecoder(ps_decoder_s *decoder, Role role) : m_decoder(decoder), m_role(role) {}

SphinxDecoder::~SphinxDecoder()
{
    ps_free(m_decoder);
}

std::vector<SphinxSegment> SphinxDecoder::decode(const char *search,
                                                 const std::vector<std::int16_t> &pcm)
{
    std::vector<SphinxSegment> segments;
    if (ps_set_search(m_decoder, search) < 0 || ps_start_utt(m_decoder) < 0) {
        return segments;
    }
    ps_process_raw(m_decoder, pcm.data(), pcm.size(), FALSE, TRUE);
    ps_end_utt(m_decoder);
    int32 score = 0;
    if (ps_get_hyp(m_decoder, &score) == nullptr) {
        return segments;
    }
    for (ps_seg_t *seg = ps_seg_iter(m_decoder); seg != nullptr; seg = ps_seg_next(seg)) {
        SphinxSegment segment;
        segment.word = baseWord(ps_seg_word(seg));
        ps_seg_frames(seg, &segment.startFrame, &segment.endFrame);
        int32 lscr = 0;
        int32 lback = 0;
        int32 ascr = 0;
        ps_seg_prob(seg, &ascr, &lscr, &lback);
        segment.acoustic = ascr;
        segments.push_back(std::move(segment));
    }
    return segments;
}

std::string SphinxDecoder::recognize(const std::vector<std::int16_t> &pcm)
{
    std::string text;
    for (const SphinxSegment &segment : decode("_default", pcm)) {
        const char first = segment.word.empty() ? '<' : segment.word.front();
        if (first == '<' || first == '[' || first == '+') {
            continue; // sentence marks, silence, noise
        }
        if (!text.empty()) {
            text += ' ';
        }
        text += segment.word;
    }
    return text;
}

bool SphinxDecoder::setPhoneLoop()
{
    // Any phone after any other, or silence: one state with a loop for each.
    // (pocketsphinx's own phone-loop search leaks its segment lists.)
    logmath_t *logmath = ps_get_logmath(m_decoder);
    const float lw = cmd_ln_float32_r(ps_get_config(m_decoder), "-lw");
    fsg_model_t *fsg = fsg_model_init("phones", logmath, lw, 2);
    fsg->start_state = 0;
    fsg->final_state = 1;
    const auto logOf = [&](double p) { return static_cast<int32>(logmath_log(logmath, p) * lw); };
    fsg_model_trans_add(fsg, 0, 0, logOf(kSilence), fsg_model_word_add(fsg, "<sil>"));
    for (const char *phone : kPhones) {
        const int32 word = fsg_model_word_add(fsg, (std::string(kGarbagePrefix) + phone).c_str());
        fsg_model_trans_add(fsg, 0, 0, logOf(kLoopPhone), word);
    }
    fsg_model_null_trans_add(fsg, 0, 1, 0);
    glist_free(fsg_model_null_trans_closure(fsg, nullptr));
    const int set = ps_set_fsg(m_decoder, "phones", fsg);
    fsg_model_free(fsg);
    return set >= 0;
}

std::vector<SphinxSegment> SphinxDecoder::phoneLoop(const std::vector<std::int16_t> &pcm)
{
    return decode("phones", pcm);
}

std::vector<SphinxSegment> SphinxDecoder::align(const std::vector<std::string> &words,
                                                const std::vector<std::int16_t> &pcm)
{
    if (words.empty() || m_role != Role::Alignment) {
        return {};
    }
    logmath_t *logmath = ps_get_logmath(m_decoder);
    const float lw = cmd_ln_float32_r(ps_get_config(m_decoder), "-lw");
    auto logOf = [&](double p) { return static_cast<int32>(logmath_log(logmath, p) * lw); };

    const auto n = static_cast<int32>(words.size());
    fsg_model_t *fsg = fsg_model_init("align", logmath, lw, n + 1);
    fsg->start_state = 0;
    fsg->final_state = n;
    const int32 silence = fsg_model_word_add(fsg, "<sil>");
    std::vector<int32> garbage;
    for (const char *phone : kPhones) {
        garbage.push_back(fsg_model_word_add(fsg, (std::string(kGarbagePrefix) + phone).c_str()));
    }
    for (int32 state = 0; state <= n; ++state) {
        fsg_model_trans_add(fsg, state, state, logOf(kSilence), silence);
        for (const int32 phone : garbage) {
            fsg_model_trans_add(fsg, state, state, logOf(kGarbagePhone), phone);
        }
        if (state == n) {
            break;
        }
        const int32 word = fsg_model_word_add(fsg, words[static_cast<std::size_t>(state)].c_str());
        fsg_model_trans_add(fsg, state, state + 1, 0, word);
        fsg_model_null_trans_add(fsg, state, state + 1, logOf(kSkipWord));
        if (state + 1 < n) {
            fsg_model_null_trans_add(fsg, state, n, logOf(kStopEarly));
        }
    }
    // The closure returns the list of null transitions, which is ours.
    glist_free(fsg_model_null_trans_closure(fsg, nullptr));
    const int set = ps_set_fsg(m_decoder, "align", fsg);
    fsg_model_free(fsg); // the search keeps its own reference
    if (set < 0) {
        return {};
    }
    return decode("align", pcm);
}

bool SphinxDecoder::knows(const std::string &word) const
{
    char *phones = ps_lookup_word(m_decoder, word.c_str());
    const bool found = phones != nullptr;
    ckd_free(phones);
    return found;
}

bool SphinxDecoder::addWord(const std::string &word, const std::string &phones)
{
    if (m_role != Role::Alignment) {
        return false;
    }
    if (ps_add_word(m_decoder, word.c_str(), phones.c_str(), FALSE) < 0) {
        return false;
    }
    ++m_addedWords;
    return true;
}

int SphinxDecoder::phoneCount(const std::string &word) const
{
    char *phones = ps_lookup_word(m_decoder, word.c_str());
    if (phones == nullptr) {
        return 0;
    }
    std::istringstream stream(phones);
    ckd_free(phones);
    int count = 0;
    for (std::string phone; stream >> phone;) {
        ++count;
    }
    return count;
}

} // namespace koutou
