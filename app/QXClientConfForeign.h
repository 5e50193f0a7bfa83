#pragma once

#include "QXClientConf.h"

#include <QQmlEngine>

// Makes the process-wide QXClientConf the QML singleton "QXClientConf". A singleton
// type that can be default-constructed would be constructed anew by the
// engine; through this wrapper the engine takes the existing object.
struct QXClientConfForeign
{
    Q_GADGET
    QML_FOREIGN(QXClientConf)
    QML_SINGLETON
    QML_NAMED_ELEMENT(QXClientConf)

public:
    static QXClientConf *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine)
    {
        return QXClientConf::create(qmlEngine, jsEngine);
    }
};
