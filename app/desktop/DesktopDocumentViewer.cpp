/*
 * Loads the page's text on construction and reports closing once: close runs the callback first,
 * then emits ended.
 */
#include "DesktopDocumentViewer.h"

#include <QFile>

DesktopDocumentViewer::DesktopDocumentViewer(const QString &title, const QUrl &page,
                                             std::function<void()> closed, QObject *parent)
    : QObject(parent), m_title(title), m_closed(std::move(closed))
{
    QFile file(QLatin1Char(':') + page.path());
    if (file.open(QIODevice::ReadOnly)) {
        m_text = QString::fromUtf8(file.readAll());
        m_richText = true;
    } else {
        m_text = QStringLiteral("文档暂时无法打开，请稍后再试。");
    }
}

void DesktopDocumentViewer::close()
{
    if (m_ended) {
        return;
    }
    // Set before the callback runs, so that a close called from inside it returns at once.
    m_ended = true;
    if (m_closed) {
        std::function<void()> closed = std::move(m_closed);
        m_closed = nullptr;
        closed();
    }
    emit ended();
}
