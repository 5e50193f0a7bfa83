// The app's readers of the logic server's replies: the first byte picks the
// reader, the rest is the reply's body (or, for the label markup, the text
// of a label). Each reader must hold what it promises for any input: the
// reply checks pass only a JSON object whose "retCode" is 0, the bounds
// leave no text over its length and no NUL or direction override, scores
// stay within 0 … 100, the lip frames' lengths are finite and not
// negative, every practice line kept has its text and its own index in its
// voice id, and the label markup yields no tag but its own.
#include "EvaluationResult.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "QXSceneModel.h"
#include "QXVisemeFrameBuilder.h"
#include "ReplyText.h"
#include "RichTextMarkup.h"
#include "WordTips.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtGlobal>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char *what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

void expect(bool held, const char *what)
{
    if (!held) {
        fail(what);
    }
}

bool isCleanText(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0 || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)) {
            return false;
        }
    }
    return text.size() <= ReplyText::MaxLineChars + 1; // "…" marks a cut
}

// Every text and list of a bound reply within the bounds, the keys left alone aside.
void expectBounded(const QJsonValue &value, int depth = 0)
{
    if (depth > 200) {
        return;
    }
    if (value.isString()) {
        expect(isCleanText(value.toString()), "a bound reply's text is clean and short");
    } else if (value.isArray()) {
        const QJsonArray list = value.toArray();
        expect(list.size() <= ReplyText::MaxListEntries, "a bound reply's list is short");
        for (const QJsonValue &entry : list) {
            expectBounded(entry, depth + 1);
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!ReplyText::DefaultKeysLeftAlone.contains(it.key())) {
                expectBounded(it.value(), depth + 1);
            }
        }
    }
}

const QXReplyCheck::Wording kWording{QStringLiteral("unexpected reply: {0}"), QString(),
                                     QStringLiteral("server failed: {0}"),
                                     QStringLiteral("ErrorMsg")};

// The checks and bounds every reply goes through; the parsed, bound reply when it passed.
std::optional<QJsonObject> checked(const QByteArray &body, const QStringList &successKeys)
{
    const auto result =
        QXReplyCheck::check(body, kWording, lcHttp(), {QStringLiteral("retCode")}, successKeys);
    if (!result.ok()) {
        return std::nullopt;
    }
    expect(result.retCode == 0, "a passed reply has retCode 0");
    for (const QString &key : successKeys) {
        expect(result.reply.contains(key), "a passed reply has its success keys");
    }
    const QJsonObject bound = ReplyText::bound(result.reply, lcHttp());
    expectBounded(bound);
    return bound;
}

bool isScore(double value)
{
    return std::isfinite(value) && value >= 0 && value <= 100;
}

void readEvaluation(const QByteArray &body)
{
    const auto reply = checked(body, {QStringLiteral("evalResult")});
    if (!reply) {
        return;
    }
    const auto result = EvaluationResult::fromJson(reply->value(QLatin1String("evalResult")));
    if (!result) {
        return;
    }
    expect(isScore(result->total) && isScore(result->pron) && isScore(result->flu),
           "an evaluation's scores lie within 0 to 100");
    for (const EvaluatedWord &word : result->words) {
        expect(isScore(word.score), "a word's score lies within 0 to 100");
        QString letters;
        for (const WordSound &sound : word.sounds) {
            expect(isScore(sound.score), "a sound's score lies within 0 to 100");
            letters += sound.letters;
        }
        QString ownLetters;
        for (const QChar c : word.word) {
            if (c.isLetterOrNumber() || c == QLatin1Char('\'')) {
                ownLetters += c;
            }
        }
        expect(word.sounds.isEmpty() || letters.compare(ownLetters, Qt::CaseInsensitive) == 0,
               "a word's sounds spell its letters");
    }
    WordTips::sentencePieces(result->displayText);
    const QVariantList pieces = WordTips::pieceList(result->displayText, result->words, 40.0);
    for (const QVariant &piece : pieces) {
        const int index = piece.toMap().value(QStringLiteral("index")).toInt();
        expect(index >= -1 && index < result->words.size(), "a piece names one of the words");
    }
}

void readVisemes(const QByteArray &body)
{
    const auto reply = checked(body, {QStringLiteral("visemeList")});
    if (!reply) {
        return;
    }
    double total = 0;
    for (const auto &frame :
         QXVisemeFrameBuilder::frameIds(reply->value(QLatin1String("visemeList")), 40.0)) {
        expect(std::isfinite(frame.relativeLength) && frame.relativeLength >= 0,
               "a lip frame's length is finite and not negative");
        expect(!frame.frameId.isEmpty(), "a lip frame names its image");
        total += frame.relativeLength;
    }
    expect(std::isfinite(total), "the lip frames' lengths add up");
}

void readScene(const QByteArray &body)
{
    const auto reply = checked(body, {QStringLiteral("sceneInfo")});
    if (!reply) {
        return;
    }
    const QJsonValue lines =
        reply->value(QLatin1String("sceneInfo")).toObject().value(QLatin1String("contentItems"));
    if (!lines.isArray()) {
        return;
    }
    QXSceneModel model(QStringLiteral("scene-1"));
    model.setClock([] { return qint64{1767000000}; });
    model.updateContentItems(lines.toArray());
    expect(model.count() <= lines.toArray().size(), "no more practice lines than the reply's");
    int previous = -1;
    for (const QXReadContentItem &item : model.contentItems()) {
        expect(item.lineIndex > previous, "practice lines stay in order");
        previous = item.lineIndex;
        expect(QXSceneModel::getItemIndex(item.voiceId) == item.lineIndex,
               "a line's voice id names its own place");
    }
}

void readMarkup(const QByteArray &text)
{
    const QString styled = RichTextMarkup::toStyledText(QString::fromUtf8(text));
    static const QRegularExpression ownTag(
        QStringLiteral("^<(?:font color=\"#[0-9a-fA-F]{3,8}\">|font size=\"[1-7]\">|s>|/s>|"
                       "/font>|br>)"));
    for (qsizetype at = styled.indexOf(QLatin1Char('<')); at >= 0;
         at = styled.indexOf(QLatin1Char('<'), at + 1)) {
        expect(ownTag.match(QStringView(styled).mid(at)).hasMatch(),
               "the styled text holds only the markup's own tags");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The readers log every broken reply; the fuzzer's own output is enough.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const QByteArray body(reinterpret_cast<const char *>(data + 1),
                          static_cast<qsizetype>(size - 1));
    switch (data[0] % 5) {
    case 0:
        readEvaluation(body);
        break;
    case 1:
        readVisemes(body);
        break;
    case 2:
        readScene(body);
        break;
    case 3:
        readMarkup(body);
        break;
    default:
        checked(body, {});
        break;
    }
    return 0;
}
