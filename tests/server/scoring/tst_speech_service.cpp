// The three speech paths of the real koutou-server over HTTP, the way the
// app sends them: a sentence comes back as an MP3 with a matching viseme
// list; that speech, recorded at 16 kHz, scores high against its sentence
// and low against another; recognition returns its words.
#include "KoutouServerProcess.h"
#include "QXHttpRequest.h"
#include "SpeechFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

class TestSpeechService : public QObject
{
    Q_OBJECT

private:
    KoutouServerProcess m_server;

    QJsonObject call(const char *path, const QJsonObject &body)
    {
        QXHttpRequest request;
        request.setKind(QXHttpRequest::Kind::Speech);
        QSignalSpy completed(&request, &QXHttpRequest::completed);
        const QUrl url(m_server.baseUrl().toString() + QLatin1String(path));
        if (request.postJson(url, body, {{"Content-Type", "application/octet-stream"}}) != 0 ||
            !completed.wait(150000)) {
            return {};
        }
        return QJsonDocument::fromJson(completed.first().at(2).toByteArray()).object();
    }

    QJsonObject speak(const QString &text)
    {
        return call("/logic/contentGen/qxtts/realtime", {{"userId", "13800138000"},
                                                         {"speakerId", "1"},
                                                         {"data", text},
                                                         {"speed", 1.0},
                                                         {"voiceId", "v1"}});
    }

    // The clip of a TTS reply as the learner's microphone would give it.
    static QByteArray recordingOf(const QJsonObject &tts)
    {
        const QByteArray mp3 = QByteArray::fromBase64(tts.value("mp3Data").toString().toLatin1());
        const koutou::fixture::DecodedAudio audio =
            koutou::fixture::decodeMp3({mp3.begin(), mp3.end()});
        const std::vector<std::int16_t> pcm =
            koutou::fixture::resample(audio.pcm, audio.sampleRate, 16000);
        return QByteArray(reinterpret_cast<const char *>(pcm.data()),
                          static_cast<qsizetype>(pcm.size() * 2));
    }

private slots:
    void initTestCase()
    {
        if (!KoutouServerProcess::isAvailable()) {
            QSKIP("koutou-server is not part of this build");
        }
        // The first clip loads the voice and the recognizer: on a busy
        // machine that takes longer than the app's own limit.
        QXHttpRequest::setTimeLimitMs(QXHttpRequest::Kind::Speech, 120000);
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    }

    void speechComesBackWithMatchingVisemes()
    {
        const QJsonObject reply = speak("Could you speak more slowly, please?");
        QCOMPARE(reply.value("retCode").toInt(-1), 0);
        QCOMPARE(reply.value("voiceId").toString(), QStringLiteral("v1"));
        QCOMPARE(reply.value("sampleRate").toInt(), 22050);
        const QByteArray mp3 = QByteArray::fromBase64(reply.value("mp3Data").toString().toLatin1());
        const koutou::fixture::DecodedAudio audio =
            koutou::fixture::decodeMp3({mp3.begin(), mp3.end()});
        QVERIFY(audio.ok);
        QCOMPARE(audio.channels, 1);
        int totalMs = 0;
        for (const QJsonValue &entry : reply.value("visemeList").toArray()) {
            const QJsonArray pair = entry.toArray();
            QCOMPARE(pair.size(), 2);
            QVERIFY(pair.at(0).isString());
            totalMs += pair.at(1).toInt();
        }
        const double decodedMs = audio.pcm.size() * 1000.0 / audio.sampleRate;
        QVERIFY2(
            std::abs(totalMs - decodedMs) <= 50.0,
            qPrintable(
                QStringLiteral("%1 ms of visemes, %2 ms of audio").arg(totalMs).arg(decodedMs)));

        // The same request gives the same bytes.
        QCOMPARE(speak("Could you speak more slowly, please?").value("mp3Data"),
                 reply.value("mp3Data"));
    }

