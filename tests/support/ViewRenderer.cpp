#include "ViewRenderer.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

QImage renderView(QQmlEngine &engine, const QString &view, QObject *controller, const QSize &size,
                  int settleMs, const QString &shotName)
{
    QQmlComponent component(&engine, QUrl(view));
    if (component.isError()) {
        qWarning() << component.errors();
        return {};
    }
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(controller)}}));
    auto *item = qobject_cast<QQuickItem *>(object.get());
    if (!item) {
        qWarning() << component.errors();
        return {};
    }
    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(size);
    item->setParentItem(window.contentItem());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return {};
    }
    if (settleMs > 0) {
        QTest::qWait(settleMs);
    }
    QImage image = window.grabWindow();
    const QString shots = qEnvironmentVariable("KOUTOU_VIEW_SHOTS");
    if (!shots.isEmpty() && !shotName.isEmpty() && !image.isNull()) {
        QDir().mkpath(shots);
        image.save(QDir(shots).filePath(shotName + QLatin1String(".png")));
    }
    item->setParentItem(nullptr);
    return image;
}
