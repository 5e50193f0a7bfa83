/*
 * Puts the app's views on show one rendered frame at a time and collects the QML warnings raised
 * on the way. start() fills a queue of steps; next() takes one, runs it and arms itself for the
 * frame that follows, until the queue is empty and the count goes out with finished(). The
 * warnings are file-wide state because a Qt message handler is a plain function with no object
 * behind it, so instances share one growing list. watchWarnings() has to be called before start(),
 * or only the errors loadWaitPanel() adds itself are counted.
 */
#include "ViewSelfTest.h"

#include "CommandBar.h"
#include "QXLogging.h"
#include "SceneNode.h"
#include "WaitPanel.h"
#include "appmain.h"

#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace {

// Guards s_warnings, since Qt runs a message handler on whichever thread logs.
QMutex s_mutex;
QStringList s_warnings;
QtMessageHandler s_previous = nullptr;

bool isQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtWarningMsg && type != QtCriticalMsg && type != QtFatalMsg) {
        return false;
    }
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
    // Tested before the text matches below, so an own message that quotes a ".qml:" path is still
    // left out.
    if (category.startsWith("koutou.")) {
        return false; // the app's own logging, failures it handles
    }
    // "QQmlComponent: Component is not ready" comes without a category or a
    // file: a list header or delegate that could not be made, which leaves
    // part of a view empty.
    return category == "qml" || category == "js" || category.startsWith("qt.qml") ||
           category.startsWith("qt.quick") || message.contains(QLatin1String(".qml:")) ||
           message.contains(QLatin1String("qrc:/")) ||
           message.startsWith(QLatin1String("QQmlComponent:"));
}

void watch(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isQmlWarning(type, context, message)) {
        // Held only for the append: the previous handler below runs without the lock.
        QMutexLocker lock(&s_mutex);
        s_warnings.append(message);
    }
    if (s_previous) {
        s_previous(type, context, message);
    }
}

} // namespace

ViewSelfTest::ViewSelfTest(appmain &router, QQuickWindow *window, QObject *parent)
    : QObject(parent), m_router(router), m_window(window)
{
}

void ViewSelfTest::watchWarnings()
{
    QtMessageHandler previous = qInstallMessageHandler(watch);
    // A second call gets watch itself back as the previous handler; storing that would make
    // watch() call itself without end.
    if (previous != watch) {
        s_previous = previous;
    }
}

int ViewSelfTest::warningCount()
{
    QMutexLocker lock(&s_mutex);
    return static_cast<int>(s_warnings.size());
}

QStringList ViewSelfTest::warnings()
{
    QMutexLocker lock(&s_mutex);
    return s_warnings;
}

void ViewSelfTest::start()
{
    const QStringList names = m_router.screenFactory().names();
    for (const QString &name : names) {
        const ScreenFactory::Entry *entry = m_router.screenFactory().find(name);
        if (entry->lifetime == ScreenFactory::Lifetime::Kept) {
            // The name is captured by value because the step runs long after this loop has ended.
            m_steps.append([this, name] {
                const int tab = CommandBar::tabOf(name);
                if (tab >= 0) {
                    m_router.commandBar()->pressTab(tab);
                } else {
                    m_router.display(name);
                }
            });
        } else {
            m_steps.append([this, name] {
                if (SceneNode *node = m_router.createScreen(name)) {
                    m_router.display(node->name());
                    m_router.removeScreen(node);
                }
            });
        }
    }
    m_steps.append([this] { m_router.displayWarning(QStringLiteral("网络异常")); });
    m_steps.append([this] { m_router.displayError(QStringLiteral("服务器异常")); });
    m_steps.append([this] { loadWaitPanel(); });
    m_steps.append([this] { m_router.returnMain(); });
    next();
}

void ViewSelfTest::next()
{
    // The window is gone, so the run cannot go on. One is added so that it cannot pass for a run
    // without warnings: 0 collected gives 1.
    if (!m_window) {
        emit finished(warningCount() + 1);
        return;
    }
    if (m_steps.isEmpty()) {
        emit finished(warningCount());
        return;
    }
    const std::function<void()> step = m_steps.takeFirst();
    step();
    // The next step once this one has rendered.
    connect(
        m_window, &QQuickWindow::frameSwapped, this,
        [this] { QTimer::singleShot(0, this, &ViewSelfTest::next); }, Qt::SingleShotConnection);
    // Asks for a frame even when the step changed nothing visible; without one, frameSwapped might
    // not come and the queue would stall. The zero timer above lets the signal return before the
    // next step runs.
    m_window->update();
}

void ViewSelfTest::loadWaitPanel()
{
    QQmlEngine *engine = qmlEngine(m_window);
    if (!engine) {
        engine = qmlEngine(m_window->contentItem());
    }
    if (!engine) {
        return;
    }
    auto *panel = new WaitPanel(this);
    panel->setText(QStringLiteral("正在识别图片"), QStringLiteral("请稍候"));
    panel->setVisible(true);
    QQmlComponent component(
        engine, QUrl(QStringLiteral("qrc:/Koutou/component/WaitPanel/WaitPanelView.qml")));
    QObject *view = component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(panel)}});
    if (!view) {
        const auto errors = component.errors();
        for (const QQmlError &error : errors) {
            qCWarning(lcShell).noquote() << "qml:" << error.toString();
            // Locked only after the log statement is complete: logging enters watch(), which may
            // take this same non-recursive mutex.
            QMutexLocker lock(&s_mutex);
            s_warnings.append(error.toString());
        }
        return;
    }
    view->setParent(this);
    panel->setParent(view); // the view goes first, while its controller is still there
    // The QObject parent only settles ownership; an item is drawn only once it also has a visual
    // parent.
    if (auto *item = qobject_cast<QQuickItem *>(view)) {
        item->setParentItem(m_window->contentItem());
    }
}
