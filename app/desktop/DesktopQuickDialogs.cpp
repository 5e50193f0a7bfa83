/*
 * Opens the photo and document windows and ties each one's life to its controller. open() builds
 * the view around the controller and hands it to the window, which m_open holds; the controller's
 * ended() then hides and deletes the window. When the view fails to load, the caller ends the
 * controller itself, so that the callback still runs.
 */
#include "DesktopQuickDialogs.h"

#include "DesktopDocumentViewer.h"
#include "DesktopPhotoPicker.h"
#include "QXLogging.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

DesktopQuickDialogs::DesktopQuickDialogs(QQmlEngine &engine) : m_engine(engine) {}

DesktopQuickDialogs::~DesktopQuickDialogs()
{
    // The open windows, with their controllers, go before the views they
    // were made from.
    const QObjectList open = m_open.children();
    // The list is a copy because each deleted window takes itself out of m_open's children.
    qDeleteAll(open);
}

void DesktopQuickDialogs::choosePhoto(const PhotoRequest &request, PhotoDone done)
{
    auto *picker = new DesktopPhotoPicker(request, std::move(done));
    QQuickWindow *window = open(m_photoView, PhotoView, picker);
    if (!window) {
        picker->cancel(); // the learner is not left waiting for a window
        // Nothing is connected to ended() yet and no window owns the picker, so it is deleted
        // here.
        delete picker;
        return;
    }
    // An ended window hides at once and goes, with its controller, after.
    QObject::connect(picker, &DesktopPhotoPicker::ended, window, &QWindow::hide);
    // Deletion waits for the event loop because ended() is emitted from inside the picker, which
    // the window would destroy along with itself.
    QObject::connect(picker, &DesktopPhotoPicker::ended, window, &QObject::deleteLater);
}

void DesktopQuickDialogs::showDocument(const QString &title, const QUrl &page,
                                       std::function<void()> closed)
{
    auto *viewer = new DesktopDocumentViewer(title, page, std::move(closed));
    QQuickWindow *window = open(m_documentView, DocumentView, viewer);
    if (!window) {
        viewer->close();
        delete viewer;
        return;
    }
    QObject::connect(viewer, &DesktopDocumentViewer::ended, window, &QWindow::hide);
    QObject::connect(viewer, &DesktopDocumentViewer::ended, window, &QObject::deleteLater);
}

// On null the controller still belongs to the caller. QWindow has a setParent() of its own that
// nests windows, so the cast to QObject selects plain ownership and the window stays top-level.
QQuickWindow *DesktopQuickDialogs::open(std::unique_ptr<QQmlComponent> &component, const char *view,
                                        QObject *controller)
{
    if (!component) {
        component = std::make_unique<QQmlComponent>(&m_engine, QUrl(QString::fromLatin1(view)));
    }
    QObject *object = component->isReady()
                          ? component->createWithInitialProperties(
                                {{QStringLiteral("controller"), QVariant::fromValue(controller)}})
                          : nullptr;
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        // The view may have made an object that is not a window; deleting null is harmless.
        delete object;
        qCWarning(lcShell) << "##the desktop window did not load:" << view
                           << component->errorString();
        return nullptr;
    }
    // The window owns its controller: the view's bindings are gone before it.
    static_cast<QObject *>(window)->setParent(&m_open);
    controller->setParent(window);
    window->show();
    window->requestActivate();
    return window;
}
