#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QQuickWindow;

// Writes what a window shows to a PNG once it has rendered: it waits for the
// first frame, lets replies and images arrive for a settle time, asks for a
// fresh frame and grabs it.
class ScreenshotCapture : public QObject
{
    Q_OBJECT

public:
    ScreenshotCapture(QQuickWindow *window, const QString &file, int settleMs,
                      QObject *parent = nullptr);

    void start();

signals:
    void finished(bool ok);

private:
    void onFirstFrame();
    void grab();

    QPointer<QQuickWindow> m_window;
    QString m_file;
    int m_settleMs;
};
