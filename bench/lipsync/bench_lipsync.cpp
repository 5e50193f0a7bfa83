#include "AudioDeviceLibrary.h"
#include "AudioDevices.h"
#include "ClockAudioOutput.h"
#include "ManualAudioClock.h"
#include "Mp3Decoder.h"
#include "Mp3Fixture.h"
#include "QXAIHuman.h"
#include "QXAIProxy.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"
#include "QXVisemeFrameBuilder.h"
#include "QXVisemeFrameSet.h"
#include "ReferenceLipTimeline.h"
#include "ScriptedHttpServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr double FramePeriodMs = 50.0;      // 20 lip frames per second
constexpr double DisplayMs = 1000.0 / 60.0; // a 60 Hz display
constexpr int UtteranceMs = 30000;

// A 30-second utterance as speech synthesis times it: phonemes of 40 to
// 180 ms, now and then two visemes sharing a time, and pauses.
QJsonArray utterance(int lengthMs)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> viseme(1, 21);
    std::uniform_int_distribution<int> phoneme(40, 180);
    std::uniform_int_distribution<int> percent(0, 99);
    QJsonArray list;
    int total = 0;
    while (total < lengthMs) {
        int ms = phoneme(random);
        QString ids = QString::number(viseme(random));
        const int roll = percent(random);
        if (roll < 8) {
            ids = QStringLiteral("0");
            ms = 150 + 2 * phoneme(random);
        } else if (roll < 20) {
            ids += QLatin1Char(' ') + QString::number(viseme(random));
        }
        ms = qMin(ms, lengthMs - total);
        list.append(QJsonArray{ids, ms});
        total += ms;
    }
    return list;
}

AudioClip silence(int ms)
{
    return AudioClip::pcm16(QByteArray(16000 * 2 * ms / 1000, '\0'), 16000);
}

struct ErrorStats
{
    double max = 0;
    double sum = 0;
    int frames = 0;
    int late = 0;
    // The frame shown at a displayed frame against the one due then: 0
    // when they agree, else how long the due one has waited.
    void add(const QString &shown, const ReferenceLipTimeline &reference, double atMs)
    {
        double dueSince = 0;
        const QString due = reference.frameAt(atMs, &dueSince);
        const double error = shown == due ? 0.0 : atMs - dueSince;
        max = qMax(max, error);
        sum += error;
        late += error > 0 ? 1 : 0;
        ++frames;
    }
    void report(benchmark::State &state) const
    {
        state.counters["max_error_ms"] = max;
        state.counters["mean_error_ms"] = frames ? sum / frames : 0;
        state.counters["displayed_frames"] = frames;
        state.counters["frames_behind"] = late;
    }
};

