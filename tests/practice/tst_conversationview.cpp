/*
 * Loads the real QML views into a window and inspects the resulting items, and in one test the
 * rendered pixels. Most tests fill a ConversationModel, hand it to show() and then find the row
 * views through rows(); the fade test loads a whole DialogScene instead. Items appear some time
 * after the window is exposed, so counts and sizes are awaited with the QTRY macros before they
 * are used. QML warnings from the shared engine are collected along the way, and cleanup() fails
 * the test that caused them.
 */
#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "DialogScene.h"
#include "PracticeStage.h"
#include "RobotItem.h"
#include "TeacherItem.h"
#include "UserItem.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cmath>
#include <memory>

// Pulls in the statically linked QML module; without a reference to it the linker may drop the
// plugin, and the QML types would not be found.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

// The conversation list's view: a bubble view per row with that bubble as
// its controller, oldest first, the end panel last, and the newest bubble
// scrolled into sight when the model asks for it; bubbles that scroll up
// beneath the teacher fade out, and a score badge never covers the text.
class TestConversationView : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    // Filled by the engine's warnings signal, read and emptied by cleanup().
    QList<QQmlError> m_warnings;

    static QVariantMap line(const QString &voiceId, const QString &en)
    {
        return {{QStringLiteral("voiceId"), voiceId}, {QStringLiteral("en"), en}};
    }

    // The items of the list's rows that are bubble views or the end panel, top first.
    static void collectRows(QQuickItem *item, QList<QQuickItem *> &found)
    {
        // An item without a controller property yields an invalid variant and so a null pointer,
        // which lets the search pass through wrappers and the list's inner items.
        const bool bubble = item->property("controller").value<ConversationItem *>() != nullptr;
        if (bubble || item->objectName() == QLatin1String("EndPanel")) {
            found.append(item);
            // Stops at the bubble view, so inner items that carry the same controller are not
            // counted as further rows.
            return;
        }
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            collectRows(child, found);
        }
    }

    static QList<QQuickItem *> rows(QQuickItem *list)
    {
        QList<QQuickItem *> found;
        collectRows(list, found);
        // Child items need not come in row order. The parent's y is compared because a row view's
        // own y is relative to the wrapper it sits in.
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->parentItem()->y() < b->parentItem()->y();
        });
        return found;
    }

    // Keeps a loaded list and its window together. The members are destroyed in reverse, so the
    // view goes before the window it is shown in; list is a borrowed pointer into object. Tests
    // declare the model ahead of this, so it outlives the view bound to it.
    struct ShownList
    {
        QQuickWindow window;
        std::unique_ptr<QObject> object;
        QQuickItem *list = nullptr;
    };

    // Fills the caller's struct instead of returning one, because QVERIFY needs a function that
    // returns void.
    void show(ShownList &shown, ConversationModel &model, int height)
    {
        QQmlComponent component(
            &m_engine, QUrl(QStringLiteral("qrc:/Koutou/practice/ConversationListView.qml")));
        QVERIFY2(!component.isError(), qPrintable(component.errorString()));
        // The model is set while the list is being created, so its bindings see the conversation
        // from the start.
        shown.object.reset(component.createWithInitialProperties(
            {{QStringLiteral("conversation"), QVariant::fromValue(&model)}}));
        // Null both when creation failed and when the root is not a visual item; the check below
        // covers the two cases.
        shown.list = qobject_cast<QQuickItem *>(shown.object.get());
        QVERIFY2(shown.list, qPrintable(component.errorString()));
        shown.window.resize(1200, height);
        shown.list->setSize(QSizeF(1200, height));
        // The visual parent puts the list into the window's scene but does not own it;
        // shown.object still does.
        shown.list->setParentItem(shown.window.contentItem());
        shown.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    }

