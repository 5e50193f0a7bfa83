#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>

class QObject;
class QQmlEngine;
class QQuickItem;

// When the picture is taken: at the first frame, or once every animation of
// the view that ends (fill, pop-in, fades; not those that loop for ever) has.
enum class ViewSettle
{
    FirstFrame,
    AnimationsEnded
};

// Draws a view with its controller into a white window of the given size and
// grabs the picture once it has settled. With KOUTOU_VIEW_SHOTS set to a
// folder, each picture is also saved there as `shotName`.png to look at. A
// null image when the view does not load, does not draw or its animations do
// not end within a generous bound.
QImage renderView(QQmlEngine &engine, const QString &view, QObject *controller, const QSize &size,
                  ViewSettle settle = ViewSettle::FirstFrame, const QString &shotName = {});

// With KOUTOU_VIEW_SHOTS set to a folder, keeps the picture there as
// `name`.png to look at; otherwise does nothing.
void saveViewShot(const QImage &image, const QString &name);

// Whether an animation under root that ends by itself is running.
bool hasEndingAnimationRunning(QObject *root);

// Every item in the tree of items from root (root included) that is wanted,
// parents before their children, children in their order.
QList<QQuickItem *> itemsUnder(QQuickItem *root, const std::function<bool(QQuickItem *)> &wanted);
