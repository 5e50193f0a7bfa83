/*
 * Renders the course views in a real window and checks single pixels, sizes and scales against
 * what their controllers hold. The controllers are created directly, without the router, and
 * mostly fed by a scripted server. The rig and the QML engine live for the whole run, so scripted
 * replies and recorded requests carry over from test to test, and each test sets the replies it
 * depends on. A warning collector is emptied before each test and must still be empty after it, so
 * a view that looks right but logs a QML warning fails as well.
 */
#include "ChoiceItem.h"
#include "CourseHome.h"
#include "CourseHomeHead.h"
#include "CourseItem.h"
#include "CourseItemModel.h"
#include "CourseRig.h"
#include "EnglishLevelResult.h"
#include "LoadState.h"
#include "QXAIHuman.h"
#include "QXAudioPlayer.h"
#include "QXLevelTest.h"
#include "QtWarningCollector.h"
#include "ImageItem.h"
#include "ShownView.h"
#include "ReplyText.h"
#include "CourseImage.h"
#include "TransItem.h"
#include "ViewRenderer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// The QML module is linked in statically; this import keeps the linker from dropping it and
// registers its types with the engine.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

// The course views draw their controllers' state, and load without a QML
// warning or a component that is not ready (which the views' own
// self-test does not see). With KOUTOU_VIEW_SHOTS set to a folder, each
// picture is also saved there.
class TestCourseViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<CourseRig> m_rig;
    // Made at the end of initTestCase(), so messages from the setup are not counted.
    std::unique_ptr<QtWarningCollector> m_warnings;

    // A screen view drawn at 1200 × 2133 design units (a 600 × 1067 window),
    // or as high as given, one unit a pixel.
    QImage render(const QString &view, QObject *controller, const QString &shotName,
                  int height = 2133)
    {
        QQmlEngine &engine = m_engine;
        QQmlComponent component(&engine, QUrl(view));
        // The properties are passed in at creation, so bindings find the controller the first time
        // they are evaluated. Setting it afterwards would make them read null first, and that
        // would be logged as a warning.
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue(controller)},
             {QStringLiteral("width"), 1200},
             {QStringLiteral("height"), height}}));
        // The cast also gives null when creation itself failed. Each caller checks for the null
        // image returned here.
        auto *item = qobject_cast<QQuickItem *>(object.get());
        if (!item) {
            qWarning() << component.errors();
            return {};
        }
        QQuickWindow window;
        // White lies outside all three colour checks below, so a spot that the view leaves bare
        // cannot pass as drawn.
        window.setColor(Qt::white);
        window.resize(1200, height);
        // This sets the visual parent alone; the unique_ptr still owns the item.
        item->setParentItem(window.contentItem());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            return {};
        }
        // Keeps the event loop running so that the view can settle before it is grabbed.
        QTest::qWait(300);
        QImage image = window.grabWindow();
        saveViewShot(image, shotName);
        // The window was declared after the item and is destroyed before it, so the item is taken
        // out of it first.
        item->setParentItem(nullptr);
        return image;
    }

    // Matches #00AC73 with up to 11 either way per channel: red to 11, green 161 to 183, blue 104
    // to 126. The tests use it for buttons, the finished badge and the border of a chosen option.
    static bool isBrand(QRgb c)
    {
        return qAbs(qRed(c) - 0x00) < 12 && qAbs(qGreen(c) - 0xac) < 12 &&
               qAbs(qBlue(c) - 0x73) < 12;
    }
    // Matches #F4F7F6 within 5 per channel, tight enough to tell it from white, whose red is 11
    // away.
    static bool isScreenBackground(QRgb c)
    {
        return qAbs(qRed(c) - 0xF4) < 6 && qAbs(qGreen(c) - 0xF7) < 6 && qAbs(qBlue(c) - 0xF6) < 6;
    }
    // Looks at red and green alone, within 9 of 138 and 148.
    static bool isBadgePending(QRgb c)
    {
        return qAbs(qRed(c) - 0x8A) < 10 && qAbs(qGreen(c) - 0x94) < 10;
    }

    // Declared after the rig and so destroyed before it, while the configuration that its
    // singleton refers to still exists.
    QQmlEngine m_engine;

