#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <functional>

// The document window of the desktop host: a page of the app's resources
// (an HTML text) under its title, or a short notice when the page cannot be
// read. closed runs once, when the learner closes it by its button or by
// the window's close; ended() follows so that the owner can drop the window.
class DesktopDocumentViewer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the desktop host's dialogs")

    Q_PROPERTY(QString title READ title CONSTANT)
    // The page's HTML, or the notice as plain text.
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(bool richText READ isRichText CONSTANT)

public:
    // The page is read from the resources at its path (":" + page.path()).
    DesktopDocumentViewer(const QString &title, const QUrl &page, std::function<void()> closed,
                          QObject *parent = nullptr);

    Q_INVOKABLE void close();

    QString title() const { return m_title; }
    QString text() const { return m_text; }
    bool isRichText() const { return m_richText; }

signals:
    void ended();

private:
    QString m_title;
    QString m_text;
    bool m_richText = false;
    std::function<void()> m_closed;
    bool m_ended = false;
};
