#pragma once

#include "QXConstants.h"

#include <QQmlEngine>

// Makes the process-wide QXConstants the QML singleton "QXConstants". A singleton
// type that can be default-constructed would be constructed anew by the
// engine; through this wrapper the engine takes the existing object.
struct QXConstantsForeign
{
    Q_GADGET
    QML_FOREIGN(QXConstants)
    QML_SINGLETON
    QML_NAMED_ELEMENT(QXConstants)

public:
    static QXConstants *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine)
    {
        return QXConstants::create(qmlEngine, jsEngine);
    }
};
