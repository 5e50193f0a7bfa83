#include "AudioResampler.h"
#include "CapturePipeline.h"
#include "DesktopRecordPanel.h"
#include "PhoneRecordPanel.h"
#include "PhoneWaveform.h"
#include "WaveformModel.h"

#include "BenchHost.h"
#include "FakeAudioInput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Reads every bar of the rows that changed, as the view's delegates do.
struct ViewReader {
    explicit ViewReader(WaveformModel *model)
    {
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [model, this](const QModelIndex &from, const QModelIndex &to) {
                             for (int row = from.row(); row <= to.row(); ++row) {
                                 const QModelIndex index = model->index(row);
                                 for (int role = WaveformModel::BarXRole; role <= WaveformModel::BarHeightRole; ++role) {
                                     sum += model->data(index, role).toDouble();
                                 }
                             }
                         });
    }
    double sum = 0.0;
};

QByteArray loudChunk(int level)
{
    QByteArray chunk(3200, '\0');
    for (int i = 0; i < 1600; ++i) {
        qToLittleEndian(qint16((i % 2 ? 1 : -1) * level), chunk.data() + i * 2);
    }
    return chunk;
}

// Desktop form: one displayed frame = 16 ms of 48 kHz stereo through the
// pipeline, then the spectrum (two 1024-point transforms), 32 bands, peaks
// and the bar model with its readers.
void BM_DesktopWaveformFrame(benchmark::State &state)
{
    auto *input = new FakeAudioInput(48000, 2);
    DesktopRecordPanel panel(new CapturePipeline(input));
    ViewReader reader(panel.waveform());
    panel.startRecord(QStringLiteral("bench"));
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray samples = FakeAudioInput::sine(300.0 + (frame % 40) * 100.0, 48000, 2, 768, 0.5, frame * 768);
        state.ResumeTiming();
        input->deliver(samples);
        panel.updateFrame();
        ++frame;
    }
    panel.cancel();
    benchmark::DoNotOptimize(reader.sum);
}
BENCHMARK(BM_DesktopWaveformFrame)->Unit(benchmark::kMicrosecond);

// Phone form, main thread: new heights from the capture loop become the
// 32 bar rectangles of the model and reach the readers.
void BM_PhoneWaveformFrame(benchmark::State &state)
{
    WaveformModel model(832.0, 180.0, false);
    ViewReader reader(&model);
    PhoneWaveform waveform(5);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        waveform.updateBars(loudChunk(2000 + (frame++ % 50) * 100));
        const PhoneWaveform::Heights heights = waveform.heights();
        state.ResumeTiming();
        QList<QRectF> rects;
        rects.reserve(PhoneWaveform::BarCount);
        for (int i = 0; i < PhoneWaveform::BarCount; ++i) {
            rects.append(PhoneWaveform::barRect(i, heights[size_t(i)]));
        }
        model.setBars(rects);
    }
    benchmark::DoNotOptimize(reader.sum);
}
BENCHMARK(BM_PhoneWaveformFrame)->Unit(benchmark::kMicrosecond);

// Phone form, worker thread: update_bars of one 100 ms chunk.
void BM_PhoneUpdateBars(benchmark::State &state)
{
    PhoneWaveform waveform(5);
    const QByteArray chunk = loudChunk(4000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(waveform.updateBars(chunk));
    }
}
BENCHMARK(BM_PhoneUpdateBars)->Unit(benchmark::kNanosecond);

// From the host handing out a chunk to the new bars in the model on the
// main thread (worker wake-up, update_bars, the queued notice, the model).
void BM_CaptureToBarsLatency(benchmark::State &state)
{
    BenchHost host;
    PhoneRecordPanel panel(&host);
    panel.startRecord(QStringLiteral("latency"));
    QEventLoop loop;
    QObject::connect(panel.waveform(), &QAbstractItemModel::dataChanged, &loop, &QEventLoop::quit);
    int level = 1000;
    std::vector<double> samples;
    for (auto _ : state) {
        level = level >= 20000 ? 1000 : level + 700;
        const QByteArray chunk = loudChunk(level);
        const auto start = std::chrono::steady_clock::now();
        host.push(chunk);
        loop.exec();
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed * 1e6);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_us"] = samples[samples.size() / 2];
        state.counters["p99_us"] = samples[samples.size() * 99 / 100];
    }
    panel.cancel();
}
BENCHMARK(BM_CaptureToBarsLatency)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// 48 kHz stereo to 16 kHz mono, one second of audio per iteration, in 10 ms pieces.
void BM_Resampler(benchmark::State &state)
{
    const int rate = int(state.range(0));
    const int channels = int(state.range(1));
    const QByteArray second = FakeAudioInput::sine(440.0, rate, channels, rate, 0.5);
    const qsizetype piece = qsizetype(rate / 100) * channels * 2;
    AudioResampler resampler(rate, channels);
    for (auto _ : state) {
        qsizetype produced = 0;
        for (qsizetype at = 0; at < second.size(); at += piece) {
            produced += resampler.process(second.mid(at, piece)).size();
        }
        benchmark::DoNotOptimize(produced);
    }
    // Seconds of audio per second of work.
    state.counters["realtime_x"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Resampler)->Args({48000, 2})->Args({44100, 1})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
