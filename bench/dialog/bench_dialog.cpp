// Free talk written by the language model run in the server, beside the
// scripted engine:
//  - listening: over the learner answers of answers.json, each engine's
//    next teacher line; the replies go to a JSON file that listening.py
//    scores with sentence embeddings (is the reply nearer its own answer
//    than any other?), and the checks' pass rate, words and question marks
//    are counted here;
//  - the real koutou-server over HTTP: a spoken answer sent
//    (getNextQAPair) to the next teacher line's audio received (qxtts),
//    one at a time and 8 conversations at once; the server's memory with
//    the model and without it;
//  - model runs under load: 16 recordings of 60 s scored at once while a
//    3 s recording is sent, with the server's peak memory.
//   bench_dialog [--part listening|server|scoring|all] [--out FILE]
//                [--python PATH] [--binary PATH] [--llm-threads N]
//                [--llm-model HUB_NAME] [--long N] [--long-reference]
#include "FreePort.h"
#include "LocalLlmDialogEngine.h"
#include "NeuralChat.h"
#include "ScriptedDialogEngine.h"
#include "SeedData.h"
#include "ServerChild.h"
#include "SpeechFixture.h"

#include "Base64.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Sent as userId with each HTTP request, and the part before '#' in the conversation ids turn()
// builds.
constexpr const char *kUser = "13800138000";
constexpr const char *kLevel = "A1";

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Nearest rank on a sorted copy, so the caller's order is kept. p runs from 0 (smallest) to 1
// (largest): for 20 values, 0.5 gives index 0.5 * 19 + 0.5 = 10 and 0.99 gives 19.31, cut to 19.
// An empty list gives 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * double(values.size() - 1) + 0.5);
    // The clamp only matters for a p above 1, which would otherwise index past the end.
    return values[std::min(at, values.size() - 1)];
}

struct Answer
{
    std::string question;
    std::string answer;
};

// json::parse throws when the file is missing or malformed, which ends the run. Each item must
// hold both keys as strings.
std::vector<Answer> answers()
{
    std::ifstream in(KOUTOU_BENCH_ANSWERS);
    std::vector<Answer> list;
    for (const auto &item : json::parse(in)) {
        list.push_back({item["question"], item["answer"]});
    }
    return list;
}

std::size_t wordCount(const std::string &text)
{
    std::size_t words = 0;
    bool in = false;
    for (const char c : text) {
        // The cast is needed because isalnum is undefined for negative values, which the bytes of
        // non-ASCII text are wherever char is signed.
        const bool letter = std::isalnum(static_cast<unsigned char>(c)) || c == '\'';
        words += letter && !in ? 1 : 0;
        in = letter;
    }
    return words;
}