private slots:
    void initTestCase()
    {
        // One configuration for the whole run: the engine keeps the
        // singleton it was first given.
        m_rig = std::make_unique<CourseRig>();
        QVERIFY(m_rig->start());
        m_rig->conf.setQXUserIsTested(true);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_warnings = std::make_unique<QtWarningCollector>();
    }

    void init() { m_warnings->clear(); }

    void cleanup() { QVERIFY2(m_warnings->messages().isEmpty(), qPrintable(m_warnings->report())); }

    void cleanupTestCase()
    {
        // The collector goes first, so messages from clearing the singletons are not collected.
        // The rig has to outlive both steps.
        m_warnings.reset();
        m_engine.clearSingletons();
    }

    void courseHomeShowsHeadAndCards()
    {
        m_rig->server.setReply(CourseRig::RecommendPath,
                               CourseRig::recommend(CourseRig::course("Lesson 1", 0)));
        m_rig->server.setReply(
            CourseRig::ListPath,
            CourseRig::list({CourseRig::course("Lesson 1", 2), CourseRig::course("Lesson 2", 0)}));
        // No call is needed to start loading: creating the home screen sends its requests, so the
        // replies must be in place above.
        CourseHome home;
        QTRY_COMPARE(home.cards()->rowCount(), 2);
        QTRY_COMPARE(home.head()->panel(), CourseHomeHead::CoursePanel);
        const QImage image = render("qrc:/Koutou/course/CourseHomeView.qml", &home, "course-home");
        QVERIFY(!image.isNull());
        // The list starts 160 units under the status bar allowance (141): the
        // head (520 high) with its start button at its right, then the cards
        // (360 high, 36 apart) with their badges at the bottom right.
        const int headTop = 141 + 160;
        // The head starts at 301, so the point tested is at y 729.
        QVERIFY(isBrand(image.pixel(1090, headTop + 372 + 56)));
        // 301 + 520 + 36 puts the first card at 857, and the second follows at 1253.
        const int firstCard = headTop + 520 + 36;
        const int secondCard = firstCard + 360 + 36;
        // The finished course has a green badge, tested at y 1153, and the course with state 0 a
        // grey one, tested at y 1549.
        QVERIFY(isBrand(image.pixel(1100, firstCard + 360 - 32 - 32)));
        QVERIFY(isBadgePending(image.pixel(1100, secondCard + 360 - 32 - 32)));
    }

    // Hostile course lists, one row per kind, and what the learner sees: the
    // cards made, how many picture requests the shown screen sends, the
    // first card's title and whether its picture is drawn.
    void hostileCourseLists_data()
    {
        QTest::addColumn<QJsonArray>("courses");
        QTest::addColumn<QByteArray>("picture"); // the body of /pic.png
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("maxPictureRequests");
        QTest::addColumn<QString>("firstTitle");
        QTest::addColumn<bool>("pictureShown");

        // The 4:3 shape matches the 384 × 288 asked for at the end of the test, so the scaled
        // picture can fill that size exactly.
        QImage small(64, 48, QImage::Format_RGB32);
        small.fill(QColor(0, 0x60, 0xc0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");

        // Takes the course by value, so the object passed in is not changed.
        auto withImage = [](QJsonObject course, const QString &url) {
            course.insert("image", url);
            return course;
        };
        // QtTest calls this slot after initTestCase(), so the server is already running and has
        // its address.
        const QString pic = m_rig->server.baseUrl().toString() + "/pic.png";
        QJsonArray many;
        for (int i = 0; i < 15000; ++i) {
            // The query gives each card an address of its own, which keeps a shared picture from
            // hiding extra requests. Card 0 keeps the plain one.
            many.append(withImage(CourseRig::course(QStringLiteral("PreA-%1").arg(i), 0,
                                                    QStringLiteral("Lesson %1").arg(i)),
                                  i ? pic + QStringLiteral("?n=%1").arg(i) : pic));
        }
        // The list is cut to MaxListEntries, and drawing the screen may fetch pictures for about
        // as many cards as it shows, not for each card made.
        QTest::newRow("15 000 courses") << many << png << int(ReplyText::MaxListEntries) << 6
                                         << "Lesson 0" << true;
        QJsonArray same;
        for (int i = 0; i < 50; ++i) {
            same.append(withImage(CourseRig::course(QStringLiteral("PreA-%1").arg(i), 0), pic));
        }
        // Fifty cards with the same address have to share one request.
        QTest::newRow("one picture for every card") << same << png << 50 << 1 << "Hello!" << true;
        // Five of the six entries make no card: a number, a text, null, an object without an id
        // and one whose id is a number.
        QTest::newRow("summaries of the wrong shape")
            << QJsonArray{1, "x", QJsonValue::Null, QJsonObject{}, QJsonObject{{"id", 5}},
                          CourseRig::course("PreA-1", 0)}
            << png << 1 << 0 << "Hello!" << false;
        // The title is cut to MaxLineChars and an ellipsis is added, so the result is one
        // character longer than that limit.
        QTest::newRow("a 3 MB title")
            << QJsonArray{CourseRig::course("PreA-1", 0, QString(3 * 1024 * 1024, 'T'))} << png << 1
            << 0 << QString(ReplyText::MaxLineChars, 'T') + QChar(0x2026) << false;
        // Both characters are removed and the text around them closes up.
        QTest::newRow("title with NUL and override")
            << QJsonArray{CourseRig::course("PreA-1", 0, QStringLiteral("Hel") + QChar(0) +
                                                              QChar(0x202E) + "lo")}
            << png << 1 << 0 << "Hello" << false;
        // The body starts with the valid picture, which a decoder could well accept despite the
        // zeros behind it. It is the size that has to stop it.
        QTest::newRow("picture over 10 MiB")
            << QJsonArray{withImage(CourseRig::course("PreA-1", 0), pic)}
            << png + QByteArray(11 * 1024 * 1024, '\0') << 1 << 1 << "Hello!" << false;
        QTest::newRow("picture that is no picture")
            << QJsonArray{withImage(CourseRig::course("PreA-1", 0), pic)} << QByteArray("<html>")
            << 1 << 1 << "Hello!" << false;
        // The embedded picture is a valid one, so it is the kind of address that is refused:
        // nothing is requested and nothing is shown.
        QTest::newRow("data URL picture")
            << QJsonArray{withImage(CourseRig::course("PreA-1", 0),
                                    "data:image/png;base64," + QString::fromLatin1(png.toBase64()))}
            << png << 1 << 0 << "Hello!" << false;
    }

    // A course list past what a list reply may hold is refused as it comes:
    // the failure with "重试", no card made.
    void aListPastTheBoundIsRefused()
    {
        QJsonArray many;
        // The 15 000 courses in the table above are shortened to the limit and shown; a list of
        // this length fails as a whole.
        for (int i = 0; i < 100000; ++i) {
            many.append(CourseRig::course(QStringLiteral("PreA-%1").arg(i), 0,
                                          QStringLiteral("Lesson %1").arg(i)));
        }
        m_rig->server.setReply(CourseRig::RecommendPath, CourseRig::failure());
        m_rig->server.setReply(CourseRig::ListPath, CourseRig::list(many));
        CourseHome home;
        // The reply is large, so the wait is longer than the usual five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(home.load()->isFailed(), 20000);
        QCOMPARE(home.load()->failureText(), LoadState::BrokenReplyText);
        QCOMPARE(home.cards()->rowCount(), 0);
    }

    void hostileCourseLists()
    {
        QFETCH(QJsonArray, courses);
        QFETCH(QByteArray, picture);
        QFETCH(int, cards);
        QFETCH(int, maxPictureRequests);
        QFETCH(QString, firstTitle);
        QFETCH(bool, pictureShown);
        m_rig->server.setReply("/pic.png", ScriptedHttpServer::Reply{
                                               ScriptedHttpServer::Reply::Action::Answer, 200,
                                               picture, "image/png", {}});
        m_rig->server.setReply(CourseRig::RecommendPath, CourseRig::failure());
        m_rig->server.setReply(CourseRig::ListPath, CourseRig::list(courses));
        // The server is shared by the whole run, so pictures fetched for earlier rows would
        // otherwise be counted here.
        m_rig->server.clearRequests();
        CourseHome home;
        QTRY_COMPARE_WITH_TIMEOUT(home.cards()->rowCount(), cards, 20000);
        // Nothing is fetched before a view shows a card.
        auto pictureRequests = [this] {
            int count = 0;
            for (const auto &request : m_rig->server.requests()) {
                count += request.path.startsWith("/pic.png") ? 1 : 0;
            }
            return count;
        };
        QCOMPARE(pictureRequests(), 0);
        QVERIFY(!render("qrc:/Koutou/course/CourseHomeView.qml", &home, "course-hostile").isNull());
        // Leaves time for late requests, since a check made too early could miss some that break
        // the limit.
        QTest::qWait(200);
        QVERIFY2(pictureRequests() <= maxPictureRequests,
                 qPrintable(QString::number(pictureRequests())));
        // The rows all expect at least one card, so index 0 exists.
        CourseItem *first = home.cards()->itemAt(0);
        QCOMPARE(first->title(), firstTitle);
        // When no picture is expected this passes at once; the waits during and after the drawing
        // are what give an unwanted one time to appear.
        QTRY_COMPARE(first->image()->isLoaded(), pictureShown);
        if (pictureShown) {
            QCOMPARE(first->image()->picture(QSize(384, 288)).size(), QSize(384, 288));
        }
    }

    // Each press on the zoom picture toggles its scale between 1 and 2.
    void zoomPictureTogglesOnEveryPress()
    {
        ImageItem image;
        image.setSource(QUrl(QStringLiteral("qrc:/Koutou/assets/avatar/robot.png")));
        ShownView shown(m_engine, QStringLiteral("qrc:/Koutou/course/contentItems/ImageItemView.qml"),
                        &image, QSize(1200, 1200));
        QVERIFY2(shown.item(), qPrintable(shown.errorString()));
        // The width follows the loaded picture, and the centre below is meaningless until it is
        // known.
        QTRY_VERIFY(shown.item()->width() > 100);
        // QML items scale about their centre by default, so this point stays over the picture at
        // both scales.
        const QPoint centre =
            shown.item()->mapToScene(QPointF(shown.item()->width() / 2, shown.item()->height() / 2))
                .toPoint();
        QCOMPARE(shown.item()->scale(), 1.0);
        QTest::mouseClick(&shown.window(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(shown.item()->scale(), 2.0);
        QTest::mouseClick(&shown.window(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(shown.item()->scale(), 1.0);
        // The third press shows that the toggle keeps working and does not stop after one round.
        QTest::mouseClick(&shown.window(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(shown.item()->scale(), 2.0);
    }

    void levelTestHighlightsTheChoice()
    {
        m_rig->server.setReply(
            CourseRig::FirstPath,
            ScriptedHttpServer::Reply::json(CourseRig::json(
                {{"retCode", 0},
                 {"testId", "t"},
                 {"totalNum", 3},
                 {"testItem",
                  QJsonObject{{"type", 1},
                              {"seq", 0},
                              {"question", "“早上好！”用英语怎么说？"},
                              {"options", QJsonArray{"A. Good night!", "B. Good morning!"}},
                              {"answer", "B"}}}})));
        QXLevelTest test;
        m_rig->silence(test.avatar()->player());
        // This confirms the start of the request; the question itself comes with the reply, which
        // the next line waits for.
        QVERIFY(test.getFirstTestItem());
        QTRY_COMPARE(test.currentType(), 1);
        // Index 1 is the second option, B.
        test.transItem()->releaseOption(1);
        const QImage image = render("qrc:/Koutou/course/QXLevelTestView.qml", &test, "level-test");
        QVERIFY(!image.isNull());
        // The chosen button (B) is drawn with the green border, A is not.
        const PracticeLayout layout = test.layout();
        // Converts units of the scaled content into window pixels, using the offset and scale that
        // the controller reports.
        const auto at = [&](double x, double y) {
            return image.pixel(int(layout.contentX + x * layout.contentScale),
                               int(layout.contentY + y * layout.contentScale));
        };
        // Card at (36, 0), view at (24, 48) inside it, question ~70 high, then
        // 60 units, buttons 132 high and 32 apart; the border is 4 wide.
        const double left = 36 + 24 + 1;
        // 130 is the question plus the gap, so this is y 244, half way down button A.
        QVERIFY(!isBrand(at(left, 48 + 130 + 132 / 2)));
        bool found = false;
        // With a question 70 high, B runs from 342 to 474. Its exact height depends on the font,
        // so the search covers 310 to 522 in steps of 2, finer than the border is wide.
        for (double y = 48 + 130 + 132; y < 48 + 130 + 2 * 132 + 80 && !found; y += 2) {
            found = isBrand(at(left, y));
        }
        QVERIFY2(found, "no green border on the chosen option");
    }

    void levelResultButtonClearsTheSummary_data()
    {
        // The visible height in units: a phone, and a wide 1200 × 1600 window.
        QTest::addColumn<int>("height");
        QTest::newRow("phone") << 2133;
        QTest::newRow("wide") << 1600;
    }

    void levelResultButtonClearsTheSummary()
    {
        QFETCH(int, height);
        EnglishLevelResult result;
        // Setting the level is all this screen needs; no reply is involved.
        result.setLevel(QStringLiteral("A1"));
        const QImage image = render("qrc:/Koutou/course/EnglishLevelResultView.qml", &result,
                                    QStringLiteral("level-result-%1").arg(height), height);
        QVERIFY(!image.isNull());
        // The button is the lowest green left of its label, wholly on screen.
        int bottom = height - 1;
        // Climbs from the bottom edge along x 300. With no green at all it ends at 0, and the
        // height check below then fails.
        while (bottom > 0 && !isBrand(image.pixel(300, bottom))) {
            --bottom;
        }
        QVERIFY2(bottom < height - 40, "the button is not on screen");
        // Climbs on while the green is unbroken, which finds the top of the button.
        int top = bottom;
        while (top > 0 && isBrand(image.pixel(300, top - 1))) {
            --top;
        }
        // More than 100 rows of solid green rule out a stray line or a small icon.
        QVERIFY(bottom - top > 100);
        // Above it, a clear band: no line of the summary under or beside it.
        for (int y = top - 64; y < top - 4; ++y) {
            // The band runs from 64 to 5 rows above the button; the nearest 4 are skipped because
            // its edge blends there. Steps of 3 keep the scan short and still hit strokes of text.
            for (int x = 150; x < 1050; x += 3) {
                QVERIFY2(isScreenBackground(image.pixel(x, y)),
                         qPrintable(QStringLiteral("summary at (%1, %2)").arg(x).arg(y)));
            }
        }
    }
};

QTEST_MAIN(TestCourseViews)
#include "tst_courseviews.moc"
