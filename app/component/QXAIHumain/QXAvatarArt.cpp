/*
 * Reads the figure's layout from avatar.json in a folder: its size, the body image, the animations
 * of the eyes and the emotion, and a position for each layer. load() hands back an object in every
 * case. Missing or mistyped keys turn into zeros, empty names and empty lists through Qt's JSON
 * defaults, so an incomplete file gives partial art and not an error.
 */
#include "QXAvatarArt.h"

#include "QXLogging.h"
#include "ResourceUrl.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QUrl urlOf(const QString &folder, const QString &file)
{
    return resourceUrl(folder + QLatin1Char('/') + file);
}

QPointF pointOf(const QJsonObject &layer)
{
    return {layer.value(QLatin1String("x")).toDouble(), layer.value(QLatin1String("y")).toDouble()};
}

QHash<QString, QXSpriteAnimation> animationsOf(const QString &folder, const QJsonObject &layer)
{
    QHash<QString, QXSpriteAnimation> animations;
    const QJsonObject all = layer.value(QLatin1String("animations")).toObject();
    // Each key becomes an animation name and its array the frames in order: "blink": [{"image":
    // "a.png", "ms": 100}] gives one animation of one frame lasting 100 ms.
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        QList<QXSpriteAnimation::Frame> frames;
        for (const QJsonValue &frame : it.value().toArray()) {
            const QJsonObject object = frame.toObject();
            frames.append({urlOf(folder, object.value(QLatin1String("image")).toString()),
                           object.value(QLatin1String("ms")).toInt()});
        }
        animations.insert(it.key(), QXSpriteAnimation(frames));
    }
    return animations;
}

} // namespace

QXAvatarArt QXAvatarArt::load(const QString &folder)
{
    QXAvatarArt art;
    QFile file(folder + QStringLiteral("/avatar.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcAvatar) << "no avatar art in" << folder;
        return art;
    }
    // Text that does not parse gives an empty object here, and the code below runs on with a size
    // of 0 by 0.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray size = root.value(QLatin1String("size")).toArray();
    // Reading past the end of a QJsonArray yields an undefined value, which converts to 0, so a
    // size of [300] becomes 300 by 0.
    art.m_size = QSizeF(size.at(0).toDouble(), size.at(1).toDouble());
    const QJsonObject body = root.value(QLatin1String("body")).toObject();
    art.m_bodyImage = urlOf(folder, body.value(QLatin1String("image")).toString());
    art.m_bodyPosition = pointOf(body);
    const QJsonObject eyes = root.value(QLatin1String("eyes")).toObject();
    art.m_eyesPosition = pointOf(eyes);
    art.m_eyesAnimations = animationsOf(folder, eyes);
    const QJsonObject emotion = root.value(QLatin1String("emotion")).toObject();
    art.m_emotionPosition = pointOf(emotion);
    art.m_emotionAnimations = animationsOf(folder, emotion);
    art.m_lipsPosition = pointOf(root.value(QLatin1String("lips")).toObject());
    if (!art.isValid()) {
        qCWarning(lcAvatar) << "the avatar art in" << folder << "has no size";
    }
    return art;
}