private slots:
    void initTestCase()
    {
        // Lets the engine resolve imports of modules that are stored in the resources.
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        connect(&m_engine, &QQmlEngine::warnings, this,
                [this](const QList<QQmlError> &w) { m_warnings += w; });
    }

    void cleanup()
    {
        // The first warning is saved and the list emptied before the check, since a failing
        // QVERIFY2 returns at once and old warnings would then fail the next test as well.
        const QString first = m_warnings.isEmpty() ? QString() : m_warnings.constFirst().toString();
        m_warnings.clear();
        QVERIFY2(first.isEmpty(), qPrintable(first));
    }

    void everyRowShowsItsBubble()
    {
        ConversationModel model;
        auto *teacher = new TeacherItem;
        teacher->updateContent(line(QStringLiteral("Hi."), QStringLiteral("Hi.")));
        auto *robot = new RobotItem;
        robot->updateContent(line(QStringLiteral("S#1#1"), QStringLiteral("Hello.")));
        auto *user = new UserItem;
        user->updateContent({{QStringLiteral("voiceId"), QStringLiteral("S#1#1")}});
        model.appendItem(teacher);
        model.appendItem(robot);
        model.appendItem(user);

        ShownList shown;
        // A list view creates items only around its visible part, so the window is tall enough for
        // the three bubbles and the end panel to exist at once.
        show(shown, model, 2000);
        QTRY_COMPARE(rows(shown.list).size(), 4);
        const QList<QQuickItem *> shownRows = rows(shown.list);
        const QList<QPair<QObject *, const char *>> bubbles{
            {teacher, "TeacherItemView"}, {robot, "RobotItemView"}, {user, "UserItemView"}};
        for (int i = 0; i < bubbles.size(); ++i) {
            QCOMPARE(shownRows.at(i)->property("controller").value<QObject *>(),
                     bubbles.at(i).first);
            // The engine appends a suffix of its own to the class name of a QML type, hence the
            // comparison by prefix.
            const QString view = QString::fromLatin1(shownRows.at(i)->metaObject()->className());
            QVERIFY2(view.startsWith(QLatin1String(bubbles.at(i).second)), qPrintable(view));
        }
        QCOMPARE(shownRows.at(3)->objectName(), QStringLiteral("EndPanel"));
        for (QQuickItem *row : shownRows) {
            QCOMPARE(row->width(), 1200.0);
        }
        QCOMPARE(shownRows.at(3)->height(), 20.0);
    }

    void followsTheNewestBubbleWhenAsked()
    {
        ConversationModel model;
        for (int i = 0; i < 30; ++i) {
            auto *robot = new RobotItem;
            robot->updateContent(
                line(QStringLiteral("S#1#%1").arg(i), QStringLiteral("Line %1.").arg(i)));
            model.appendItem(robot);
        }
        ShownList shown;
        show(shown, model, 600);
        // Waits until the rows overflow the 600 units; a list that is still empty or short would
        // already count as being at its end.
        QTRY_VERIFY(shown.list->property("contentHeight").toDouble() > 600);
        // Thirty bubbles alone do not move the list: it leaves the top when requestScrollToEnd()
        // asks for it.
        QVERIFY(!shown.list->property("atYEnd").toBool());
        model.requestScrollToEnd();
        QTRY_VERIFY(shown.list->property("atYEnd").toBool());
    }

    // A bubble scrolled half under the teacher: at the list's top edge only
    // the page shows (the bubble fades out there instead of being cut).
    void aBubbleUnderTheTeacherFadesOut()
    {
        DialogScene scene;
        // Enough lines to overflow the list, so that it can be scrolled at all.
        for (int i = 0; i < 8; ++i) {
            scene.practice()->appendTeacherLine(QStringLiteral("v%1").arg(i),
                                                QStringLiteral("Hi there! What can I get for you?"),
                                                QStringLiteral("你好！"));
        }
        scene.stage()->setWaiting(false);
        const PracticeLayout layout = scene.stage()->layout();

        QQmlComponent component(&m_engine,
                                QUrl(QStringLiteral("qrc:/Koutou/practice/DialogSceneView.qml")));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue(&scene)}}));
        auto *view = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(view, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(1200, 1800);
        view->setSize(QSizeF(1200, 1800));
        view->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem *list = nullptr;
        for (QQuickItem *item : view->findChildren<QQuickItem *>()) {
            // Matching by class name finds the list view without Qt's private headers.
            if (item->inherits("QQuickListView")) {
                list = item;
            }
        }
        QVERIFY(list);
        // Scrolling by 40 units makes sense only once the content is taller than the list.
        QTRY_VERIFY(list->property("contentHeight").toDouble() > list->height());
        // The first bubble's top 40 units are scrolled above the list's edge.
        list->setProperty("contentY", 40.0);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QImage image;
        // The comma expression grabs a new picture on every attempt until one is not null.
        QTRY_VERIFY((image = window.grabWindow(), !image.isNull()));

        // The fade's opaque first step lies along the list's top edge.
        auto *fade = view->findChild<QQuickItem *>(QStringLiteral("listFade"));
        QVERIFY(fade);
        // listTop is in the layout's unscaled units, so it is scaled before the offset is added:
        // with contentY 100, listTop 200 and a scale of 0.5 the edge lies at 200.
        const double listTop = layout.contentY + layout.listTop * layout.contentScale;
        QCOMPARE(fade->y(), listTop);
        const int top = int(std::ceil(listTop));
        // Height of one fade step in whole pixels; a fade 40 high with 10 steps gives 4.
        const int firstStep = int(fade->height() / fade->property("steps").toInt());
        // With at least 3 the loop below checks two rows or more, instead of passing without
        // looking at a pixel.
        QVERIFY(firstStep >= 3);
        // Starts one row below the rounded-up edge, so a pixel row that the edge cuts through is
        // not judged.
        for (int y = top + 1; y < top + firstStep; ++y) {
            // The page's backdrop is a vertical gradient: one colour per row.
            const QColor page = image.pixelColor(1196, y);
            // Samples every 20 pixels across the area where bubbles lie and compares with the
            // pixel near the right border of the same row. Up to 3 levels of difference per
            // channel are accepted.
            for (int x = 120; x < 900; x += 20) {
                const QColor c = image.pixelColor(x, y);
                QVERIFY2(qAbs(c.red() - page.red()) <= 3 && qAbs(c.green() - page.green()) <= 3 &&
                             qAbs(c.blue() - page.blue()) <= 3,
                         qPrintable(QStringLiteral("(%1, %2) is %3, the page %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(c.name(), page.name())));
            }
        }
    }

    void theScoreBadgeStaysOffTheText_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("text");
        // Both scores get the same value, so it is also their mean: 95 and 90 give the perfect
        // badge, 70 the good one and 30 the one for trying again.
        QTest::newRow("perfect, short") << 95.0 << "Can I have a latte, please?";
        QTest::newRow("good, short") << 70.0 << "Can I have a latte, please?";
        QTest::newRow("try again, short") << 30.0 << "Can I?";
        QTest::newRow("perfect, long")
            << 90.0
            << "Could I please have a large latte with oat milk and an extra shot of espresso?";
    }

    void theScoreBadgeStaysOffTheText()
    {
        QFETCH(double, score);
        QFETCH(QString, text);
        ConversationModel model;
        auto *user = new UserItem;
        // The final true is the try flag; without it a score of 30 would have no badge to test.
        user->updateContent({{QStringLiteral("voiceId"), QStringLiteral("S#1#1")},
                             {QStringLiteral("en"), text},
                             {QStringLiteral("displayText"), text},
                             {QStringLiteral("fluScore"), score},
                             {QStringLiteral("pronScore"), score}},
                            true);
        model.appendItem(user);
        ShownList shown;
        show(shown, model, 800);
        QTRY_VERIFY(!rows(shown.list).isEmpty());
        QQuickItem *bubbleView = rows(shown.list).first();
        // The badge: the picture showing the item's badge image.
        QQuickItem *badge = nullptr;
        const QString badgeImage = user->property("badgeImage").toString();
        // An empty name would also match a picture without a source, and the search could then
        // pick the wrong item.
        QVERIFY(!badgeImage.isEmpty());
        for (QQuickItem *item : bubbleView->findChildren<QQuickItem *>()) {
            if (item->inherits("QQuickImage") &&
                item->property("source").toUrl().toString() == badgeImage) {
                badge = item;
            }
        }
        QVERIFY(badge);
        QVERIFY(badge->isVisible());
        QQuickItem *firstText = nullptr;
        for (QQuickItem *item : bubbleView->findChildren<QQuickItem *>()) {
            // The first six characters are enough to recognise the sentence, and "Can I?" is just
            // that long.
            if (item->inherits("QQuickText") &&
                item->property("text").toString().contains(text.left(6))) {
                firstText = item;
                break;
            }
        }
        QVERIFY(firstText);
        // The first line of the text, in the window's coordinates.
        const double lineHeight =
            firstText->height() / qMax(1, firstText->property("lineCount").toInt());
        const QRectF line = firstText->mapRectToScene(QRectF(0, 0, firstText->width(), lineHeight));
        const QRectF badgeRect =
            badge->mapRectToScene(QRectF(0, 0, badge->width(), badge->height()));
        // Rectangles that merely touch along an edge do not count as intersecting.
        QVERIFY2(!badgeRect.intersects(line),
                 qPrintable(QStringLiteral("badge %1,%2 %3x%4 over the line %5,%6 %7x%8")
                                .arg(badgeRect.x())
                                .arg(badgeRect.y())
                                .arg(badgeRect.width())
                                .arg(badgeRect.height())
                                .arg(line.x())
                                .arg(line.y())
                                .arg(line.width())
                                .arg(line.height())));
        // Still within the list's width.
        QVERIFY(badgeRect.left() >= 0);
    }
};

// Windows and fonts need a GUI application, which this main creates.
QTEST_MAIN(TestConversationView)
#include "tst_conversationview.moc"
