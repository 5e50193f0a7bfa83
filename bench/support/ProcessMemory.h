#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

// A size line of /proc/self/status in KiB ("VmRSS" the resident size,
// "VmHWM" its peak); -1 where it cannot be read (not Linux).
inline qint64 processStatusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name)) {
            return line.mid(name.size()).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

// The resident size of this process in KiB; -1 where it cannot be read.
inline qint64 residentKiB()
{
    return processStatusKiB("VmRSS");
}

// The same in MiB.
inline double residentMiB()
{
    return double(residentKiB()) / 1024.0;
}
