/*
 * Renders QML views to images for tests and searches their trees of items. renderView() creates
 * the view, shows it in a window of its own, waits for a frame and, if asked, polls
 * hasEndingAnimationRunning() before it grabs the picture. Each of these steps can fail, and a
 * null image then stands for the failure.
 */
#include "ViewRenderer.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Generous: a busy machine draws slowly, but a view settles in well under a second.
constexpr int SettleBoundMs = 20000;

// Follows both the QObject children and the visual child items, because an item's visual parent
// need not be its QObject parent. The set stops an object reached by both ways from being walked
// twice.
void collectObjects(QObject *object, QSet<QObject *> &seen)
{
    if (!object || seen.contains(object)) {
        return;
    }
    seen.insert(object);
    for (QObject *child : object->children()) {
        collectObjects(child, seen);
    }
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        for (QQuickItem *child : item->childItems()) {
            collectObjects(child, seen);
        }
    }
}

} // namespace

void saveViewShot(const QImage &image, const QString &name)
{
    const QString shots = qEnvironmentVariable("KOUTOU_VIEW_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        image.save(QDir(shots).filePath(name + QLatin1String(".png")));
    }
}

bool hasEndingAnimationRunning(QObject *root)
{
    QSet<QObject *> objects;
    collectObjects(root, objects);
    for (QObject *object : std::as_const(objects)) {
        // Every QML animation (NumberAnimation, groups, Behavior's) derives from it.
        if (!object->inherits("QQuickAbstractAnimation")) {
            continue;
        }
        // An endless animation has a negative loop count (Animation.Infinite is -2), so it is
        // passed over; waiting for it would last until the time limit.
        if (object->property("running").toBool() && object->property("loops").toInt() >= 0) {
            return true;
        }
    }
    return false;
}

QImage renderView(QQmlEngine &engine, const QString &view, QObject *controller, const QSize &size,
                  ViewSettle settle, const QString &shotName)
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
    // The spy is connected before the window is shown, or the first frame could pass unseen.
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return {};
    }
    // A frame may already have been swapped during the wait for exposure. Waiting without the
    // isEmpty() check would then hold out for a second frame, which a still view may not draw.
    if (frames.isEmpty() && !frames.wait(SettleBoundMs)) {
        qWarning() << view << "drew no frame";
        return {};
    }
    if (settle == ViewSettle::AnimationsEnded &&
        !QTest::qWaitFor([item] { return !hasEndingAnimationRunning(item); }, SettleBoundMs)) {
        qWarning() << view << "still animating after" << SettleBoundMs << "ms";
        return {};
    }
    QImage image = window.grabWindow();
    if (!shotName.isEmpty() && !image.isNull()) {
        saveViewShot(image, shotName);
    }
    // The window is destroyed before object, being declared later, so the item is taken out of its
    // scene first.
    item->setParentItem(nullptr);
    return image;
}

// An item that is not wanted still has its children searched. For a root A with children B and C,
// and D under B, the order is A, B, D, C.
QList<QQuickItem *> itemsUnder(QQuickItem *root, const std::function<bool(QQuickItem *)> &wanted)
{
    QList<QQuickItem *> found;
    if (!root) {
        return found;
    }
    if (wanted(root)) {
        found.append(root);
    }
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        found += itemsUnder(child, wanted);
    }
    return found;
}
