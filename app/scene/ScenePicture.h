#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// A scene card's picture: the checks a downloaded body passes before it is
// decoded, and the decoded pictures kept for the cards on screen.
//
// A body is taken when it is at most 10 MiB, a JPEG or a PNG, and its size,
// read from the header before any pixel is decoded, is at most 40 megapixels
// with no side longer than 16384 pixels. The encoded bytes stay with the card;
// a picture is decoded at the size it is drawn and kept in a cache shared by
// every card (the cards off screen give theirs up first).
class ScenePicture
{
public:
    static constexpr qint64 MaxBodyBytes = 10LL * 1024 * 1024;
    static constexpr qint64 MaxPixels = 40LL * 1000 * 1000;
    static constexpr int MaxSide = 16384;
    // Bytes of decoded pictures kept at most.
    static constexpr int CacheBytes = 24 * 1024 * 1024;

    struct Check
    {
        bool ok = false;
        QSize size;
        QString error; // why the body was refused
    };

    // Reads the header only.
    static Check inspect(const QByteArray &body);

    // Decodes a body that passed inspect() so that it covers `target`
    // (pixels), cropped to it around the centre; a null image when the data
    // does not decode.
    static QImage decode(const QByteArray &body, const QSize &target);

    // The cached picture of a card at a size, decoding it on a miss.
    static QImage cached(quint64 key, const QByteArray &body, const QSize &target);
    // Forgets the pictures of a card.
    static void forget(quint64 key);
    // Bytes the cache holds now.
    static qint64 cacheBytes();
};