    void readingScoresHighAndAnotherSentenceLow()
    {
        const QByteArray recording = recordingOf(speak("Thank you very much for your help."));
        QVERIFY(!recording.isEmpty());
        auto score = [&](const QString &reference) {
            return call("/logic/api/qxScore",
                        {{"userId", "13800138000"},
                         {"text", reference},
                         {"audioData", QString::fromLatin1(recording.toBase64())},
                         {"voiceId", "sc#0#1"}});
        };
        const QJsonObject right = score("Thank you very much for your help.");
        const QJsonObject wrong = score("Where is the nearest train station?");
        QCOMPARE(right.value("retCode").toInt(-1), 0);
        QCOMPARE(wrong.value("retCode").toInt(-1), 0);
        QCOMPARE(right.value("voiceId").toString(), QStringLiteral("sc#0#1"));
        const QJsonObject good = right.value("evalResult").toObject();
        const QJsonObject bad = wrong.value("evalResult").toObject();
        QVERIFY2(good.value("total").toInt() >= 60,
                 qPrintable(good.value("displayText").toString()));
        QVERIFY2(bad.value("total").toInt() <= 40, qPrintable(bad.value("displayText").toString()));
        QVERIFY(good.value("displayText").toString().startsWith("[color=#"));
        QVERIFY(good.contains("pron") && good.contains("flu") && good.contains("text"));

        // Beside the protocol's keys, engines that judge word by word give
        // "words": every written word in order with its score, the error
        // found and its tip (both empty when none).
        if (good.contains("words")) {
            for (const auto &[result, reference] :
                 {std::pair{good, QStringLiteral("Thank you very much for your help")},
                  std::pair{bad, QStringLiteral("Where is the nearest train station")}}) {
                const QStringList written = reference.split(' ');
                const QJsonArray words = result.value("words").toArray();
                QCOMPARE(words.size(), written.size());
                for (int i = 0; i < words.size(); ++i) {
                    const QJsonObject word = words.at(i).toObject();
                    QCOMPARE(word.value("word").toString(), written.at(i));
                    QVERIFY(word.value("score").isDouble());
                    QVERIFY(word.value("score").toInt() >= 0 && word.value("score").toInt() <= 100);
                    QVERIFY(word.value("issue").isString() && word.value("tip").isString());
                    QCOMPARE(word.value("issue").toString().isEmpty(),
                             word.value("tip").toString().isEmpty());
                    // "sounds", where given, spell the word's letters in
                    // order, each with its score.
                    if (word.contains("sounds")) {
                        QString spelt;
                        for (const QJsonValue &sound : word.value("sounds").toArray()) {
                            spelt += sound.toObject().value("letters").toString();
                            const int score = sound.toObject().value("score").toInt(-1);
                            QVERIFY(score >= 0 && score <= 100);
                        }
                        QCOMPARE(spelt, written.at(i));
                    }
                }
            }
        }
    }

    void recognitionReturnsTheWords()
    {
        const QByteArray recording = recordingOf(speak("I would like a cup of tea, please."));
        const QJsonObject reply =
            call("/logic/api/qxasr", {{"userId", "13800138000"},
                                      {"audioData", QString::fromLatin1(recording.toBase64())},
                                      {"language", "en"},
                                      {"voiceId", "asr1"}});
        QCOMPARE(reply.value("retCode").toInt(-1), 0);
        QCOMPARE(reply.value("voiceId").toString(), QStringLiteral("asr1"));
        const QString text = reply.value("text").toString();
        // The voice varies a little between readings, and the recogniser
        // may mishear a little word ("cup the tea"); the content words come.
        for (const char *word : {"like", "cup", "tea", "please"}) {
            QVERIFY2(text.contains(QLatin1String(word), Qt::CaseInsensitive), qPrintable(text));
        }
        // Words as heard, no decoder markup.
        QVERIFY2(!text.contains('<') && !text.contains('['), qPrintable(text));
    }

    // The read-after drill of each class of error: its lines, said by the
    // teacher's voice, score as good readings (the voice varies a little from
    // one reading to the next, so a few lines may fall short).
    void everyDrillLineScoresWell()
    {
        const QStringList drills{"th",  "v-w",           "w-v",         "l-n",
                                 "l-r", "final-dropped", "vowel-added", "long-short-i",
                                 "ae-e", "cluster-broken"};
        int lines = 0;
        int sum = 0;
        QString poor;
        int poorLines = 0;
        for (const QString &drill : drills) {
            const QJsonObject scene =
                call("/logic/content/getSceneInfo",
                     {{"userId", "13800138000"}, {"scId", "sound-drill-" + drill}});
            const QJsonArray items =
                scene.value("sceneInfo").toObject().value("contentItems").toArray();
            QCOMPARE(items.size(), 8);
            for (const QJsonValue &item : items) {
                const QString line = item.toObject().value("en").toString();
                const QByteArray recording = recordingOf(speak(line));
                QVERIFY(!recording.isEmpty());
                const QJsonObject result =
                    call("/logic/api/qxScore",
                         {{"userId", "13800138000"},
                          {"text", line},
                          {"audioData", QString::fromLatin1(recording.toBase64())},
                          {"voiceId", "drill#0#1"}})
                        .value("evalResult")
                        .toObject();
                sum += result.value("total").toInt();
                if (result.value("total").toInt() < 60) {
                    ++poorLines;
                    poor += line + " (" + QString::number(result.value("total").toInt()) + "): " +
                            result.value("displayText").toString() + "\n";
                }
                ++lines;
            }
        }
        QCOMPARE(lines, 80);
        // The minimal pairs of short words are the hardest to judge: two to
        // five of them fall short in a run.
        QVERIFY2(poorLines <= 8, qPrintable(poor));
        QVERIFY2(sum / lines >= 85, qPrintable(QString::number(sum / lines) + "\n" + poor));
    }

    void unspeakableTextGetsAFailureReply()
    {
        const QJsonObject reply = speak(QStringLiteral("你好"));
        QVERIFY(reply.value("retCode").toInt(0) != 0);
        QVERIFY(!reply.value("ErrorMsg").toString().isEmpty());
        QVERIFY(reply.contains("mp3Data") && reply.contains("visemeList"));
    }
};

QTEST_GUILESS_MAIN(TestSpeechService)
#include "tst_speech_service.moc"
