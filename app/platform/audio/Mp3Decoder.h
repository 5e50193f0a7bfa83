#pragma once

#include "PcmFormat.h"

#include <QByteArray>
#include <QString>

// Decodes a whole MP3 file held in memory into 16-bit PCM with libmpg123.
// A file without a single audio frame, or one that ends inside a frame (a
// transfer cut short), does not decode: error says why and pcm is empty.
class Mp3Decoder
{
public:
    struct Result
    {
        QByteArray pcm;
        PcmFormat format;
        QString error;
        bool ok() const { return error.isEmpty(); }
    };

    static Result decode(const QByteArray &file);
};
