#pragma once

#include <QString>
#include <QUrl>

// The URL a view loads a packaged or a local file by: "qrc:/..." for a
// resource path (":/..."), "file:..." for any other.
inline QUrl resourceUrl(const QString &path)
{
    return path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + path)
                                             : QUrl::fromLocalFile(path);
}
