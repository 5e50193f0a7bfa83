#include "NeuralChat.h"

#include "BackgroundModel.h"
#include "BpeTokenizer.h"
#include "LlamaModel.h"
#include "ModelFolder.h"
#include "PartTeam.h"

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

// One request being written: its cache, the turn being written, and the
// tokens still to be fed before the next turn (its opening).
struct ChatJob
{
    std::string fixed;       // the fixed turns' text, read into the cache first
    std::vector<int> prompt; // after the fixed turns
    LlamaKvCache cache;
    std::vector<std::vector<int>> openings; // of the turns after the first
    std::size_t turns = 0;
    GenerationSettings firstTurn;
    GenerationSettings laterTurns;
    std::chrono::steady_clock::time_point deadline;
    std::vector<std::string> written;
    std::vector<int> current;
    torch::Tensor scores;
    std::promise<EngineResult<std::vector<std::string>>> done;
};

// The language model's lane: one thread that writes every request going
// on together, a decoding step of all of them at once (the weights are read
// once per step for the whole batch); a request that comes in joins at the
// next step. Requests wait at most until their deadline.
class LocalChatModel : public ChatModel
{
public:
    LocalChatModel(const std::filesystem::path &folder, NeuralChatSettings settings,
                   std::function<void(const std::string &)> warn)
        : m_settings(std::move(settings)),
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
              "the language model", std::move(warn)),
          m_worker([this] { work(); })
    {
    }

    ~LocalChatModel() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_worker.join();
    }

    bool usable() override { return m_loaded.get() != nullptr; }

    EngineResult<std::vector<std::string>> continueChat(const ChatRequest &request) override
    {
        using Result = EngineResult<std::vector<std::string>>;
        auto job = std::make_unique<ChatJob>();
        job->deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(std::max(1, m_settings.deadlineMs));
        const LoadedChat *chat = m_loaded.get();
        if (!chat) {
            return Result::failure("the language model cannot be loaded");
        }
        if (request.roles.empty()) {
            return Result::failure("no turn to write");
        }
        std::string fixed;
        std::string prompt;
        for (std::size_t i = 0; i < request.turns.size(); ++i) {
            (i < request.fixedTurns ? fixed : prompt) +=
                opening(request.turns[i].role) + request.turns[i].text + "<|im_end|>\n";
        }
        // Each turn ends before a special token, so the fixed turns' tokens
        // are the same alone as in the whole prompt.
        job->prompt = chat->tokenizer.encode(prompt + opening(request.roles.front()));
        job->turns = request.roles.size();
        for (std::size_t r = 1; r < request.roles.size(); ++r) {
            job->openings.push_back(
                chat->tokenizer.encode("<|im_end|>\n" + opening(request.roles[r])));
        }
        GenerationSettings generation;
        generation.maxTokens = std::max(1, request.maxTokens);
        generation.stopTokens = {chat->turnEnd, chat->tokenizer.tokenId("<|endoftext|>")};
        job->laterTurns = generation;
        generation.favouredTokens = firstTokensOf(*chat, request.echoWords);
        generation.favour = m_settings.echoFavour;
        generation.bannedFirstTokens = firstTokensOf(*chat, request.avoidedOpenings);
        job->firstTurn = generation;
        std::future<Result> result = job->done.get_future();
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                return Result::failure("the language model is stopping");
            }
            job->fixed = std::move(fixed);
            m_waiting.push_back(std::move(job));
        }
        m_changed.notify_all();
        return result.get();
    }

