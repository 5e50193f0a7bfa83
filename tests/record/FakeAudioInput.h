/*
 * Stands in for a sound device so that a test decides when samples arrive and when the device
 * fails. A successful start() opens the gate that deliver() checks, suspend() and stop() close it,
 * and only samples passing the gate become samplesCaptured signals. The static sine() makes
 * matching input for deliver() and needs no instance.
 */
#pragma once

#include "AudioInput.h"

#include <QtEndian>
#include <cmath>
#include <numbers>

// A microphone for tests: it "opens" at a chosen format (or refuses to), and
// the test pushes samples through deliver() as the device would.
class FakeAudioInput : public AudioInput
{
    Q_OBJECT

public:
    explicit FakeAudioInput(int rate = 16000, int channels = 1, bool available = true,
                            QObject *parent = nullptr)
        : AudioInput(parent), m_rate(rate), m_channels(channels), m_available(available)
    {
    }

    bool start() override
    {
        // Counted before the availability check, so refused starts count too.
        ++startCalls;
        if (!m_available) {
            setErrorText(QStringLiteral("no device"));
            return false;
        }
        m_active = true;
        // A start also ends an earlier suspension; otherwise deliver() would keep dropping samples
        // after a restart.
        m_suspended = false;
        return true;
    }
    void suspend() override { m_suspended = true; }
    void resume() override { m_suspended = false; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int sampleRate() const override { return m_rate; }
    int channelCount() const override { return m_channels; }

    bool isSuspended() const { return m_suspended; }
    void setAvailable(bool available) { m_available = available; }
    void deliver(const QByteArray &pcm16)
    {
        // Samples pushed while stopped or suspended are dropped, not queued for later.
        if (m_active && !m_suspended) {
            emit samplesCaptured(pcm16);
        }
    }
    // Only signals: m_active stays true, so any stop or cleanup must come from the listener.
    void fail() { emit failed(QStringLiteral("unplugged")); }

    // An interleaved 16-bit sine of the given frequency, the same in every channel.
    static QByteArray sine(double hz, int rate, int channels, int frames, double amplitude = 0.8,
                           int startFrame = 0)
    {
        QByteArray out(qsizetype(frames) * channels * 2, Qt::Uninitialized);
        auto *dst = reinterpret_cast<uchar *>(out.data());
        for (int f = 0; f < frames; ++f) {
            // Counting from startFrame lets consecutive calls join without a phase jump: pieces of
            // 480 frames pass 0, 480, 960.
            const double t = double(startFrame + f) / rate;
            const auto v = qint16(
                std::lround(amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * t)));
            for (int c = 0; c < channels; ++c) {
                qToLittleEndian(v, dst + (f * channels + c) * 2);
            }
        }
        return out;
    }

    int startCalls = 0;

private:
    int m_rate;
    int m_channels;
    bool m_available;
    bool m_active = false;
    bool m_suspended = false;
};
