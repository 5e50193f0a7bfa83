/*
 * Runs the recording panel, the resampler, the sample conversion and the WAV writer without real
 * sound hardware. In the panel tests a Rig joins a FakeAudioInput to a CapturePipeline and a
 * DesktopRecordPanel; pushed samples travel through them, and the results are read from signal
 * spies and from the recordings folder. The later tests call AudioResampler, QtAudioInput and
 * WavWriter directly. The tests share one temporary folder, which is emptied of files after each
 * run so that folder listings can be compared exactly.
 */
#include "AudioResampler.h"
#include "CapturePipeline.h"
#include "DesktopRecordPanel.h"
#include "QtAudioInput.h"
#include "WavWriter.h"
#include "WaveformModel.h"

#include "FakeAudioInput.h"
#include "WavFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>

namespace {

// Dominant frequency of 16-bit mono samples, from their zero crossings.
double zeroCrossingHz(const QByteArray &pcm, int rate)
{
    // The first sample is read before the loop, so pcm must hold at least one.
    const auto *s = reinterpret_cast<const uchar *>(pcm.constData());
    const qsizetype n = pcm.size() / 2;
    int crossings = 0;
    qint16 previous = qFromLittleEndian<qint16>(s);
    for (qsizetype i = 1; i < n; ++i) {
        const qint16 v = qFromLittleEndian<qint16>(s + i * 2);
        if ((previous < 0) != (v < 0)) {
            ++crossings;
        }
        previous = v;
    }
    // A sine changes sign twice per period: 880 crossings in one second give 440 Hz.
    return crossings / 2.0 / (double(n) / rate);
}

double peakAmplitude(const QByteArray &pcm)
{
    // Scaled by 32767 as in FakeAudioInput::sine(), so a tone made with amplitude 0.5 measures
    // about 0.5 here.
    const auto *s = reinterpret_cast<const uchar *>(pcm.constData());
    int peak = 0;
    for (qsizetype i = 0; i < pcm.size() / 2; ++i) {
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(s + i * 2))));
    }
    return peak / 32767.0;
}

} // namespace

// The desktop form of the recording panel over a scripted microphone: the
// clip is always 16 000 Hz mono, confirmed clips land as WAV files named
// after their voice id inside the recordings folder, cancel writes nothing,
// and a missing or failing microphone is told to the learner.
class TestDesktopRecord : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // One recording setup per test. The member order matters: members are initialised as declared,
    // so input must come before the panel that is built on it, and the panel before the spies that
    // connect to it. The Rig keeps input as a plain pointer for scripting the device and does not
    // delete it.
    struct Rig
    {
        explicit Rig(const QString &dir, int rate = 16000, int channels = 1, bool available = true)
            : input(new FakeAudioInput(rate, channels, available)),
              panel(new CapturePipeline(input)), start(&panel, &RecordPanel::qxrecord_start),
              stop(&panel, &RecordPanel::qxrecord_stop),
              cancel(&panel, &RecordPanel::qxrecord_cancel),
              unavailable(&panel, &RecordPanel::record_unavailable)
        {
            panel.setRecordingsDir(dir);
        }
        FakeAudioInput *input;
        DesktopRecordPanel panel;
        QSignalSpy start;
        QSignalSpy stop;
        QSignalSpy cancel;
        QSignalSpy unavailable;
    };

