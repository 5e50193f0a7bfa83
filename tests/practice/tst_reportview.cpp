/*
 * Loads the QML page of each report screen into a real window, with a filled scene object as its
 * controller, and checks the items that come out of it. Both tests share showPage(), which finds
 * the head and the rows by the type of their "controller" property, so it does not depend on names
 * in the QML. The scenes must be filled before the page is made and must outlive it.
 */
#include "RecordHead.h"
#include "RecordScene.h"
#include "ReportItem.h"
#include "ReportScene.h"
#include "ViewRenderer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Refers to the statically linked QML module by name, so that the linker keeps it and its types
// can be found.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

// Twelve rows are more than the window can show, which the checks on lazily made rows depend on.
// The voiceIds take odd numbers: row 0 is "S#1#5" and row 11 is "S#23#5".
QJsonObject scores()
{
    QJsonArray rows;
    for (int i = 0; i < 12; ++i) {
        rows.append(QJsonObject{{"voiceId", QStringLiteral("S#%1#5").arg(2 * i + 1)},
                                {"en", QStringLiteral("Sentence number %1.").arg(i)},
                                {"score", 50 + i},
                                {"cn", "句子"}});
    }
    return QJsonObject{{"totalScore", 73}, {"fluScore", 70}, {"pronScore", 76}, {"sentInfo", rows}};
}

} // namespace

// The report page of both report screens: the head with the total above
// every row, in one scrolling list, and not a warning on the way.
class TestReportView : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;

    void showPage(const QString &view, QObject *controller)
    {
        QQmlComponent component(&m_engine, QUrl(view));
        QVERIFY2(!component.isError(), qPrintable(component.errorString()));
        // The controller is set before the bindings are first evaluated. Set afterwards, they
        // would first run without it and could log warnings, which fail the test.
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue(controller)}}));
        auto *page = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(page, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(1200, 2134);
        page->setSize(QSizeF(1200, 2134));
        page->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // value<RecordHead *>() gives null for items without the property and for those with
        // another kind of controller, so only the head is left.
        const QList<QQuickItem *> heads = itemsUnder(page, [](QQuickItem *item) {
            return item->property("controller").value<RecordHead *>() != nullptr;
        });
        QCOMPARE(heads.size(), 1);
        // The part scores are 70 and 76, so the text "73" can only be the total.
        const QList<QQuickItem *> totals = itemsUnder(heads.first(), [](QQuickItem *item) {
            return item->property("text").toString() == "73";
        });
        QCOMPARE(totals.size(), 1);
        QVERIFY(totals.first()->isVisible());

        const QList<QQuickItem *> rows = itemsUnder(page, [](QQuickItem *item) {
            return item->property("controller").value<ReportItem *>() != nullptr;
        });
        // Only the rows in sight are made (12 do not fit under the head).
        QVERIFY(rows.size() >= 2);
        QVERIFY2(rows.size() < 12, qPrintable(QString::number(rows.size())));
        // The head comes first, the rows below it in order.
        const qreal headBottom =
            heads.first()->mapToItem(page, QPointF(0, heads.first()->height())).y();
        // Starts one pixel above the head's lower edge because the comparison is strict: with the
        // edge at 600, a first row at exactly 600 still passes against 599.
        qreal previous = headBottom - 1;
        for (QQuickItem *row : std::as_const(rows)) {
            const qreal top = row->mapToItem(page, QPointF(0, 0)).y();
            QVERIFY(top > previous);
            previous = top;
        }
        QCOMPARE(rows.first()->property("controller").value<ReportItem *>()->englishText(),
                 QStringLiteral("Sentence number 0."));
        // Scrolled to the end, the last row is made.
        const QList<QQuickItem *> lists = itemsUnder(
            page, [](QQuickItem *item) { return item->inherits("QQuickListView"); });
        // A single list holds everything, so the head scrolls along with the rows.
        QCOMPARE(lists.size(), 1);
        // Called by name because Qt keeps the C++ class of the list view in its private headers.
        QMetaObject::invokeMethod(lists.first(), "positionViewAtEnd");
        // Rows may be made only after the list has moved, so the tree is searched again on each
        // try.
        QTRY_VERIFY(!itemsUnder(page, [](QQuickItem *item) {
                         auto *row = item->property("controller").value<ReportItem *>();
                         return row && row->englishText() == QStringLiteral("Sentence number 11.");
                     }).isEmpty());
        // The window was declared after the page and is destroyed first, so the page is taken out
        // of it while both still exist.
        page->setParentItem(nullptr);
    }

private slots:
    // The module's files are built in as resources, so the engine has to look for imports there
    // too.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    // Set before every test because QTest forgets these patterns when a test function ends.
    void init()
    {
        // Any warning at all fails: views that cannot make a part of
        // themselves say so only as a warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void reportScreen()
    {
        ReportScene report;
        // No recordings are passed, as nothing is played here.
        report.updateContent(ReportScene::practiceInfo(scores(), {}));
        showPage(QStringLiteral("qrc:/Koutou/report/ReportSceneView.qml"), &report);
    }

    // The same page checks on a stored record, where the scores sit under "reportInfo".
    void pastPracticeViewer()
    {
        RecordScene viewer;
        viewer.updateContent(
            QJsonObject{{"scId", "coffee-shop"}, {"scType", "DIALOG"}, {"reportInfo", scores()}});
        showPage(QStringLiteral("qrc:/Koutou/report/RecordSceneView.qml"), &viewer);
    }
};

QTEST_MAIN(TestReportView)
#include "tst_reportview.moc"
