/*
 * Checks the arithmetic behind two bar displays on synthetic sound, with no window and no
 * microphone. The phone half hands little-endian 16-bit chunks to static helpers that turn bytes
 * into a step, sample offsets, a level and weights, then to seeded objects whose random share is
 * bounded, not predicted. The desktop half goes from a tone through an analyzer into a waveform
 * and reads the peaks and rectangles that result. An analyzer gets its format before its samples,
 * and a waveform keeps its bars or peaks between updates, so each test builds its own objects.
 */
#include "PhoneWaveform.h"
#include "FrequencyAnalyzer.h"
#include "FrequencyWaveform.h"

#include "FakeAudioInput.h"

#include <QTest>
#include <QtEndian>
#include <cmath>

// The two live waveforms: the phone form's bars from one chunk of samples,
// and the desktop form's mirrored spectrum bars with their falling peaks.
class TestWaveforms : public QObject
{
    Q_OBJECT

    static QByteArray constantChunk(qsizetype bytes, qint16 value)
    {
        QByteArray chunk(bytes, '\0');
        // The bound leaves a last odd byte at its zero fill: 31 bytes give 15 samples and byte 30
        // stays 0.
        for (qsizetype i = 0; i + 1 < bytes; i += 2) {
            qToLittleEndian(value, chunk.data() + i);
        }
        return chunk;
    }

private slots:
    void weights_data()
    {
        QTest::addColumn<int>("bar");
        QTest::addColumn<double>("expected");
        // Bar 0 sits on a crest of the cosine, so its zero comes from the envelope, 1 − 16/16.
        QTest::newRow("first") << 0 << 0.0;
        // Here the envelope is 0.5 and the cosine gives the zero: 3 · 8/32 is three quarters of a
        // turn.
        QTest::newRow("zero of the wave") << 8 << 0.0;
        QTest::newRow("zero right of the middle") << 24 << 0.0;
        QTest::newRow("middle") << 16 << 1.0;
        // |cos(2π·3·4/32)| · (1 − 12/16) = 0.7071 · 0.25
        QTest::newRow("crest left") << 4 << 0.7071067811865476 * 0.25;
        // |cos(2π·3·31/32)| · (1 − 15/16)
        QTest::newRow("last") << 31 << std::abs(std::cos(2.0 * M_PI * 3.0 * 31 / 32)) / 16.0;
    }

    void weights()
    {
        QFETCH(int, bar);
        QFETCH(double, expected);
        // An absolute tolerance, because QCOMPARE on doubles is relative and would reject a tiny
        // cosine residue against an expected 0.
        QVERIFY2(std::abs(PhoneWaveform::weight(bar) - expected) < 1e-9,
                 qPrintable(QString::number(PhoneWaveform::weight(bar))));
    }

    void weightsStayInRange()
    {
        for (int i = 0; i < PhoneWaveform::BarCount; ++i) {
            QVERIFY(PhoneWaveform::weight(i) >= 0.0);
            QVERIFY(PhoneWaveform::weight(i) <= 1.0);
        }
    }

    void level_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("level");