private slots:
    void initTestCase()
    {
        // The spies store signal arguments as QVariants, from which the tests take the AudioClip
        // back out.
        qRegisterMetaType<AudioClip>();
        QVERIFY(m_dir.isValid());
    }

    // Qt Test runs this after each test function and each data row. It removes files but no
    // subfolders, so a test that makes a folder must remove it itself.
    void cleanup()
    {
        QDir dir(m_dir.path());
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
            dir.remove(name);
        }
    }

    void confirmWritesA16kMonoWav_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("16 kHz mono device") << 16000 << 1;
        QTest::newRow("48 kHz stereo device") << 48000 << 2;
        QTest::newRow("44.1 kHz mono device") << 44100 << 1;
    }

    void confirmWritesA16kMonoWav()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        Rig rig(m_dir.path(), rate, channels);
        QVERIFY(rig.input->isActive()); // the input starts with the panel
        rig.panel.startRecord(QStringLiteral("abc"));
        QCOMPARE(rig.start.size(), 1);
        // One second of a 440 Hz tone in ten pieces.
        for (int i = 0; i < 10; ++i) {
            // The start frame moves on by one piece each time, 4800 frames at 48 kHz, which keeps
            // the tone continuous; phase jumps would disturb the zero-crossing count below.
            rig.input->deliver(
                FakeAudioInput::sine(440.0, rate, channels, rate / 10, 0.5, i * (rate / 10)));
        }
        rig.panel.confirm();
        QCOMPARE(rig.stop.size(), 1);
        QVERIFY(rig.input->isSuspended()); // each stop pauses the input
        const AudioClip clip = rig.stop.constFirst().at(1).value<AudioClip>();
        QCOMPARE(clip.mixRate, 16000);
        QCOMPARE(clip.stereo, false);
        // One second should give 16000 samples of two bytes. The 64 samples of slack are 4 ms,
        // room for resampling at the edges.
        QVERIFY2(std::abs(clip.data.size() / 2 - 16000) <= 64,
                 qPrintable(QString::number(clip.data.size())));

        const WavFile wav = WavFile::read(QDir(m_dir.path()).filePath(QStringLiteral("abc.wav")));
        QVERIFY(wav.valid);
        QCOMPARE(wav.audioFormat, quint16(1));
        QCOMPARE(wav.channels, quint16(1));
        QCOMPARE(wav.sampleRate, quint32(16000));
        // 16000 frames per second times 2 bytes per mono frame.
        QCOMPARE(wav.byteRate, quint32(32000));
        QCOMPARE(wav.blockAlign, quint16(2));
        QCOMPARE(wav.bitsPerSample, quint16(16));
        // The file must hold exactly the bytes that the stop signal carried, not a second
        // conversion of them.
        QCOMPARE(wav.samples, clip.data);
        QVERIFY(std::abs(zeroCrossingHz(wav.samples, 16000) - 440.0) < 5.0);
        QDir dir(m_dir.path());
        // Hidden files are listed as well, so a leftover temporary file would fail the comparison.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("abc.wav")});
    }

    void secondConfirmReplacesTheFile()
    {
        Rig rig(m_dir.path());
        // The longer recording comes first, so a file that was overwritten without being shortened
        // would be noticed.
        for (int len : {1600, 800}) {
            rig.panel.startRecord(QStringLiteral("abc"));
            rig.input->deliver(FakeAudioInput::sine(300.0, 16000, 1, len));
            rig.panel.confirm();
        }
        // The size is in bytes: the second recording has 800 samples, so 1600 bytes, where the
        // first had 3200. A file with a leftover tail would fail the length checks in
        // WavFile::read() and give no samples.
        QCOMPARE(
            WavFile::read(QDir(m_dir.path()).filePath(QStringLiteral("abc.wav"))).samples.size(),
            1600);
    }

    // Samples have already been captured when cancel() comes, so this shows that they are
    // discarded and that no stop signal goes out beside the cancel signal.
    void cancelWritesNoFile()
    {
        Rig rig(m_dir.path());
        rig.panel.startRecord(QStringLiteral("abc"));
        rig.input->deliver(FakeAudioInput::sine(300.0, 16000, 1, 1600));
        rig.panel.cancel();
        QCOMPARE(rig.cancel.size(), 1);
        QCOMPARE(rig.stop.size(), 0);
        QVERIFY(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // The rows fix the naming rule: slashes, backslashes, dots and control characters each become
    // one underscore, while # and Chinese characters stay. Thus "../../etc/x" starts with six
    // underscores, two for each pair of dots and one for each slash after them. An empty id falls
    // back to a fixed name.
    void unsafeVoiceIdsStayInsideTheFolder_data()
    {
        QTest::addColumn<QString>("voiceId");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "abc"
                               << "abc.wav";
        QTest::newRow("scene voice id") << "S#3#1700000000"
                                        << "S#3#1700000000.wav";
        QTest::newRow("free talk form") << "13800138000#1700000000#U#2"
                                        << "13800138000#1700000000#U#2.wav";
        QTest::newRow("parent folder") << "../../etc/x"
                                       << "______etc_x.wav";
        QTest::newRow("only dots") << ".."
                                   << "__.wav";
        QTest::newRow("absolute") << "/tmp/x"
                                  << "_tmp_x.wav";
        QTest::newRow("backslash") << "a\\..\\b"
                                   << "a____b.wav";
        QTest::newRow("control characters") << "a\nb\tc\x01"
                                            << "a_b_c_.wav";
        QTest::newRow("empty") << ""
                               << "recording.wav";
        QTest::newRow("chinese kept") << "场景#1#2"
                                      << "场景#1#2.wav";
    }

    void unsafeVoiceIdsStayInsideTheFolder()
    {
        QFETCH(QString, voiceId);
        QFETCH(QString, fileName);
        QCOMPARE(DesktopRecordPanel::fileNameFor(voiceId), fileName);

        // Recording into a subfolder makes an escape visible: a name that climbed one level would
        // appear as a file in the outer folder, which is listed below and must stay empty of
        // files.
        const QString inner = QDir(m_dir.path()).filePath(QStringLiteral("inner"));
        QVERIFY(QDir().mkpath(inner));
        Rig rig(inner);
        rig.panel.startRecord(voiceId);
        rig.input->deliver(FakeAudioInput::sine(300.0, 16000, 1, 160));
        rig.panel.confirm();
        QCOMPARE(QDir(inner).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // cleanup() leaves folders alone, so without this the file of one row would still be there
        // when the next row lists the folder.
        QDir(inner).removeRecursively();
    }

    void veryLongVoiceIdGivesAUsableName()
    {
        // This character takes 3 bytes in UTF-8, so the id is 1200 bytes long. The limit counts
        // bytes, as many file systems do: 204 for the stem, which is 68 such characters, plus 4
        // for the extension.
        const QString name = DesktopRecordPanel::fileNameFor(QString(400, QChar(0x4e2d)));
        QVERIFY(name.toUtf8().size() <= 204 + 4);
        QVERIFY(name.endsWith(QLatin1String(".wav")));
    }

    void unwritableFolderKeepsTheClip()
    {
        // Neither folder level exists, so the save has to fail; the stop signal must go out all
        // the same.
        Rig rig(QDir(m_dir.path()).filePath(QStringLiteral("missing/deeper")));
        rig.panel.startRecord(QStringLiteral("abc"));
        rig.input->deliver(FakeAudioInput::sine(300.0, 16000, 1, 160));
        // Besides hiding the message, this fails the test if the message never comes, so it must
        // be set up before the call that logs it.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("##failed to save recording"));
        rig.panel.confirm();
        QCOMPARE(rig.stop.size(), 1);
    }

    // Confirming with nothing captured ends like a cancel: no stop signal, one cancel signal, no
    // file, and a text for the learner.
    void confirmWithoutSamples()
    {
        Rig rig(m_dir.path());
        rig.panel.startRecord(QStringLiteral("silent"));
        QTest::ignoreMessage(QtCriticalMsg, "##failed to get audio recording");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("holds no audio"));
        rig.panel.confirm();
        QCOMPARE(rig.stop.size(), 0);
        QCOMPARE(rig.cancel.size(), 1);
        QCOMPARE(rig.unavailable.constFirst().at(0).toString(), RecordPanel::NothingRecordedText);
        QVERIFY(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void noMicrophone()
    {
        Rig rig(m_dir.path(), 16000, 1, false);
        rig.panel.startRecord(QStringLiteral("abc"));
        QCOMPARE(rig.start.size(), 0);
        // The spies connect after the panel is built, so this count leaves out anything signalled
        // during construction.
        QCOMPARE(rig.unavailable.size(), 1);
        QCOMPARE(rig.unavailable.constFirst().at(0).toString(),
                 RecordPanel::MicrophoneUnavailableText);
        QVERIFY(!rig.panel.isRecording());
        // Plugged in later: the next start opens it.
        rig.input->setAvailable(true);
        rig.panel.startRecord(QStringLiteral("abc"));
        // The refused attempt added nothing to this count, so the one signal belongs to the second
        // start.
        QCOMPARE(rig.start.size(), 1);
    }

    void microphoneFailsWhileRecording()
    {
        Rig rig(m_dir.path());
        rig.panel.startRecord(QStringLiteral("abc"));
        rig.input->deliver(FakeAudioInput::sine(300.0, 16000, 1, 160));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("##microphone failed"));
        // The fake stays active after this, so the end of the recording must come from the panel's
        // reaction to the signal. The 160 frames captured before it must not reach a file.
        rig.input->fail();
        QCOMPARE(rig.cancel.size(), 1);
        QCOMPARE(rig.unavailable.constFirst().at(0).toString(),
                 RecordPanel::MicrophoneUnavailableText);
        QVERIFY(!rig.panel.isRecording());
        QVERIFY(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void waveformFollowsTheSpectrumWhileVisible()
    {
        Rig rig(m_dir.path(), 48000, 2);
        rig.panel.setVisible(true);
        rig.panel.startRecord(QStringLiteral("abc"));
        rig.input->deliver(FakeAudioInput::sine(1000.0, 48000, 2, 4800));
        // The spy connects after the samples are delivered, so it sees only an update that comes
        // later, while wait() runs the event loop for up to two seconds.
        QSignalSpy changed(rig.panel.waveform(), &QAbstractItemModel::dataChanged);
        QVERIFY(changed.wait(2000));
        // 1 kHz is in band 2, drawn at positions 14 and 18 around the middle.
        const QRectF bar = rig.panel.waveform()->bars().at(18);
        QVERIFY2(bar.height() > 200.0, qPrintable(QString::number(bar.height())));
        // The bar grows equally up and down from the middle line at y = 180.
        QCOMPARE(bar.center().y(), 180.0);
        // Bars stand 26 apart and are 13 wide, so position 14 starts at x = 364. Positions 14 and
        // 18 lie two steps either side of 16 and must have the same height.
        QCOMPARE(rig.panel.waveform()->bars().at(14),
                 QRectF(26.0 * 14, bar.y(), 13.0, bar.height()));
        // The outermost bar is far from the band of the tone and must stay low, so a waveform that
        // raised its bars all together would fail.
        QVERIFY(rig.panel.waveform()->bars().at(0).height() < 50.0);
        rig.panel.cancel();
    }

    void resamplerKeepsTheFrequency_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("hz");
        QTest::addColumn<int>("chunkFrames");
        // chunkFrames is the piece size before the test adds one byte to it.
        QTest::newRow("48 kHz stereo 440 Hz") << 48000 << 2 << 440.0 << 480;
        QTest::newRow("48 kHz stereo 1 kHz, odd chunks") << 48000 << 2 << 1000.0 << 333;
        QTest::newRow("44.1 kHz mono 440 Hz") << 44100 << 1 << 440.0 << 441;
        QTest::newRow("8 kHz mono 300 Hz up") << 8000 << 1 << 300.0 << 80;
        QTest::newRow("16 kHz stereo down-mix only") << 16000 << 2 << 440.0 << 160;
    }

    void resamplerKeepsTheFrequency()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(double, hz);
        QFETCH(int, chunkFrames);
        const QByteArray input = FakeAudioInput::sine(hz, rate, channels, rate * 2, 0.5);
        AudioResampler resampler(rate, channels);
        QVERIFY(resampler.isValid());
        QByteArray output;
        // Feed it in pieces that cut frames in half.
        const qsizetype piece = qsizetype(chunkFrames) * channels * 2 + 1;
        // With 480 stereo frames a piece is 1921 bytes, so the second one starts in the middle of
        // a sample. The resampler has to carry the incomplete frame over to the next call, or the
        // later samples would be read from shifted bytes.
        for (qsizetype at = 0; at < input.size(); at += piece) {
            output += resampler.process(input.mid(at, piece));
        }
        // Collects what the resampler still holds, which has to be in the output before its length
        // is checked.
        output += resampler.flush();
        // Two seconds of input make 32000 samples at 16 kHz, whatever the device rate.
        QVERIFY2(std::abs(output.size() / 2 - 32000) <= 64,
                 qPrintable(QString::number(output.size() / 2)));
        QVERIFY(std::abs(zeroCrossingHz(output, 16000) - hz) < hz * 0.01);
        // Both stereo channels carry the same tone, so mixing must average them: adding them up
        // would give a peak near 1.0 instead of 0.5.
        QVERIFY(std::abs(peakAmplitude(output) - 0.5) < 0.05);
    }

    void resamplerPassesTheOutputFormatThrough()
    {
        const QByteArray input = FakeAudioInput::sine(440.0, 16000, 1, 1600);
        AudioResampler resampler(16000, 1);
        QVERIFY(resampler.isPassthrough());
        // At 16 kHz mono the bytes must come back unchanged, with no filtering or rounding.
        QCOMPARE(resampler.process(input), input);
    }

    void resamplerRefusesAnInvalidFormat()
    {
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("##invalid resampler format"));
        AudioResampler resampler(0, 1);
        QVERIFY(!resampler.isValid());
        // After a refused format, process() must give nothing back instead of passing the input
        // on.
        QVERIFY(resampler.process(QByteArray(100, '\x10')).isEmpty());
    }

    // Devices that only deliver other sample types are converted to 16-bit.
    void deviceSamplesBecome16Bit_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("samples");
        // Little-endian bytes of 32-bit samples.
        auto pack = []<typename T>(std::initializer_list<T> values) {
            QByteArray out;
            for (T v : values) {
                // Four bytes fit because pack is used with float and qint32 only, the types that
                // the two wrappers below fix.
                char b[4];
                qToLittleEndian(v, b);
                out.append(b, 4);
            }
            return out;
        };
        auto floats = [&](std::initializer_list<float> v) { return pack(v); };
        auto ints = [&](std::initializer_list<qint32> v) { return pack(v); };
        // Scaling is by 32767 with rounding: 0.5 gives 16383.5 and so 16384, and -1.0 gives
        // -32767, not -32768.
        QTest::newRow("float") << int(QAudioFormat::Float) << floats({0.0f, 1.0f, -1.0f, 0.5f})
                               << QList<int>{0, 32767, -32767, 16384};
        // Values beyond full scale are clamped to it, and NaN becomes silence.
        QTest::newRow("float out of range and NaN")
            << int(QAudioFormat::Float) << floats({3.0f, -7.0f, std::nanf("")})
            << QList<int>{32767, -32767, 0};
        // The upper 16 bits are kept, so 0x00010000 becomes 1.
        QTest::newRow("int32") << int(QAudioFormat::Int32)
                               << ints({0, 0x7fffffff, qint32(0x80000000), 0x00010000})
                               << QList<int>{0, 32767, -32768, 1};
        // Unsigned samples have their zero at 0x80: 0xff is 127 above it and becomes 127 * 256 =
        // 32512. The explicit length keeps the final zero byte in the array.
        QTest::newRow("uint8") << int(QAudioFormat::UInt8) << QByteArray("\x80\xff\x00", 3)
                               << QList<int>{0, 127 << 8, -32768};
        // Six bytes hold one whole 4-byte sample; the other two give no output.
        QTest::newRow("int32 partial sample dropped")
            << int(QAudioFormat::Int32) << QByteArray(6, '\0') << QList<int>{0};
    }

    void deviceSamplesBecome16Bit()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, samples);
        const QByteArray out = QtAudioInput::toPcm16(bytes, QAudioFormat::SampleFormat(format));
        // A wrong size ends the test here, which keeps the reads in the loop inside the buffer.
        QCOMPARE(out.size(), samples.size() * 2);
        for (qsizetype i = 0; i < samples.size(); ++i) {
            QCOMPARE(int(qFromLittleEndian<qint16>(out.constData() + i * 2)), samples.at(i));
        }
    }

    void noDeviceGivesNoFormat()
    {
        QAudioFormat wanted;
        wanted.setSampleRate(16000);
        wanted.setChannelCount(1);
        wanted.setSampleFormat(QAudioFormat::Int16);
        // A default-constructed QAudioDevice is a null device, so even a common format must not be
        // returned for it.
        QVERIFY(!QtAudioInput::chooseFormat(QAudioDevice(), wanted).isValid());
    }

    void wavWriterRefusesMp3AndKeepsTheOldFile()
    {
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("x.wav"));
        QVERIFY(WavWriter::write(path, AudioClip::pcm16(QByteArray(10, '\x01'))));
        QString error;
        // The refusal has to come before the existing file is touched: the ten bytes written first
        // are read back below.
        QVERIFY(!WavWriter::write(path, AudioClip::mp3(QByteArray("ID3")), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(WavFile::read(path).samples, QByteArray(10, '\x01'));
    }

    void wavWriterDropsAHalfSample()
    {
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("odd.wav"));
        QVERIFY(WavWriter::write(path, AudioClip::pcm16(QByteArray(7, '\x02'), 16000, false)));
        // Seven bytes are three samples and a half, so six remain. WavFile::read() gives samples
        // only when the header sizes match, so the sizes must count the shortened data too.
        QCOMPARE(WavFile::read(path).samples.size(), 6);
    }
};

// Runs with an event loop but no GUI application. The moc file is included after the class because
// a Q_OBJECT class defined in a source file needs its generated code in the same file.
QTEST_GUILESS_MAIN(TestDesktopRecord)
#include "tst_desktoprecord.moc"
