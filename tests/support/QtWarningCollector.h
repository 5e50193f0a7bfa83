#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the warnings of Qt itself (QML errors, a component that is not
// ready, a binding that failed) while it lives, passing every message on as
// before; the app's own categories ("koutou.") are left out, since tests
// provoke those on purpose. A view test checks that none came.
class QtWarningCollector
{
public:
    QtWarningCollector();
    ~QtWarningCollector();
    QtWarningCollector(const QtWarningCollector &) = delete;
    QtWarningCollector &operator=(const QtWarningCollector &) = delete;

    QStringList messages() const;
    // The messages one a line, for a failed check.
    QString report() const { return messages().join(QLatin1Char('\n')); }
    void clear();
};
