#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QQuickWindow;
class appmain;

// Loads every view of the app in a window and counts the warnings QML
// raises meanwhile: each screen the factory knows is shown in turn (a tab
// screen through its tab), the banner in both looks and the busy panel.
// Finishes with the number of warnings once the last view has rendered.
class ViewSelfTest : public QObject
{
    Q_OBJECT

public:
    ViewSelfTest(appmain &router, QQuickWindow *window, QObject *parent = nullptr);

    // Counts QML warnings from now on (messages of the app's own logging
    // categories do not count); the messages are still printed.
    static void watchWarnings();
    static int warningCount();
    static QStringList warnings();

    void start();

signals:
    void finished(int warningCount);

private:
    void next();
    void loadWaitPanel();

    appmain &m_router;
    QPointer<QQuickWindow> m_window;
    QList<std::function<void()>> m_steps;
};