        // The step is bytes / 32, so 3200 gives 100. Silence sums to 0 but the level is held to at
        // least 20.
        QTest::newRow("3200 bytes, step 100, silent") << QByteArray(3200, '\0') << 100 << 20.0;
        // 32 samples of 1000 / step 100 = 320, limited to 180.
        QTest::newRow("3200 bytes, loud") << constantChunk(3200, 1000) << 100 << 180.0;
        // 32 × 250 / 100 = 80.
        QTest::newRow("3200 bytes, moderate") << constantChunk(3200, -250) << 100 << 80.0;
        // Below 32 bytes there is no whole step per bar. Level −1 is the "leave the bars" answer,
        // and step 0 in the row makes the test skip its step check.
        QTest::newRow("20 bytes changes nothing") << constantChunk(20, 9000) << 0 << -1.0;
        QTest::newRow("31 bytes changes nothing") << constantChunk(31, 9000) << 0 << -1.0;
        // Step 1: samples read at even offsets 0, 0, 2, 2 … 30, 30; never past byte 31.
        QTest::newRow("32 bytes, step 1") << constantChunk(32, 5) << 1 << 160.0;
        // Step 33 is odd: offsets round down to whole samples.
        QTest::newRow("odd step 33") << constantChunk(33 * 32, 60) << 33 << 32.0 * 60 / 33;
        // 1057 / 32 still rounds down to 33. The furthest read is bar 31 at 31 · 33 = 1023,
        // rounded to 1022, so the odd last byte has no effect.
        QTest::newRow("odd length 1057") << constantChunk(1057, 60) << 33 << 32.0 * 60 / 33;
        // −32768 has no positive qint16 counterpart, so its magnitude must be taken in a wider
        // type for the level to reach the limit.
        QTest::newRow("full scale negative") << constantChunk(3200, -32768) << 100 << 180.0;
    }

    void level()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(int, step);
        QFETCH(double, level);
        if (step > 0) {
            QCOMPARE(PhoneWaveform::step(chunk.size()), step);
        }
        QVERIFY2(std::abs(PhoneWaveform::level(chunk) - level) < 1e-9,
                 qPrintable(QString::number(PhoneWaveform::level(chunk))));
    }

    void sampleOffsetsStayInsideTheChunk_data()
    {
        QTest::addColumn<int>("bytes");
        // 32 is the smallest chunk with a step; the others mix odd and even lengths with odd and
        // even steps, such as 99 bytes with step 3.
        for (int bytes : {32, 33, 34, 63, 64, 65, 99, 1057, 3200, 3201}) {
            QTest::newRow(qPrintable(QString::number(bytes))) << bytes;
        }
    }

    void sampleOffsetsStayInsideTheChunk()
    {
        QFETCH(int, bytes);
        const int step = PhoneWaveform::step(bytes);
        for (int i = 0; i < PhoneWaveform::BarCount; ++i) {
            const qsizetype offset = PhoneWaveform::sampleOffset(i, step, bytes);
            QCOMPARE(offset % 2, 0);
            // Both bytes of the sample must lie inside. With 32 bytes, bar 31 rounds to offset 30
            // and reads bytes 30 and 31.
            QVERIFY(offset + 1 < bytes);
            QVERIFY(offset <= qsizetype(i) * step);
        }
    }

    void silentChunkGivesLowBars()
    {
        PhoneWaveform waveform(7);
        QVERIFY(waveform.updateBars(QByteArray(3200, '\0')));
        for (int i = 0; i < PhoneWaveform::BarCount; ++i) {
            const qreal h = waveform.heights()[size_t(i)];
            // Level 20 allows at most 20 · (1 + 0.2) = 24 at the middle bar; bars of weight 0
            // would reach only 4 and are lifted to the minimum of 10.
            QVERIFY2(h >= 10.0 && h <= 24.0, qPrintable(QString::number(h)));
        }
    }

    void loudChunkFollowsTheWeights()
    {
        PhoneWaveform waveform(3);
        QVERIFY(waveform.updateBars(constantChunk(3200, 20000)));
        for (int i = 0; i < PhoneWaveform::BarCount; ++i) {
            const qreal h = waveform.heights()[size_t(i)];
            const qreal base = 180.0 * PhoneWaveform::weight(i);
            // The random share only adds height. Bar 8 has weight 0 and lies between 10 and 36,
            // bar 16 between 180 and 216.
            QVERIFY(h >= std::max(10.0, base) - 1e-9);
            QVERIFY(h <= std::max(10.0, base + 180.0 * 0.2) + 1e-9);
        }
    }

    void shortChunkKeepsTheBars()
    {
        PhoneWaveform waveform(1);
        QVERIFY(waveform.updateBars(constantChunk(3200, 20000)));
        const PhoneWaveform::Heights before = waveform.heights();
        QVERIFY(!waveform.updateBars(constantChunk(20, 20000)));
        // Heights have a random part, so equality shows that the refused chunk did not redraw them
        // either.
        QCOMPARE(waveform.heights(), before);
    }

    void phoneBarGeometry()
    {
        const QRectF bar = PhoneWaveform::barRect(5, 40.0);
        // Bars are 26 apart and 13 wide, centred on y = 90: x = 5 · 26 = 130, y = 90 − 40/2 = 70.
        QCOMPARE(bar, QRectF(130.0, 70.0, 13.0, 40.0));
        QCOMPARE(PhoneWaveform::barRect(31, 10.0).right(), 26.0 * 31 + 13.0);
    }

    void energy_data()
    {
        QTest::addColumn<double>("magnitude");
        QTest::addColumn<double>("energy");
        QTest::newRow("silence") << 0.0 << 0.0;
        QTest::newRow("-60 dB") << 0.001 << 0.0;
        QTest::newRow("below the floor") << 1e-6 << 0.0;
        // Energy maps −60…0 dB linearly to 0…1, and 10^−1.5 is −30 dB, halfway.
        QTest::newRow("-30 dB") << std::pow(10.0, -1.5) << 0.5;
        QTest::newRow("0 dB") << 1.0 << 1.0;
        QTest::newRow("above full scale") << 4.0 << 1.0;
        // NaN fails every ordered comparison, so it can slip through a plain clamp; the check in
        // energy() fails if it comes out.
        QTest::newRow("not a number") << std::nan("") << 0.0;
    }

    void energy()
    {
        QFETCH(double, magnitude);
        QFETCH(double, energy);
        QVERIFY(std::abs(FrequencyWaveform::energy(magnitude) - energy) < 1e-9);
    }

    void bandsMirrorAroundTheMiddle_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("band");
        // The rows fit |position − 16|, so band 16 shows only at the left edge and has no twin on
        // the right.
        QTest::newRow("left edge") << 0 << 16;
        QTest::newRow("left of middle") << 15 << 1;
        QTest::newRow("middle") << 16 << 0;
        QTest::newRow("right edge") << 31 << 15;
    }

    void bandsMirrorAroundTheMiddle()
    {
        QFETCH(int, position);
        QFETCH(int, band);
        QCOMPARE(FrequencyWaveform::bandAt(position), band);
    }

    void bandEdges()
    {
        QCOMPARE(FrequencyWaveform::bandFrom(0), 0.0);
        QCOMPARE(FrequencyWaveform::bandTo(31), 11050.0);
        // Each band is 11050 / 32 = 345.3125 Hz wide, so band 2 ends at 1035.9375 Hz and holds a 1
        // kHz tone.
        QCOMPARE(FrequencyWaveform::bandTo(2), 3 * 11050.0 / 32);
    }

    void peaksRiseAtOnceAndFallByATenth()
    {
        FrequencyWaveform waveform;
        FrequencyWaveform::Values values{};
        values[3] = 1000.0;
        waveform.updatePeaks(values);
        QCOMPARE(waveform.peaks()[3], 1000.0);
        values[3] = 0.0;
        waveform.updatePeaks(values);
        QCOMPARE(waveform.peaks()[3], 900.0);
        values[3] = 500.0;
        waveform.updatePeaks(values);
        // The fall is a tenth of the gap to the new value, not of the peak: 900 − (900 − 500) / 10
        // = 860.
        QCOMPARE(waveform.peaks()[3], 860.0);
        // Band 3 is drawn at positions 13 and 19; half-height 10 % of the peak.
        QCOMPARE(waveform.halfHeight(13), 86.0);
        QCOMPARE(waveform.barRect(19), QRectF(26.0 * 19, 180.0 - 86.0, 13.0, 172.0));
    }

    void toneLightsItsBand_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("hz");
        QTest::newRow("1 kHz, 16 kHz mono") << 16000 << 1 << 1000.0;
        QTest::newRow("1 kHz, 48 kHz stereo") << 48000 << 2 << 1000.0;
        QTest::newRow("1 kHz, 44.1 kHz mono") << 44100 << 1 << 1000.0;
        QTest::newRow("3 kHz, 48 kHz mono") << 48000 << 1 << 3000.0;
    }

    void toneLightsItsBand()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(double, hz);
        FrequencyAnalyzer analyzer;
        analyzer.setFormat(rate, channels);
        analyzer.push(FakeAudioInput::sine(hz, rate, channels, 4096));
        FrequencyWaveform waveform;
        waveform.update(analyzer);

        // 1000 / 345.3 gives band 2, and 3000 / 345.3 gives band 8.
        const int band = int(hz / (11050.0 / 32));
        const double lit = waveform.peaks()[size_t(band)];
        QVERIFY2(lit > 0.9 * 1440.0, qPrintable(QString::number(lit)));
        for (int other = 0; other < FrequencyWaveform::BandCount; ++other) {
            // Two neighbours on each side are exempt, since a tone near a band edge spreads: 1 kHz
            // lies just 36 Hz below the top of band 2.
            if (std::abs(other - band) > 2) {
                QVERIFY2(waveform.peaks()[size_t(other)] < 0.5 * lit,
                         qPrintable(QStringLiteral("band %1: %2")
                                        .arg(other)
                                        .arg(waveform.peaks()[size_t(other)])));
            }
        }
        // The band is drawn on both sides of the middle when it is below 16.
        QCOMPARE(waveform.halfHeight(16 + band), lit * 0.1);
        // Band 0 has only the middle bar, already compared above.
        if (band >= 1) {
            QCOMPARE(waveform.halfHeight(16 - band), lit * 0.1);
        }
    }

    void silenceGivesTheFloor()
    {
        FrequencyAnalyzer analyzer;
        analyzer.setFormat(48000, 2);
        // 4096 frames of two channels with two bytes each.
        analyzer.push(QByteArray(4096 * 4, '\0'));
        FrequencyWaveform waveform;
        waveform.update(analyzer);
        for (int i = 0; i < FrequencyWaveform::BandCount; ++i) {
            QCOMPARE(waveform.peaks()[size_t(i)], 0.0);
            QCOMPARE(waveform.barRect(i).height(), 0.0);
        }
    }

    void bandsAboveNyquistAreSilent()
    {
        // 16 kHz capture: bands above 8 kHz hold no frequency at all.
        FrequencyAnalyzer analyzer;
        analyzer.setFormat(16000, 1);
        analyzer.push(FakeAudioInput::sine(7900.0, 16000, 1, 2048));
        // The tone lies just under the 8 kHz limit, so a range wrongly folded or clamped onto the
        // top frequencies would pick it up.
        QCOMPARE(analyzer.magnitudeForRange(9000.0, 9345.0).left, 0.0f);
        // Proves that the tone did reach the analyzer, without which the zero above would mean
        // little.
        QVERIFY(analyzer.magnitudeForRange(7800.0, 8000.0).left > 0.5f);
    }

    void peaksFallAfterTheToneStops()
    {
        FrequencyAnalyzer analyzer;
        analyzer.setFormat(16000, 1);
        analyzer.push(FakeAudioInput::sine(1000.0, 16000, 1, 2048));
        FrequencyWaveform waveform;
        waveform.update(analyzer);
        const double lit = waveform.peaks()[2];
        analyzer.push(QByteArray(2048 * 2, '\0'));
        waveform.update(analyzer);
        // A full tenth is lost only if band 2 now reads 0, so the pushed silence must have
        // displaced the whole tone from the analysis.
        QVERIFY(std::abs(waveform.peaks()[2] - lit * 0.9) < 1e-6);
    }
};

QTEST_GUILESS_MAIN(TestWaveforms)
#include "tst_waveforms.moc"