// Both engines over the answer set, in process.
int listening(const std::string &outFile, const std::string &python, int threads,
              const std::string &modelName)
{
    // Returns 1 when the model can't be used, 2 when listening.py fails and 0 otherwise; replies
    // refused by the checks are reported but don't change the result.
    const koutou::SeedData seed = koutou::loadSeedData(KOUTOU_SEED_DATA_DIR);
    koutou::ScriptedDialogEngine scripted(seed);
    std::mutex logMutex;
    std::vector<std::string> refusals;
    koutou::neural::NeuralChatSettings settings;
    settings.threadsPerRun = threads;
    // An empty name keeps the model the settings already carry.
    if (!modelName.empty()) {
        settings.model = modelName;
    }
    auto model = koutou::neural::startNeuralChat(
        settings, [](const std::string &why) { std::fprintf(stderr, "%s\n", why.c_str()); });
    if (!model || !model->usable()) {
        std::fprintf(stderr, "the language model is not installed (scripts/install-deps)\n");
        return 1;
    }
    // The fallback gets its own scripted engine, so falling back never touches the instance being
    // measured beside it.
    koutou::LocalLlmDialogEngine local(model, std::make_unique<koutou::ScriptedDialogEngine>(seed),
                                       [&](const std::string &why) {
                                           std::lock_guard lock(logMutex);
                                           refusals.push_back(why);
                                       });
    const std::vector<Answer> set = answers();
    // The arrays run in parallel: index i of each belongs to answer i, so every pass of the loop
    // must push to all of them. "localSuggestions" isn't listed because the first push_back turns
    // the null value made by operator[] into an array.
    json out{{"answers", json::array()}, {"scripted", json::array()}, {"local", json::array()}};
    int passed = 0;
    // Index 0 counts for the scripted engine, 1 for the local one.
    std::size_t shortAndAsking[2] = {0, 0};
    std::vector<double> seconds;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const std::vector<std::string> history{"Teacher:" + set[i].question};
        // Each answer is a conversation of its own, with the same id for both engines: answer 3
        // gets "13800138000#1767000003".
        const std::string id = "13800138000#" + std::to_string(1767000000 + i);
        out["answers"].push_back(set[i].answer);
        const auto s = scripted.nextExchange(id, history, set[i].answer, 90, kLevel);
        out["scripted"].push_back(s.value.teacher.second);
        const auto start = Clock::now();
        // writtenExchange is called directly because it returns the refusal as an error, which is
        // what the pass rate counts. Only this call is timed: a refused attempt is in the seconds,
        // the fallback after it is not.
        const auto written = local.writtenExchange(history, set[i].answer, kLevel);
        seconds.push_back(secondsSince(start));
        std::string reply;
        if (written.ok) {
            ++passed;
            reply = written.value.teacher.second;
            out["localSuggestions"].push_back(written.value.learner.second);
        } else {
            refusals.push_back(written.error);
            // A refused answer still needs a line to keep the arrays aligned, so the engine is
            // asked again through nextExchange.
            reply = local.nextExchange(id, history, set[i].answer, 90, kLevel).value.teacher.second;
            out["localSuggestions"].push_back("");
        }
        out["local"].push_back(reply);
        for (int e = 0; e < 2; ++e) {
            const std::string &line = e == 0 ? s.value.teacher.second : reply;
            // Adds 1 when all three conditions hold. The empty check must come before back(),
            // which is undefined on an empty string; a quote or space after the question mark
            // makes the line not count.
            shortAndAsking[e] += wordCount(line) <= 30 && !line.empty() && line.back() == '?';
        }
        std::printf("%2zu. %s\n    scripted: %s\n    local:    %s%s  (%.2f s)\n", i + 1,
                    set[i].answer.c_str(), s.value.teacher.second.c_str(), reply.c_str(),
                    written.ok ? "" : "  [fell back]", seconds.back());
    }
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before listening.py opens it.
    std::ofstream(outFile) << out.dump(1);
    std::printf("\nrefused by the checks:\n");
    for (const std::string &why : refusals) {
        std::printf("  %s\n", why.c_str());
    }
    const double n = double(set.size());
    std::printf("\n%-48s %10s %10s\n",
                ("over " + std::to_string(set.size()) + " answers (A1)").c_str(), "scripted",
                "local");
    std::printf("%-48s %10s %9.0f%%\n", "checks passed without falling back", "-",
                100.0 * passed / n);
    std::printf("%-48s %9.0f%% %9.0f%%\n", "replies of <= 30 words ending with a question",
                100.0 * shortAndAsking[0] / n, 100.0 * shortAndAsking[1] / n);
    std::printf("%-48s %10s %6.2f / %.2f s\n", "the model's pair, median / p99", "-",
                percentile(seconds, 0.5), percentile(seconds, 0.99));
    if (!python.empty()) {
        // KOUTOU_BENCH_DIR has to be a string literal, as it is joined to its neighbours at
        // compile time.
        const std::string command = python + " " KOUTOU_BENCH_DIR "/listening.py " + outFile;
        return std::system(command.c_str()) == 0 ? 0 : 2;
    }
    std::printf("listening: run %s/listening.py %s from the bench's venv\n", KOUTOU_BENCH_DIR,
                outFile.c_str());
    return 0;
}

// Owns the running server. A pid of -1 means that none is up, which is what callers test after
// startServer().
struct Server
{
    std::unique_ptr<koutou::test::ServerChild> child;
    pid_t pid = -1;
    int port = 0;
};

