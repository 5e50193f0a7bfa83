#include "SynthesizedVoice.h"

#include "AudioResampler.h"
#include "Mp3Decoder.h"
#include "QXHttpRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

QByteArray SynthesizedVoice::say(const QUrl &serverUrl, const QString &text)
{
    // Speech has the longer time limit of the request layer: a busy machine
    // (the sanitizers, tests in parallel) may take a while for the first clip.
    QXHttpRequest request(QXHttpRequest::Kind::Speech);
    QSignalSpy completed(&request, &QXHttpRequest::completed);
    request.postJson(
        QUrl(serverUrl.toString() + QStringLiteral("/logic/contentGen/qxtts/realtime")),
        QJsonObject{{"userId", "13800138000"},
                    {"speakerId", "1"},
                    {"data", text},
                    {"speed", 1.0},
                    {"voiceId", "learner"}});
    if (!completed.wait(60000)) {
        return {};
    }
    const QJsonObject reply =
        QJsonDocument::fromJson(completed.first().at(2).toByteArray()).object();
    const QByteArray mp3 = QByteArray::fromBase64(reply.value("mp3Data").toString().toLatin1());
    const Mp3Decoder::Result decoded = Mp3Decoder::decode(mp3);
    if (!decoded.ok()) {
        return {};
    }
    return AudioResampler::convert(decoded.pcm, decoded.format.sampleRate, decoded.format.channels);
}
