/*
 * Qt's message handler is a plain function without an object, so the list, its mutex and the
 * previous handler are shared by the whole process. Collectors therefore must not overlap: a
 * second one would empty the first one's list and take collect() itself as the handler to pass on
 * to.
 */
#include "QtWarningCollector.h"

#include <QByteArray>
#include <QMutex>

namespace {

QMutex collectedMutex;
QStringList collected;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A message without a category counts as Qt's own and is collected.
    if (type != QtDebugMsg && type != QtInfoMsg &&
        !QByteArray(context.category ? context.category : "").startsWith("koutou.")) {
        const QMutexLocker lock(&collectedMutex);
        collected.append(message);
    }
    // The lock is released by now, so the previous handler does not run under it.
    if (previousHandler) {
        previousHandler(type, context, message);
    }
}

} // namespace

QtWarningCollector::QtWarningCollector()
{
    clear();
    previousHandler = qInstallMessageHandler(collect);
}

QtWarningCollector::~QtWarningCollector()
{
    qInstallMessageHandler(previousHandler);
}

QStringList QtWarningCollector::messages() const
{
    const QMutexLocker lock(&collectedMutex);
    return collected;
}

void QtWarningCollector::clear()
{
    const QMutexLocker lock(&collectedMutex);
    collected.clear();
}