// Each setting becomes its own "--engine" and value pair of arguments. If the child doesn't get
// ready, its error is printed and the returned pid stays -1.
Server startServer(const std::string &binary, const std::vector<std::string> &engineSettings)
{
    koutou::test::ServerChildOptions options;
    options.binary = binary;
    for (const std::string &setting : engineSettings) {
        options.arguments.push_back("--engine");
        options.arguments.push_back(setting);
    }
    Server server;
    server.child = std::make_unique<koutou::test::ServerChild>(std::move(options));
    if (!server.child->ready()) {
        std::fprintf(stderr, "%s\n", server.child->error().c_str());
        return server;
    }
    server.pid = server.child->pid();
    server.port = server.child->port();
    // The engines load beside the first requests: wait until the memory
    // stops growing (at most two minutes).
    long settled = koutou::test::processStatusKib(server.pid, "VmRSS");
    // 40 steps of 3 s make the two minutes. Growth under 4096 KiB within one step counts as
    // steady, and so does shrinking, since the difference is then negative. A server still growing
    // at the end is used as it is.
    for (int step = 0; step < 40; ++step) {
        sleep(3);
        const long now = koutou::test::processStatusKib(server.pid, "VmRSS");
        const bool steady = now - settled < 4096;
        settled = now;
        if (steady) {
            break;
        }
    }
    return server;
}

void stopServer(Server &server)
{
    // Destroying the child is the only step taken here to end the process, so nothing may use the
    // pid or port afterwards.
    server.child.reset();
    server.pid = -1;
}

// Makes a new client for each call, so threads can post at once without sharing one. A transport
// failure comes back as retCode -1, which lets callers test a single field; the HTTP status itself
// isn't looked at.
json post(int port, const std::string &path, const json &body)
{
    httplib::Client client("127.0.0.1", port);
    // Ten minutes, so that a request waiting behind others in the server is measured and not cut
    // off.
    client.set_read_timeout(600, 0);
    client.set_write_timeout(600, 0);
    const auto reply = client.Post(path, body.dump(), "application/x-www-form-urlencoded");
    if (!reply) {
        return json{{"retCode", -1}};
    }
    return json::parse(reply->body, nullptr, false);
}

// Encodes the bare 16-bit samples in the machine's byte order, two bytes each, with no header
// added.
std::string spokenBase64(const std::string &text)
{
    const std::vector<std::int16_t> pcm = koutou::fixture::spokenAt16k(text);
    std::vector<std::uint8_t> bytes(pcm.size() * 2);
    std::memcpy(bytes.data(), pcm.data(), bytes.size());
    return koutou::base64::encode(bytes);
}

// One free-talk turn: the answer sent to the teacher's next audio received.
struct Turn
{
    // Counted from the same start as pairSeconds, so it includes it; the difference is the speech
    // request. It stays 0 when the next pair fails, as no audio is then asked for.
    double seconds = 0;
    double pairSeconds = 0; // until the next pair came (recognition and the engine)
    bool ok = false;
    std::string teacher;
};

// Opens the conversation first, outside the timing, then times the two requests one after the
// other. The index makes the conversation id, so turns must not share one: serverPart() uses 0 to
// 19 singly, 100 to 123 in parallel and 999 for the warm-up.
Turn turn(int port, const Answer &answer, const std::string &audio, int index)
{
    const std::string conversation = std::string(kUser) + "#" + std::to_string(1767000000 + index);
    post(port, "/logic/api/getFirstQAPair",
         {{"userId", kUser}, {"requestId", conversation}, {"userLevel", kLevel}});
    const auto start = Clock::now();
    const json next = post(port, "/logic/api/getNextQAPair",
                           {{"userId", kUser},
                            {"voiceId", conversation + "#1#1767000100#R"},
                            {"userLevel", kLevel},
                            {"audioData", audio},
                            {"history", {"Teacher:" + answer.question}}});
    Turn result;
    result.pairSeconds = secondsSince(start);
    // A reply without retCode counts as failed too, because the default is -1.
    if (next.value("retCode", -1) != 0) {
        std::fprintf(stderr, "getNextQAPair failed: %s\n", next.dump().substr(0, 300).c_str());
        return result;
    }
    // The second element of the first pair is the teacher's text, which the next request has
    // spoken.
    result.teacher = next["nextQA"][0][1];
    const json speech = post(port, "/logic/contentGen/qxtts/realtime",
                             {{"userId", kUser},
                              {"speakerId", "1"},
                              {"data", result.teacher},
                              {"speed", 1.0},
                              {"voiceId", conversation + "#2#1767000101#T"}});
    result.ok = speech.value("retCode", -1) == 0;
    if (!result.ok) {
        std::fprintf(stderr, "qxtts failed: %s\n", speech.dump().substr(0, 300).c_str());
    }
    result.seconds = secondsSince(start);
    return result;
}