// The whole utterance on the manual clock. The avatar looks at its frames
// every 16 ms (its refresh timer) while the display shows one every
// 16.67 ms: each displayed frame shows what the last refresh chose.
void BM_LipSyncFakeClock(benchmark::State &state)
{
    const QJsonArray list = utterance(UtteranceMs);
    const ReferenceLipTimeline reference(list, FramePeriodMs);
    const bool refreshAtDisplay = state.range(0) == 1;
    ErrorStats stats;
    for (auto _ : state) {
        ManualAudioClock clock;
        QXAIHuman avatar;
        avatar.setActive(false);
        avatar.player()->setOutput(new ClockAudioOutput(&clock));
        avatar.playSpeech(silence(UtteranceMs), list, QStringLiteral("bench"));
        stats = ErrorStats();
        qint64 nowUs = 0;
        qint64 nextRefreshUs = 0;
        for (int frame = 1; nowUs < qint64(UtteranceMs - 20) * 1000; ++frame) {
            const auto displayUs = qint64(frame * DisplayMs * 1000);
            if (refreshAtDisplay) {
                nextRefreshUs = displayUs;
            }
            while (nextRefreshUs <= displayUs) {
                clock.advanceUSecs(nextRefreshUs - nowUs);
                nowUs = nextRefreshUs;
                avatar.refreshFrames();
                nextRefreshUs += 16000;
            }
            clock.advanceUSecs(displayUs - nowUs);
            nowUs = displayUs;
            stats.add(avatar.currentFrameId(), reference,
                      double(avatar.player()->positionUSecs()) / 1000.0);
        }
    }
    stats.report(state);
}
BENCHMARK(BM_LipSyncFakeClock)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("refresh_at_display")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The whole utterance in real time, through the sound card when there is
// one (else silently against the monotonic clock), with the avatar's own
// refresh timer and a 60 Hz "display" timer that samples what is shown.
void BM_LipSyncRealTime(benchmark::State &state)
{
    const QJsonArray list = utterance(UtteranceMs);
    const ReferenceLipTimeline reference(list, FramePeriodMs);
    ErrorStats stats;
    double sinkAheadMax = 0;
    double sinkBehindMax = 0;
    const AudioDevices *devices = AudioDeviceLibrary::devices();
    const bool device = devices && devices->hasOutputDevice();
    for (auto _ : state) {
        QXAIHuman avatar;
        QEventLoop loop;
        QObject::connect(&avatar, &QXAIHuman::aihuman_speak_end, &loop, &QEventLoop::quit);
        QTimer display;
        display.setTimerType(Qt::PreciseTimer);
        display.setInterval(16);
        QElapsedTimer wall;
        QObject::connect(&display, &QTimer::timeout, &avatar, [&] {
            const double positionMs = double(avatar.player()->positionUSecs()) / 1000.0;
            stats.add(avatar.currentFrameId(), reference, positionMs);
            const double drift = positionMs - double(wall.nsecsElapsed()) / 1e6;
            sinkAheadMax = qMax(sinkAheadMax, drift);
            sinkBehindMax = qMax(sinkBehindMax, -drift);
        });
        avatar.playSpeech(silence(UtteranceMs), list, QStringLiteral("bench"));
        wall.start();
        display.start();
        loop.exec();
    }
    stats.report(state);
    state.counters["sound_device"] = device ? 1 : 0;
    state.counters["position_ahead_of_wall_max_ms"] = sinkAheadMax;
    state.counters["position_behind_wall_max_ms"] = sinkBehindMax;
}
BENCHMARK(BM_LipSyncRealTime)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The speech reply of a five-second sentence, from QXSpeak to the first lip
// frame over loopback HTTP: the request, the reply's JSON and Base64, MP3
// decoding, the lip animation and the first frame.
void BM_ReplyToFirstLipFrame(benchmark::State &state)
{
    ScriptedHttpServer server;
    server.start();
    QXClientConf::instance()->setQXLogicServerUrl(server.baseUrl().toString());
    const QJsonArray list = utterance(5000);
    const QByteArray mp3 = Mp3Fixture::toneMp3(22050, 5000);
    const QJsonObject reply{{"retCode", 0},
                            {"mp3Data", QString::fromLatin1(mp3.toBase64())},
                            {"voiceId", "v"},
                            {"sampleRate", 22050},
                            {"visemeList", list}};
    server.setReply(
        "/logic/contentGen/qxtts/realtime",
        ScriptedHttpServer::Reply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    QXAIHuman avatar;
    avatar.setActive(false);
    for (auto _ : state) {
        QEventLoop loop;
        const auto started =
            QObject::connect(&avatar, &QXAIHuman::aihuman_speak_start, &loop, &QEventLoop::quit);
        avatar.QXSpeak(QStringLiteral("A five second sentence."));
        loop.exec();
        QObject::disconnect(started);
        state.PauseTiming();
        avatar.stopSpeak();
        server.clearRequests();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplyToFirstLipFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of it after the reply is read: the clip decoded and started,
// the lip animation built, the first frame shown.
void BM_SpeechArrivalToFirstFrame(benchmark::State &state)
{
    const QJsonArray list = utterance(5000);
    const AudioClip clip = AudioClip::mp3(Mp3Fixture::toneMp3(22050, 5000));
    ManualAudioClock clock;
    QXAIHuman avatar;
    avatar.setActive(false);
    avatar.player()->setOutput(new ClockAudioOutput(&clock));
    for (auto _ : state) {
        avatar.playSpeech(clip, list, QStringLiteral("bench"));
        benchmark::DoNotOptimize(avatar.currentFrameId());
    }
}
BENCHMARK(BM_SpeechArrivalToFirstFrame)->Unit(benchmark::kMillisecond);

// The controller's work per displayed frame while the teacher speaks.
void BM_RefreshFrame(benchmark::State &state)
{
    const QJsonArray list = utterance(UtteranceMs);
    ManualAudioClock clock;
    QXAIHuman avatar;
    avatar.setActive(false);
    avatar.player()->setOutput(new ClockAudioOutput(&clock));
    avatar.playSpeech(silence(UtteranceMs), list, QStringLiteral("bench"));
    for (auto _ : state) {
        clock.advanceUSecs(16667);
        avatar.refreshFrames();
        if (!avatar.isSpeaking()) {
            state.PauseTiming();
            avatar.playSpeech(silence(UtteranceMs), list, QStringLiteral("bench"));
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RefreshFrame)->Unit(benchmark::kMicrosecond);

// Decoding a 30-second MP3 of synthesised speech's format (22.05 kHz mono).
void BM_DecodeMp3(benchmark::State &state)
{
    const QByteArray mp3 = Mp3Fixture::toneMp3(22050, int(state.range(0)) * 1000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Mp3Decoder::decode(mp3).pcm.size());
    }
    state.counters["mp3_kb"] = double(mp3.size()) / 1024.0;
}
BENCHMARK(BM_DecodeMp3)->Arg(5)->Arg(30)->ArgName("seconds")->Unit(benchmark::kMillisecond);

// Building the lip animation of a 30-second viseme list.
void BM_BuildLipAnimation(benchmark::State &state)
{
    const QJsonArray list = utterance(UtteranceMs);
    const QXVisemeFrameSet frames =
        QXVisemeFrameSet::fromFolder(QStringLiteral(":/Koutou/assets/viseme"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            QXVisemeFrameBuilder::build(QStringLiteral("bench"), list, 20, frames).frames().size());
    }
    state.counters["entries"] = list.size();
}
BENCHMARK(BM_BuildLipAnimation)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QXClientConf conf;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
