#pragma once

#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <memory>

class QQmlEngine;
class QQuickItem;

// A view with its controller in a white window of the given size, shown and
// exposed, for a test to drive and grab while it lives. item() is null (and
// errorString() says why) when the view does not load or the window is not
// exposed within a generous bound.
class ShownView
{
public:
    ShownView(QQmlEngine &engine, const QString &view, QObject *controller, const QSize &size);
    ~ShownView();

    QQuickItem *item() const { return m_item; }
    QString errorString() const { return m_error; }
    QQuickWindow &window() { return m_window; }

private:
    QQuickWindow m_window;
    std::unique_ptr<QObject> m_view;
    QQuickItem *m_item = nullptr;
    QString m_error;
};