// Runs the same turns against a new server for each backend, one server at a time, so neither the
// memory nor the load of one is in the figures of the other.
int serverPart(const std::string &binary, int threads)
{
    const std::vector<Answer> set = answers();
    std::vector<std::string> audio;
    // At most 20 recordings, made before any server starts so that producing them isn't timed.
    // audio[i] always belongs to set[i].
    for (std::size_t i = 0; i < 20 && i < set.size(); ++i) {
        audio.push_back(spokenBase64(set[i].answer));
    }
    std::printf("\n%-40s %12s %12s\n", "koutou-server over HTTP", "scripted", "local");
    // In all these arrays index 0 is the scripted backend and 1 the local one.
    double settled[2] = {0, 0};
    std::vector<double> one[2];
    std::vector<double> eight[2];
    std::vector<double> eightPairs[2];
    int failures[2] = {0, 0};
    for (int e = 0; e < 2; ++e) {
        Server server =
            startServer(binary, {e == 0 ? "llm.backend=scripted" : "llm.backend=local"});
        if (server.pid < 0) {
            std::fprintf(stderr, "koutou-server did not start\n");
            return 1;
        }
        // Read before the first turn, so this is the memory after loading and not after use.
        settled[e] = koutou::test::processStatusKib(server.pid, "VmRSS") / 1024.0;
        // The result is dropped, which keeps first-use costs out of the medians.
        turn(server.port, set[0], audio[0], 999); // the first run of every engine
        for (std::size_t i = 0; i < audio.size(); ++i) {
            const Turn t = turn(server.port, set[i], audio[i], int(i));
            failures[e] += t.ok ? 0 : 1;
            one[e].push_back(t.seconds);
        }
        // Three rounds of 8 give 24 samples. The index wraps over the recordings: with 20 of them,
        // round 2 and c = 4 give 20 % 20 = 0, the first again.
        for (int round = 0; round < 3; ++round) {
            std::vector<std::thread> clients;
            std::mutex mutex;
            for (int c = 0; c < 8; ++c) {
                // c is copied because the loop changes it while the threads run; round can be a
                // reference since all threads are joined before it moves on.
                clients.emplace_back([&, c] {
                    const std::size_t i = std::size_t(round * 8 + c) % audio.size();
                    const Turn t = turn(server.port, set[i], audio[i], 100 + round * 8 + c);
                    // Taken only after the turn is over, so that the lock guards the shared lists
                    // without making the conversations wait for each other.
                    std::lock_guard lock(mutex);
                    failures[e] += t.ok ? 0 : 1;
                    eight[e].push_back(t.seconds);
                    eightPairs[e].push_back(t.pairSeconds);
                });
            }
            for (std::thread &client : clients) {
                client.join();
            }
        }
        stopServer(server);
    }
    std::printf("%-40s %9.2f s %9.2f s\n", "answer sent to teacher audio, median",
                percentile(one[0], 0.5), percentile(one[1], 0.5));
    std::printf("%-40s %9.2f s %9.2f s\n", "  p99", percentile(one[0], 0.99),
                percentile(one[1], 0.99));
    std::printf("%-40s %9.2f s %9.2f s\n", "8 conversations at once, slowest",
                percentile(eight[0], 1), percentile(eight[1], 1));
    std::printf("%-40s %9.2f s %9.2f s\n", "  median", percentile(eight[0], 0.5),
                percentile(eight[1], 0.5));
    // Ranked on its own, so the slowest pair here needn't come from the slowest turn above.
    std::printf("%-40s %9.2f s %9.2f s\n", "  of it the next pair, slowest",
                percentile(eightPairs[0], 1), percentile(eightPairs[1], 1));
    std::printf("%-40s %9.2f s %9.2f s\n", "  of it the next pair, median",
                percentile(eightPairs[0], 0.5), percentile(eightPairs[1], 0.5));
    // The model's share is the difference between two separate servers, printed with its sign.
    std::printf("%-40s %8.0f MiB %8.0f MiB  (model: %+.0f MiB)\n", "server settled", settled[0],
                settled[1], settled[1] - settled[0]);
    std::printf("%-40s %12d %12d\n", "failed turns", failures[0], failures[1]);
    // Failed turns show only in the table; the part still succeeds.
    return 0;
}

