#include "AudioInput.h"

#include "ApiError.h"
#include "Base64.h"
#include "SpeechScorer.h"

namespace koutou {

Recording Recording::read(const RequestBody &body, const char *key)
{
    // Generous on the text so that a long recording gets its own message.
    const std::string text = body.text(key, {kMaxBytes * 2, true, false});
    auto bytes = base64::decode(text);
    if (!bytes) {
        throw badRequest("参数 " + body.keyName(key) + " 不是有效的 Base64");
    }
    if (bytes->empty()) {
        throw badRequest("录音为空");
    }
    if (bytes->size() % 2 != 0) {
        throw badRequest("录音数据无效：字节数必须为偶数");
    }
    if (bytes->size() > kMaxBytes) {
        throw badRequest("录音过长");
    }
    Recording recording;
    recording.samples.resize(bytes->size() / 2);
    for (std::size_t i = 0; i < recording.samples.size(); ++i) {
        const auto low = static_cast<std::uint16_t>((*bytes)[2 * i]);
        const auto high = static_cast<std::uint16_t>((*bytes)[2 * i + 1]);
        recording.samples[i] = static_cast<std::int16_t>(low | (high << 8));
    }
    recording.bytes = std::move(*bytes);
    return recording;
}

nlohmann::json evaluationJson(const Evaluation &evaluation)
{
    nlohmann::json json{{"total", evaluation.total},
                        {"pron", evaluation.pron},
                        {"flu", evaluation.flu},
                        {"text", evaluation.text},
                        {"displayText", evaluation.displayText}};
    // Optional beside the protocol's keys: per word its score, the error
    // found and a tip (engines that judge word by word), and its sounds'
    // letters and scores (engines that judge sound by sound).
    if (!evaluation.words.empty()) {
        nlohmann::json words = nlohmann::json::array();
        for (const EvaluatedWord &word : evaluation.words) {
            nlohmann::json entry{{"word", word.word},
                                 {"score", word.score},
                                 {"issue", word.issue},
                                 {"tip", word.tip}};
            if (!word.sounds.empty()) {
                nlohmann::json sounds = nlohmann::json::array();
                for (const SoundScore &sound : word.sounds) {
                    sounds.push_back({{"letters", sound.letters}, {"score", sound.score}});
                }
                entry["sounds"] = std::move(sounds);
            }
            words.push_back(std::move(entry));
        }
        json["words"] = std::move(words);
    }
    return json;
}

nlohmann::json emptyEvaluationJson()
{
    return evaluationJson(Evaluation{});
}

} // namespace koutou
