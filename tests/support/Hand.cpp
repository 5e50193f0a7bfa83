/*
 * Turns "press this item" into window events in three stages: find an item among those in view,
 * bring it to rest at a known point, and send mouse or touch events to that point. The click, tap
 * and drag calls go through reachable(), which yields the point or leaves a reason in m_why. Each
 * stage that runs the event loop can lose the item or the window, so both are held by QPointer and
 * tested again afterwards. The reason is not cleared by a later success, so it means something
 * only after a false.
 */
#include "Hand.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace {

// Whether a learner can see the item: shown, not faded out, on the window.
bool seen(const QQuickItem *item, const QQuickWindow *window)
{
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0) {
        return false;
    }
    // An item's opacity property does not include its parents': one at 1.0 inside a panel at 0.0
    // is not drawn, hence the walk up to the root.
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (up->opacity() <= 0.0) {
            return false;
        }
    }
    // The centre decides, as that is where the press goes: an item half outside the window still
    // counts while its centre is inside.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return QRectF(QPointF(0, 0), QSizeF(window->size())).contains(centre);
}

// Every item under root in drawing order (parents before children, siblings
// in their stacking order).
void collect(QQuickItem *root, QList<QQuickItem *> *items)
{
    items->append(root);
    for (QQuickItem *child : root->childItems()) {
        collect(child, items);
    }
}

} // namespace

Hand::Hand(QQuickWindow *window) : m_window(window), m_touch(QTest::createTouchDevice()) {}

bool Hand::windowGone()
{
    if (m_window) {
        return false;
    }
    m_why = QStringLiteral("the window is gone");
    return true;
}

QQuickItem *Hand::findText(const QString &text) const
{
    if (!m_window) {
        return nullptr;
    }
    QList<QQuickItem *> items;
    collect(m_window->contentItem(), &items);
    QQuickItem *found = nullptr;
    for (QQuickItem *item : std::as_const(items)) {
        // Items without a text property give an invalid value, which the type test rejects. The
        // class test leaves out input fields, whose text property would match as well.
        const QVariant shown = item->property("text");
        if (shown.typeId() == QMetaType::QString && shown.toString() == text &&
            item->inherits("QQuickText") && seen(item, m_window)) {
            // No early return: a later match replaces an earlier one, which makes the item drawn
            // last win.
            found = item;
        }
    }
    return found;
}

QQuickItem *Hand::findNamed(const QString &name) const
{
    if (!m_window) {
        return nullptr;
    }
    QList<QQuickItem *> items;
    collect(m_window->contentItem(), &items);
    QQuickItem *found = nullptr;
    for (QQuickItem *item : std::as_const(items)) {
        if (item->objectName() == name && seen(item, m_window)) {
            found = item;
        }
    }
    return found;
}

QQuickItem *Hand::find(const QString &what) const
{
    return what.startsWith(QLatin1Char('#')) ? findNamed(what.mid(1)) : findText(what);
}

bool Hand::reachable(QQuickItem *item, QPoint *point)
{
    if (windowGone()) {
        return false;
    }
    if (!item) {
        m_why = QStringLiteral("no such item in view");
        return false;
    }
    if (!seen(item, m_window)) {
        m_why = QStringLiteral("the item is not in view");
        return false;
    }
    // An item a list holds below (or above) what it shows is scrolled into
    // the list's middle first, as a hand would swipe it there.
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable")) {
            continue;
        }
        // Measured from the top of the list's visible area, not of its content, so a negative y
        // lies above what is shown.
        const QPointF inList =
            up->mapFromItem(item, QPointF(item->width() / 2, item->height() / 2));
        if (inList.y() < 0 || inList.y() > up->height()) {
            const qreal most =
                std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
            // With a list 400 high, content 1000 high and contentY 0, an item centred at 700 gives
            // 0 + 700 - 200 = 500, which puts it in the middle. One centred at 950 gives 750, held
            // to the furthest scroll of 600.
            const qreal target = up->property("contentY").toReal() + inList.y() - up->height() / 2;
            up->setProperty("contentY", std::clamp<qreal>(target, 0, most));
        }
        // Only the innermost list around the item is scrolled.
        break;
    }
    // A hand presses what has come to rest: a view still laying out (a
    // panel shown above it, a list filled) moves the item under the finger.
    const QPointer<QQuickItem> target(item);
    const auto centre = [target] {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    };
    QPoint last = centre();
    // At rest means the same pixel twice, 20 ms apart. After 50 rounds, about a second, the last
    // point is taken even if the item still moves.
    for (int round = 0; round < 50; ++round) {
        QTest::qWait(20);
        if (!target || !m_window) {
            m_why = QStringLiteral("the item went while it came to rest");
            return false;
        }
        const QPoint now = centre();
        if (now == last) {
            break;
        }
        last = now;
    }
    *point = last;
    return true;
}

bool Hand::click(QQuickItem *item, int holdMs)
{
    QPoint point;
    if (!reachable(item, &point)) {
        return false;
    }
    QTest::mouseMove(m_window, point);
    QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, point);
    if (holdMs > 0) {
        QTest::qWait(holdMs);
    }
    // A press that left the screen may have closed the window.
    if (m_window) {
        QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, point);
    }
    // Lets events queued by the press run before the caller checks its effect.
    QCoreApplication::processEvents();
    return true;
}

bool Hand::tap(QQuickItem *item)
{
    QPoint point;
    if (!reachable(item, &point)) {
        return false;
    }
    // The temporary touch sequence sends its event when it is destroyed at the end of the
    // statement, so the press has been handled before the window is tested again.
    QTest::touchEvent(m_window, m_touch).press(0, point, m_window);
    if (m_window) {
        QTest::touchEvent(m_window, m_touch).release(0, point, m_window);
    }
    QCoreApplication::processEvents();
    return true;
}

bool Hand::drag(QQuickItem *item, const QPointF &by)
{
    QPoint point;
    if (!reachable(item, &point)) {
        return false;
    }
    QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, point);
    constexpr int Steps = 12;
    QPoint at = point;
    for (int step = 1; step <= Steps && m_window; ++step) {
        // Each point is reckoned from the start, so rounding does not add up: for a move of -100,
        // step 1 is at -8, step 6 at -50 and step 12 at -100.
        at = point + (by * step / Steps).toPoint();
        // The 16 ms before each move spread the drag over about 200 ms instead of one jump.
        QTest::mouseMove(m_window, at, 16);
    }
    if (m_window) {
        QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, at, 16);
    }
    QCoreApplication::processEvents();
    return true;
}

bool Hand::click(const QString &what, int holdMs)
{
    // A failed find() passes on nullptr, which reachable() turns into a reason; the name is put in
    // front of it.
    if (!click(find(what), holdMs)) {
        m_why = what + QStringLiteral(": ") + m_why;
        return false;
    }
    return true;
}

bool Hand::tap(const QString &what)
{
    if (!tap(find(what))) {
        m_why = what + QStringLiteral(": ") + m_why;
        return false;
    }
    return true;
}

void Hand::pressBack()
{
    if (windowGone()) {
        return;
    }
    QTest::keyClick(m_window, Qt::Key_Back);
    QCoreApplication::processEvents();
}