// 16 recordings of 60 s scored at once, and a 3 s one sent meanwhile.
int scoringPart(const std::string &binary, bool longReference, int longCount)
{
    std::vector<std::int16_t> minute;
    const auto &sentences = koutou::fixture::everydaySentences();
    std::string reference;
    // Goes round the sentences, each followed by 8000 zero samples (half a second), until there
    // are at least 960000 samples, and collects the same text as the reference.
    for (std::size_t i = 0; minute.size() < 60 * 16000; ++i) {
        const std::string &sentence = sentences[i % sentences.size()];
        const auto pcm = koutou::fixture::spokenAt16k(sentence);
        minute.insert(minute.end(), pcm.begin(), pcm.end());
        minute.insert(minute.end(), 8000, 0);
        reference += (reference.empty() ? "" : " ") + sentence;
    }
    // Cuts the overshoot of the last sentence or pause, so the recording lasts exactly 60 s.
    minute.resize(60 * 16000);
    const auto encode = [](const std::vector<std::int16_t> &pcm) {
        std::vector<std::uint8_t> bytes(pcm.size() * 2);
        std::memcpy(bytes.data(), pcm.data(), bytes.size());
        return koutou::base64::encode(bytes);
    };
    const std::string longAudio = encode(minute);
    // The reference of the long recordings is one short sentence (as the
    // red-team's bodies): the model runs' cost is the sound's, and aligning
    // a whole minute of text is the scoring's own cost (measured alone
    // with --long-reference).
    if (!longReference) {
        reference = "Good morning, how are you?";
    }
    std::vector<std::int16_t> shortPcm = koutou::fixture::spokenAt16k("Good morning, how are you?");
    // Makes it exactly 48000 samples: a shorter recording is filled with silence, a longer one
    // cut.
    shortPcm.resize(3 * 16000, 0);
    const std::string shortAudio = encode(shortPcm);

    Server server = startServer(binary, {"llm.backend=scripted"});
    if (server.pid < 0) {
        return 1;
    }
    // i only goes into the voiceId. The runs made alone use 0, the parallel ones 1 to longCount
    // and the short one among them 99, which stays free because main() limits longCount to 64.
    const auto score = [&](const std::string &text, const std::string &audio, int i) {
        return post(server.port, "/logic/api/qxScore",
                    {{"userId", kUser},
                     {"text", text},
                     {"voiceId", "bench#" + std::to_string(i) + "#1"},
                     {"audioData", audio}});
    };
    // A first run of each model, then the quiet memory.
    score("Good morning, how are you?", shortAudio, 0);
    const auto shortAlone = Clock::now();
    score("Good morning, how are you?", shortAudio, 0);
    const double shortQuiet = secondsSince(shortAlone);
    // Run before the baseline is read, so memory the server keeps after one long recording is part
    // of the baseline, and the rise measured later comes from many at once.
    const auto longAlone = Clock::now();
    const bool longOk = score(reference, longAudio, 0).value("retCode", -1) == 0;
    std::printf("one 60 s recording alone: %s in %.1f s\n", longOk ? "scored" : "FAILED",
                secondsSince(longAlone));
    sleep(2);
    const double baseline = koutou::test::processStatusKib(server.pid, "VmRSS") / 1024.0;
    std::atomic<bool> running{true};
    // Needs no lock: only the sampler touches it while running, and it is read here again after
    // the join.
    double peak = baseline;
    std::thread sampler([&] {
        while (running) {
            peak = std::max(peak, koutou::test::processStatusKib(server.pid, "VmRSS") / 1024.0);
            // Samples about every 20 ms, so a shorter peak can be missed.
            usleep(20000);
        }
    });
    const auto start = Clock::now();
    std::vector<std::thread> clients;
    std::atomic<int> scored{0};
    // Sized beforehand so that each thread writes its own element without a lock; the vector must
    // not be resized while they run.
    std::vector<double> longSeconds(static_cast<std::size_t>(longCount));
    for (int c = 0; c < longCount; ++c) {
        clients.emplace_back([&, c] {
            const auto begin = Clock::now();
            scored += score(reference, longAudio, c + 1).value("retCode", -1) == 0 ? 1 : 0;
            longSeconds[c] = secondsSince(begin);
        });
    }
    // Gives the long recordings time to be sent and taken up before the short one arrives.
    sleep(2);
    const auto shortStart = Clock::now();
    const bool shortOk =
        score("Good morning, how are you?", shortAudio, 99).value("retCode", -1) == 0;
    const double shortSeconds = secondsSince(shortStart);
    for (std::thread &client : clients) {
        client.join();
    }
    const double allSeconds = secondsSince(start);
    // The order matters: the sampler has to run until the last client is done, and must be joined
    // before stopServer(), which changes the pid it reads.
    running = false;
    sampler.join();
    stopServer(server);
    std::printf("\n%d recordings of 60 s scored at once\n", longCount);
    // Percentiles 0 and 1 are the fastest and the slowest recording.
    std::printf("  scored %d/%d in %.1f s (each %.1f-%.1f s)\n", scored.load(), longCount,
                allSeconds, percentile(longSeconds, 0), percentile(longSeconds, 1));
    // The goals are printed for the reader; missing them doesn't change the return value.
    std::printf("  memory: settled %.0f MiB, peak %.0f MiB (+%.0f MiB, goal <= +2560)\n", baseline,
                peak, peak - baseline);
    std::printf("  a 3 s recording meanwhile: %s in %.2f s (alone %.2f s; goal <= 2 s)\n",
                shortOk ? "scored" : "FAILED", shortSeconds, shortQuiet);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string part = "all";
    std::string out =
        (std::filesystem::temp_directory_path() / "bench_dialog_replies.json").string();
    std::string python;
    std::string binary = KOUTOU_SERVER_BINARY;
    int threads = 3;
    bool longReference = false;
    int longCount = 16;
    std::string modelName;
    // Looked for on its own because this flag has no value, unlike the options below.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--long-reference") {
            longReference = true;
        }
    }
    // Names are read at positions 1, 3, 5 and so on, each with its value after it. Unknown names
    // are passed over with their value, and a last name without one is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--part") {
            part = argv[i + 1];
        } else if (name == "--out") {
            out = argv[i + 1];
        } else if (name == "--python") {
            python = argv[i + 1];
        } else if (name == "--llm-threads") {
            // std::stoi throws on text that isn't a number; zero or less becomes 1.
            threads = std::max(1, std::stoi(argv[i + 1]));
        } else if (name == "--llm-model") {
            modelName = argv[i + 1];
        } else if (name == "--long") {
            longCount = std::clamp(std::stoi(argv[i + 1]), 1, 64);
        } else if (name == "--binary") {
            binary = argv[i + 1];
        }
    }
    // A failed part doesn't stop the ones after it. Their results are joined bit by bit: 2 from
    // listening and 1 from the server part exit with 3.
    int status = 0;
    if (part == "all" || part == "listening") {
        status |= listening(out, python, threads, modelName);
    }
    if (part == "all" || part == "server") {
        status |= serverPart(binary, threads);
    }
    if (part == "all" || part == "scoring") {
        status |= scoringPart(binary, longReference, longCount);
    }
    return status;
}
