#include "NeuralChat.h"

#include "BackgroundModel.h"
#include "BpeTokenizer.h"
#include "InferenceGate.h"
#include "LlamaModel.h"
#include "ModelFolder.h"

#include <ATen/Parallel.h>

#include <cctype>
#include <chrono>
#include <mutex>

namespace koutou::neural {

namespace {

struct LoadedChat
{
    LoadedChat(const std::filesystem::path &folder)
        : model(folder), tokenizer(folder / "tokenizer.json"),
          turnStart(tokenizer.tokenId("<|im_start|>")), turnEnd(tokenizer.tokenId("<|im_end|>"))
    {
        if (turnStart < 0 || turnEnd < 0) {
            throw std::runtime_error("tokenizer.json has no chat turn tokens");
        }
        if (tokenizer.size() > model.config().vocab) {
            throw std::runtime_error("tokenizer.json holds more tokens than the model");
        }
    }
    LlamaModel model;
    BpeTokenizer tokenizer;
    int turnStart = -1;
    int turnEnd = -1;
};

// The chat template of the instruction-tuned decoders: each turn as
// <|im_start|>role\ntext<|im_end|>\n, and the turn to be written opened.
std::string opening(const std::string &role)
{
    return "<|im_start|>" + role + "\n";
}

std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

class LocalChatModel : public ChatModel
{
public:
    LocalChatModel(const std::filesystem::path &folder, NeuralChatSettings settings,
                   std::function<void(const std::string &)> warn)
        : m_settings(std::move(settings)),
          m_gate(std::max(1, m_settings.lanes), std::max(1, m_settings.threadsPerRun)),
          m_loaded(
              [folder] {
                  auto loaded = std::make_shared<LoadedChat>(folder);
                  // The first run sets up the kernels and their memory.
                  LlamaKvCache cache;
                  GenerationSettings warmUp;
                  warmUp.maxTokens = 2;
                  loaded->model.generate(loaded->tokenizer.encode(opening("user") + "Hi"), cache,
                                         warmUp);
                  return loaded;
              },
              "the language model", std::move(warn))
    {
    }

    bool usable() override { return m_loaded.get() != nullptr; }

    EngineResult<std::vector<std::string>> continueChat(const ChatRequest &request) override
    {
        const std::vector<ChatTurn> &turns = request.turns;
        const std::vector<std::string> &roles = request.roles;
        using Result = EngineResult<std::vector<std::string>>;
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(std::max(1, m_settings.deadlineMs));
        const LoadedChat *chat = m_loaded.get();
        if (!chat) {
            return Result::failure("the language model cannot be loaded");
        }
        if (roles.empty()) {
            return Result::failure("no turn to write");
        }
        std::string fixed;
        std::string prompt;
        for (std::size_t i = 0; i < turns.size(); ++i) {
            (i < request.fixedTurns ? fixed : prompt) +=
                opening(turns[i].role) + turns[i].text + "<|im_end|>\n";
        }
        try {
            InferenceGate::Pass pass(m_gate, 0.0, deadline);
            if (m_settings.threadsPerRun > 1) {
                at::set_num_threads(pass.threads());
            }
            // Each turn ends before a special token, so the fixed turns'
            // tokens are the same alone as in the whole prompt.
            LlamaKvCache cache = fixedReading(*chat, fixed);
            GenerationSettings generation;
            generation.maxTokens = std::max(1, request.maxTokens);
            generation.stopTokens = {chat->turnEnd, chat->tokenizer.tokenId("<|endoftext|>")};
            generation.deadline = deadline;
            const std::vector<int> echoed = firstTokensOf(*chat, request.echoWords);
            const std::vector<int> avoided = firstTokensOf(*chat, request.avoidedOpenings);
            std::vector<std::string> written;
            for (const std::string &role : roles) {
                prompt += opening(role);
                generation.favouredTokens = written.empty() ? echoed : std::vector<int>{};
                generation.favour = written.empty() ? m_settings.echoFavour : 0.0f;
                generation.bannedFirstTokens = written.empty() ? avoided : std::vector<int>{};
                const Generation reply =
                    chat->model.generate(chat->tokenizer.encode(prompt), cache, generation);
                if (!reply.finished) {
                    return Result::failure(std::chrono::steady_clock::now() >= deadline
                                               ? "the language model ran past its deadline"
                                               : "the language model's turn did not end");
                }
                written.push_back(trimmed(chat->tokenizer.decode(reply.tokens)));
                // The next turn's prompt is only what follows: the cache holds the rest.
                prompt = "<|im_end|>\n";
            }
            return Result::success(std::move(written));
        } catch (const InferenceGate::Busy &) {
            return Result::failure("the language model is busy");
        } catch (const std::exception &failure) {
            return Result::failure(std::string("the language model failed: ") + failure.what());
        }
    }

private:
    // The first token of each word as it starts a sentence or follows a
    // space, in lower case and capitalised.
    static std::vector<int> firstTokensOf(const LoadedChat &chat,
                                          const std::vector<std::string> &words)
    {
        std::vector<int> tokens;
        for (const std::string &word : words) {
            if (word.empty()) {
                continue;
            }
            std::string capital = word;
            capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
            for (const std::string &form : {" " + word, " " + capital, capital}) {
                const std::vector<int> ids = chat.tokenizer.encode(form);
                if (!ids.empty()) {
                    tokens.push_back(ids.front());
                }
            }
        }
        return tokens;
    }

    // The keys and values of the fixed turns, read once per text (a few
    // texts are kept: one per learner level).
    LlamaKvCache fixedReading(const LoadedChat &chat, const std::string &fixed)
    {
        if (fixed.empty()) {
            return {};
        }
        {
            std::lock_guard lock(m_fixedMutex);
            for (const auto &[text, cache] : m_fixed) {
                if (text == fixed) {
                    return cache; // shared tensors: runs only append to copies
                }
            }
        }
        LlamaKvCache cache;
        chat.model.forward(chat.tokenizer.encode(fixed), cache);
        std::lock_guard lock(m_fixedMutex);
        if (m_fixed.size() >= kFixedReadings) {
            m_fixed.erase(m_fixed.begin());
        }
        m_fixed.emplace_back(fixed, cache);
        return cache;
    }

    static constexpr std::size_t kFixedReadings = 8;
    std::mutex m_fixedMutex;
    std::vector<std::pair<std::string, LlamaKvCache>> m_fixed;
    NeuralChatSettings m_settings;
    InferenceGate m_gate;
    BackgroundModel<LoadedChat> m_loaded;
};

} // namespace

std::shared_ptr<ChatModel> startNeuralChat(const NeuralChatSettings &settings,
                                           std::function<void(const std::string &)> warn,
                                           std::filesystem::path *folder)
{
    const auto found = findModelFolder(settings.model, settings.modelsDir);
    if (!found) {
        return nullptr;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(*found / "tokenizer.json", error)) {
        if (warn) {
            warn("the language model's folder " + found->string() + " has no tokenizer.json");
        }
        return nullptr;
    }
    if (folder) {
        *folder = *found;
    }
    return std::make_shared<LocalChatModel>(*found, settings, std::move(warn));
}

} // namespace koutou::neural