private:
    using Result = EngineResult<std::vector<std::string>>;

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
    // texts are kept: one per learner level). On the worker only.
    LlamaKvCache fixedReading(const LoadedChat &chat, const std::string &fixed)
    {
        if (fixed.empty()) {
            return {};
        }
        for (const auto &[text, cache] : m_fixed) {
            if (text == fixed) {
                return cache; // a copy of its own: steps write into it in place
            }
        }
        LlamaKvCache cache;
        chat.model.forward(chat.tokenizer.encode(fixed), cache, false, m_team.get());
        if (m_fixed.size() >= kFixedReadings) {
            m_fixed.erase(m_fixed.begin());
        }
        m_fixed.emplace_back(fixed, cache);
        return cache;
    }

    static void finish(ChatJob &job, Result result) { job.done.set_value(std::move(result)); }

    // Reads a new request's prompt; false when it failed (and was answered).
    bool begin(const LoadedChat &chat, ChatJob &job)
    {
        try {
            job.cache = fixedReading(chat, job.fixed);
            job.scores = chat.model.forward(job.prompt, job.cache, false, m_team.get());
            return true;
        } catch (const std::exception &failure) {
            finish(job,
                   Result::failure(std::string("the language model failed: ") + failure.what()));
            return false;
        }
    }

    // The token a job feeds next, or -1 when it is done (and answered).
    // Between turns the next turn's opening is read at once, in one run.
    int nextToken(const LoadedChat &chat, ChatJob &job)
    {
        for (;;) {
            if (std::chrono::steady_clock::now() >= job.deadline) {
                finish(job, Result::failure("the language model ran past its deadline"));
                return -1;
            }
            const GenerationSettings &settings =
                job.written.empty() ? job.firstTurn : job.laterTurns;
            const int token = chat.model.choose(job.scores, job.current, settings);
            if (std::find(settings.stopTokens.begin(), settings.stopTokens.end(), token) ==
                settings.stopTokens.end()) {
                if (static_cast<int>(job.current.size()) >= settings.maxTokens) {
                    finish(job, Result::failure("the language model's turn did not end"));
                    return -1;
                }
                job.current.push_back(token);
                return token;
            }
            job.written.push_back(trimmed(chat.tokenizer.decode(job.current)));
            job.current.clear();
            if (job.written.size() == job.turns) {
                finish(job, Result::success(std::move(job.written)));
                return -1;
            }
            try {
                job.scores = chat.model.forward(job.openings[job.written.size() - 1], job.cache,
                                                false, m_team.get());
            } catch (const std::exception &failure) {
                finish(job, Result::failure(std::string("the language model failed: ") +
                                            failure.what()));
                return -1;
            }
        }
    }

    void work()
    {
        // The products are split among the lane's own team; the operators
        // between them run on this thread (libtorch's pool spins at every
        // barrier, which a busy machine punishes).
        at::set_num_threads(1);
        m_team = std::make_unique<PartTeam>(std::max(1, m_settings.threadsPerRun));
        c10::InferenceMode inference;
        const LoadedChat *chat = m_loaded.get();
        std::vector<std::unique_ptr<ChatJob>> active;
        for (;;) {
            std::vector<std::unique_ptr<ChatJob>> arriving;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock,
                               [&] { return m_stopping || !m_waiting.empty() || !active.empty(); });
                if (m_stopping) {
                    for (auto &job : m_waiting) {
                        finish(*job, Result::failure("the language model is stopping"));
                    }
                    for (auto &job : active) {
                        finish(*job, Result::failure("the language model is stopping"));
                    }
                    return;
                }
                while (!m_waiting.empty() &&
                       active.size() + arriving.size() < std::size_t(m_settings.batch)) {
                    arriving.push_back(std::move(m_waiting.front()));
                    m_waiting.pop_front();
                }
                // A request that waited past its deadline is answered now.
                for (auto it = m_waiting.begin(); it != m_waiting.end();) {
                    if (std::chrono::steady_clock::now() >= (*it)->deadline) {
                        finish(**it, Result::failure("the language model is busy"));
                        it = m_waiting.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
            for (auto &job : arriving) {
                if (!chat) {
                    finish(*job, Result::failure("the language model cannot be loaded"));
                } else if (begin(*chat, *job)) {
                    active.push_back(std::move(job));
                }
            }
            std::vector<int> tokens;
            std::vector<LlamaKvCache *> caches;
            std::vector<ChatJob *> stepping;
            for (auto it = active.begin(); it != active.end();) {
                const int token = nextToken(*chat, **it);
                if (token < 0) {
                    it = active.erase(it);
                    continue;
                }
                tokens.push_back(token);
                caches.push_back(&(*it)->cache);
                stepping.push_back(it->get());
                ++it;
            }
            if (stepping.empty()) {
                continue;
            }
            try {
                const torch::Tensor scores = chat->model.step(tokens, caches, m_team.get());
                for (std::size_t b = 0; b < stepping.size(); ++b) {
                    stepping[b]->scores = scores[static_cast<long>(b)];
                }
            } catch (const std::exception &failure) {
                for (auto &job : active) {
                    finish(*job, Result::failure(std::string("the language model failed: ") +
                                                 failure.what()));
                }
                active.clear();
            }
        }
    }

    static constexpr std::size_t kFixedReadings = 8;
    NeuralChatSettings m_settings;
    BackgroundModel<LoadedChat> m_loaded;
    std::vector<std::pair<std::string, LlamaKvCache>> m_fixed; // the worker's
    std::unique_ptr<PartTeam> m_team;                          // the worker's
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<ChatJob>> m_waiting;
    bool m_stopping = false;
    std::thread m_worker;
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
