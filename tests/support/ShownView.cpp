/*
 * Loads a QML view with its controller, puts it into a window and waits until that is exposed.
 * m_item is set as the last step, so a non-null item() means that the whole sequence went through.
 */
#include "ShownView.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

ShownView::ShownView(QQmlEngine &engine, const QString &view, QObject *controller,
                     const QSize &size)
{
    QQmlComponent component(&engine, QUrl(view));
    // Given at creation, the controller is there when the view's bindings are first evaluated.
    m_view.reset(component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(controller)}}));
    auto *item = qobject_cast<QQuickItem *>(m_view.get());
    if (!item) {
        m_error = component.errorString();
        return;
    }
    m_window.resize(size);
    m_window.setColor(Qt::white);
    item->setParentItem(m_window.contentItem());
    m_window.show();
    if (!QTest::qWaitForWindowExposed(&m_window, 10000)) {
        m_error = QStringLiteral("the window was not exposed");
        return;
    }
    m_item = item;
}

// The view goes before the window that holds it.
ShownView::~ShownView() = default;
