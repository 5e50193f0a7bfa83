/*
 * Writes one picture of a window to a PNG file in steps driven by signals. start() waits for a
 * first frame, a timer lets the content settle, and a second frame leads to grab(). The outcome
 * goes out through finished().
 */
#include "ScreenshotCapture.h"

#include "QXLogging.h"

#include <QImage>
#include <QQuickWindow>
#include <QTimer>

ScreenshotCapture::ScreenshotCapture(QQuickWindow *window, const QString &file, int settleMs,
                                     QObject *parent)
    : QObject(parent), m_window(window), m_file(file), m_settleMs(settleMs)
{
}

void ScreenshotCapture::start()
{
    if (!m_window) {
        emit finished(false);
        return;
    }
    // One delivery only, since later frames would otherwise start further captures.
    connect(m_window, &QQuickWindow::frameSwapped, this, &ScreenshotCapture::onFirstFrame,
            Qt::SingleShotConnection);
    // Asks for a frame, because a window with nothing to redraw might not swap one.
    m_window->update();
}

void ScreenshotCapture::onFirstFrame()
{
    QTimer::singleShot(m_settleMs, this, [this] {
        // Checked again after the wait, during which the window may have closed.
        if (!m_window) {
            emit finished(false);
            return;
        }
        connect(m_window, &QQuickWindow::frameSwapped, this, &ScreenshotCapture::grab,
                Qt::SingleShotConnection);
        m_window->update();
    });
}

void ScreenshotCapture::grab()
{
    // Outside the frame's own signal, so the grab renders on its own.
    QTimer::singleShot(0, this, [this] {
        const QImage image = m_window ? m_window->grabWindow() : QImage();
        // A null image counts as failure and is not saved.
        const bool ok = !image.isNull() && image.save(m_file, "PNG");
        if (ok) {
            qCInfo(lcShell).noquote() << "screenshot written to" << m_file;
        } else {
            qCCritical(lcShell).noquote() << "##failed to write the screenshot" << m_file;
        }
        emit finished(ok);
    });
}
