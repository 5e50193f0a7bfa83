/*
 * Turns each audio chunk into 32 bar heights and places the bars in the drawing field.
 * updateBars() takes one loudness from level(), which reads 32 samples spread over the chunk, and
 * scales it per bar by weight() plus fresh random jitter.
 */
#include "PhoneWaveform.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

PhoneWaveform::PhoneWaveform(quint32 seed) : m_random(seed)
{
    m_heights.fill(MinHeight);
}

qreal PhoneWaveform::weight(int i)
{
    const qreal wave = std::cos(2.0 * std::numbers::pi * 3.0 * i / BarCount);
    return std::abs(wave * (1.0 - std::abs(16.0 - i) / 16.0));
}

int PhoneWaveform::step(qsizetype chunkBytes)
{
    return int(chunkBytes / BarCount);
}

qsizetype PhoneWaveform::sampleOffset(int i, int step, qsizetype chunkBytes)
{
    const qsizetype lastWholeSample = (chunkBytes - 2) & ~qsizetype(1);
    const qsizetype offset = (qsizetype(i) * step) & ~qsizetype(1);
    return std::min(offset, lastWholeSample);
}

qreal PhoneWaveform::level(const QByteArray &chunk)
{
    // The minimum also keeps the step at 1 or more, so the division below is never by zero.
    if (chunk.size() < BarCount) {
        return -1.0;
    }
    const int s = step(chunk.size());
    const auto *bytes = reinterpret_cast<const uchar *>(chunk.constData());
    qreal sum = 0.0;
    for (int i = 0; i < BarCount; ++i) {
        sum += std::abs(int(qFromLittleEndian<qint16>(bytes + sampleOffset(i, s, chunk.size()))));
    }
    // With 3200 bytes the step is 100; 32 samples of magnitude 300 sum to 9600 and give level 96.
    return std::clamp(sum / s, MinLevel, MaxLevel);
}

bool PhoneWaveform::updateBars(const QByteArray &chunk)
{
    const qreal l = level(chunk);
    if (l < 0.0) {
        return false;
    }
    for (int i = 0; i < BarCount; ++i) {
        // At level 96 and jitter 0.1, bar 16 (weight 1) becomes 105.6, while bar 8 (weight 0) gets
        // 9.6 and is raised to 10.
        m_heights[size_t(i)] = std::max(MinHeight, l * (weight(i) + m_jitter(m_random)));
    }
    return true;
}

QRectF PhoneWaveform::barRect(int i, qreal height)
{
    return QRectF(BarPitch * i, CentreY - height / 2.0, BarWidth, height);
}
