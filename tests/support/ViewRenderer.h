#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QObject;
class QQmlEngine;

// Draws a view with its controller into a white window of the given size and
// grabs the picture; `settleMs` lets animations that start on show run first.
// With KOUTOU_VIEW_SHOTS set to a folder, each picture is also saved there as
// `shotName`.png to look at. A null image when the view does not load.
QImage renderView(QQmlEngine &engine, const QString &view, QObject *controller, const QSize &size,
                  int settleMs = 0, const QString &shotName = {});
