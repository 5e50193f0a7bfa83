#pragma once

#include "DesktopHostDialogs.h"

#include <QObject>
#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

// The desktop host's windows, made with Qt Quick in the app's QML engine: a
// photo window (DesktopPhotoPicker) and a document window
// (DesktopDocumentViewer), each a top-level window of its own. A window's
// view is read the first time one is asked for, not at the start. The
// engine must outlive this object; windows still open when it goes are
// closed without their callbacks.
class DesktopQuickDialogs : public DesktopHostDialogs
{
public:
    static constexpr const char *PhotoView = "qrc:/Koutou/desktop/DesktopPhotoPickerView.qml";
    static constexpr const char *DocumentView = "qrc:/Koutou/desktop/DesktopDocumentViewerView.qml";

    explicit DesktopQuickDialogs(QQmlEngine &engine);
    ~DesktopQuickDialogs() override;

    void choosePhoto(const PhotoRequest &request, PhotoDone done) override;
    void showDocument(const QString &title, const QUrl &page,
                      std::function<void()> closed) override;

private:
    // Shows the view with its controller, which the window then owns. Null
    // when the view does not load.
    QQuickWindow *open(std::unique_ptr<QQmlComponent> &component, const char *view,
                       QObject *controller);

    QQmlEngine &m_engine;
    std::unique_ptr<QQmlComponent> m_photoView;
    std::unique_ptr<QQmlComponent> m_documentView;
    // The parent of the open windows.
    QObject m_open;
};
