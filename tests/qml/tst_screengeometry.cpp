#include "AppLook.h"
#include "CommandBar.h"
#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "DialogScene.h"
#include "DialogSceneActionPanel.h"
#include "EvaluationResult.h"
#include "FreeTalkScene.h"
#include "Mine.h"
#include "PracticeHint.h"
#include "PracticeStage.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "ReadAfterContentItem.h"
#include "ReadAfterScene.h"
#include "ReportScene.h"
#include "RobotItem.h"
#include "SceneNode.h"
#include "ScreenCatalog.h"
#include "ScriptedHttpServer.h"
#include "TeacherItem.h"
#include "UserNamePopuppanel.h"
#include "ViewRenderer.h"
#include "WordTipPanel.h"
#include "WordTips.h"
#include "appmain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// Where things land in the app's window at a phone's size and at a large
// desktop window's: the practice screens keep the newest teacher line and the
// hint whole, below the teacher and above the buttons, whatever opens (a
// translation, a tip); the tip card leaves the record button, the robot and
// the teacher's mouth in sight; the report's last row scrolls clear of its
// button; and every screen's back button sits at the same place.
class TestScreenGeometry : public QObject
{
    Q_OBJECT

    // The app's main window at a size, against a server that holds every
    // request (nothing arrives, nothing fails).
    struct Window
    {
        ScriptedHttpServer server;
        QXConstants constants;
        QXClientConf conf;
        std::unique_ptr<appmain> router;
        std::unique_ptr<QQmlApplicationEngine> engine;
        QQuickWindow *window = nullptr;

        explicit Window(const QSize &size)
        {
            if (!server.start()) {
                return;
            }
            for (const char *path :
                 {"/logic/api/getFirstQAPair", "/logic/contentGen/qxtts/realtime",
                  "/logic/contentGen/qxmt/realtime", "/logic/user/getUserInfo",
                  "/logic/content/getSceneInfo"}) {
                server.setReply(path, ScriptedHttpServer::Reply::hold());
            }
            conf.setQXLogicServerUrl(server.baseUrl().toString());
            conf.setQXUserId(QStringLiteral("13800138000"));
            conf.updateViewport(QSizeF(size));
            router =
                std::make_unique<appmain>(&conf, nullptr, ScreenCatalog::screens(), &constants);
            router->start();
            engine = std::make_unique<QQmlApplicationEngine>();
            engine->addImportPath(QStringLiteral("qrc:/"));
            engine->setInitialProperties(
                {{QStringLiteral("router"), QVariant::fromValue(router.get())}});
            engine->load(QUrl(QStringLiteral("qrc:/Koutou/Main.qml")));
            if (!engine->rootObjects().isEmpty()) {
                window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
            }
            if (window) {
                window->resize(size);
                window->show();
                if (!QTest::qWaitForWindowExposed(window, 10000)) {
                    window = nullptr;
                }
            }
        }
        ~Window()
        {
            engine.reset(); // views go before their controllers
        }

        // The one visible item under the window that is wanted.
        QQuickItem *find(const std::function<bool(QQuickItem *)> &wanted) const
        {
            const QList<QQuickItem *> found = itemsUnder(
                window->contentItem(), [&](QQuickItem *i) { return i->isVisible() && wanted(i); });
            return found.size() == 1 ? found.first() : nullptr;
        }
        QQuickItem *named(const QString &name) const
        {
            return find([&](QQuickItem *i) { return i->objectName() == name; });
        }
        QQuickItem *viewOf(QObject *controller) const
        {
            return find([&](QQuickItem *i) {
                return i->property("controller").value<QObject *>() == controller;
            });
        }

        // Presses and releases the left button at the item's centre.
        void click(QQuickItem *item) const
        {
            const QPoint at = sceneRect(item).center().toPoint();
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
        }
    };

    static QRectF sceneRect(QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    static QString text(const QRectF &r)
    {
        return QStringLiteral("(%1, %2)-(%3, %4)")
            .arg(r.left())
            .arg(r.top())
            .arg(r.right())
            .arg(r.bottom());
    }

    // Where the teacher ends to the eye: the dim filter over her lower edge
    // is opaque from its opaqueFrom share of its height down, when it
    // reaches below her picture.
    static double avatarBottom(const Window &w)
    {
        QQuickItem *avatar = w.named(QStringLiteral("avatar"));
        QQuickItem *filter = w.named(QStringLiteral("avatarDimFilter"));
        if (!avatar || !filter) {
            return qInf();
        }
        const QRectF a = sceneRect(avatar);
        const QRectF f = sceneRect(filter);
        const double opaqueFrom = filter->property("opaqueFrom").toDouble();
        return f.bottom() >= a.bottom() - 0.5
                   ? std::min(a.bottom(), f.top() + opaqueFrom * f.height())
                   : a.bottom();
    }

    // Why `bubble` is not wholly in the clear part of the list (below the
    // fade, below the teacher, above the list's lower edge), or empty when
    // it is.
    static QString outOfSight(const Window &w, QQuickItem *bubble)
    {
        QQuickItem *list = w.named(QStringLiteral("conversationList"));
        QQuickItem *fade = w.named(QStringLiteral("listFade"));
        if (!list || !fade || !bubble) {
            return QStringLiteral("a part is missing");
        }
        if (list->property("moving").toBool()) {
            return QStringLiteral("the list is moving");
        }
        const QRectF r = sceneRect(bubble);
        const QRectF l = sceneRect(list);
        const double clearTop = std::max(sceneRect(fade).bottom(), avatarBottom(w));
        constexpr double Slack = 0.5;
        if (r.top() < clearTop - Slack || r.bottom() > l.bottom() + Slack ||
            r.left() < l.left() - Slack || r.right() > l.right() + Slack) {
            return QStringLiteral("bubble %1, list %2, clear from %3")
                .arg(text(r), text(l))
                .arg(clearTop);
        }
        return {};
    }

    static void addSizes()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("practice");
        for (const QSize &size : {QSize(600, 1067), QSize(1200, 1600)}) {
            for (const char *practice : {"dialog", "free talk"}) {
                QTest::addRow("%s %dx%d", practice, size.width(), size.height())
                    << size << QString::fromLatin1(practice);
            }
        }
    }

    // Opens the practice and fills its conversation as after two exchanges:
    // an earlier line, its hint and the learner's answer, then the newest
    // teacher line and its hint.
    static ConversationPractice *openPractice(Window &w, const QString &which)
    {
        ConversationPractice *practice = nullptr;
        if (which == QLatin1String("dialog")) {
            auto *scene = qobject_cast<DialogScene *>(
                w.router->getSceneNodeByName(QXConstants::QXDIALOG_SCENE_NAME));
            w.router->display(QXConstants::QXDIALOG_SCENE_NAME);
            scene->stage()->setWaiting(false);
            practice = scene->practice();
        } else {
            FreeTalkScene *scene = FreeTalkScene::open(w.router.get());
            scene->stage()->setWaiting(false);
            practice = scene->practice();
        }
        practice->appendTeacherLine(QStringLiteral("t1"),
                                    QStringLiteral("Hi there! What can I get for you?"),
                                    QStringLiteral("你好！想要点什么？"));
        practice->setHint({QStringLiteral("h1"), QStringLiteral("我想要一杯拿铁。"),
                           QStringLiteral("Can I have a latte, please?")});
        practice->showHintBubble();
        EvaluationResult result;
        result.total = result.pron = result.flu = 85;
        result.text = result.displayText = QStringLiteral("Can I have a latte, please?");
        practice->appendUserResult(QStringLiteral("h1"), result, true);
        practice->appendTeacherLine(
            QStringLiteral("t2"),
            QStringLiteral("Sure. What size would you like? We have small, medium and large."),
            QStringLiteral("好的。您要什么杯型？我们有小杯、中杯和大杯。"));
        practice->setHint({QStringLiteral("h2"), QStringLiteral("中杯，燕麦奶，少糖，谢谢。"),
                           QStringLiteral("A medium one with oat milk and less sugar, please.")});
        practice->showHintBubble();
        practice->scrollToEnd();
        return practice;
    }

private slots:
    // The app's font, so that text takes the room it takes in the app.
    void initTestCase() { AppLook::apply(); }

    void theNewestLinesStayInSight_data() { addSizes(); }

    void theNewestLinesStayInSight()
    {
        QFETCH(QSize, size);
        QFETCH(QString, practice);
        Window w(size);
        QVERIFY(w.window);
        ConversationPractice *p = openPractice(w, practice);
        QVERIFY(p);
        auto *teacher = p->conversation()->itemsOf<TeacherItem>().last();
        RobotItem *hint = p->lastRobotItem();
        QVERIFY(teacher && hint);

        // After the hint shows.
        QTRY_VERIFY_WITH_TIMEOUT(w.viewOf(teacher) && w.viewOf(hint), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(outOfSight(w, w.viewOf(teacher)), QString(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(outOfSight(w, w.viewOf(hint)), QString(), 10000);
        saveViewShot(w.window->grabWindow(),
                     QStringLiteral("geometry-%1-%2-hint").arg(practice).arg(size.width()));

        // After the hint's translation opens, pressed on the window.
        QQuickItem *translate = nullptr;
        for (QQuickItem *i : itemsUnder(w.viewOf(hint), [](QQuickItem *i) {
                 return i->property("icon").toUrl().toString().endsWith(
                     QLatin1String("translate.svg"));
             })) {
            translate = i;
        }
        QVERIFY(translate);
        w.click(translate);
        QTRY_VERIFY_WITH_TIMEOUT(hint->translationShown(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(outOfSight(w, w.viewOf(hint)), QString(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(outOfSight(w, w.viewOf(teacher)), QString(), 10000);
        saveViewShot(w.window->grabWindow(),
                     QStringLiteral("geometry-%1-%2-translation").arg(practice).arg(size.width()));

        // After a tip opens: the card covers neither the newest lines nor the
        // record button, the robot, the back button or the teacher's mouth.
        p->wordTip()->open(
            {QStringLiteral("with"), 30, QStringLiteral("th"),
             QStringLiteral("舌尖轻放在上下齿之间，送气发音，不要发成 s、z、d 或 f")},
            QStringLiteral("h1"), true);
        QQuickItem *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = w.named(QStringLiteral("tipCard"))) != nullptr, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(card->height() > 100, 5000);
        saveViewShot(w.window->grabWindow(),
                     QStringLiteral("geometry-%1-%2-tip").arg(practice).arg(size.width()));
        QCOMPARE(outOfSight(w, w.viewOf(teacher)), QString());
        QCOMPARE(outOfSight(w, w.viewOf(hint)), QString());
        QQuickItem *record = w.find([](QQuickItem *i) {
            return i->property("source").toUrl().toString().endsWith(QLatin1String("record.svg"));
        });
        QQuickItem *robot = w.viewOf(p->robot());
        QQuickItem *back = w.named(QStringLiteral("backButton"));
        QQuickItem *lips = w.find([&](QQuickItem *i) {
            return i->property("avatarLayer").value<QObject *>() == p->avatar()->lips();
        });
        QVERIFY(record && robot && back && lips);
        const QRectF c = sceneRect(card);
        for (QQuickItem *kept : {record, robot, back, lips, w.viewOf(teacher), w.viewOf(hint)}) {
            QVERIFY2(
                !c.intersects(sceneRect(kept)),
                qPrintable(QStringLiteral("the card %1 covers %2 at %3")
                               .arg(text(c), QString::fromLatin1(kept->metaObject()->className()),
                                    text(sceneRect(kept)))));
        }
        // The score feedback (the record button stays usable beneath it)
        // leaves the button in sight.
        p->actionPanel()->displayScore(90);
        QQuickItem *feedback = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((feedback = w.find([](QQuickItem *i) {
                                      return i->property("source").toUrl().toString().endsWith(
                                          QLatin1String("result_perfect.svg"));
                                  })) != nullptr,
                                 5000);
        QVERIFY2(!sceneRect(feedback).intersects(sceneRect(record)),
                 qPrintable(text(sceneRect(feedback)) + " " + text(sceneRect(record))));

        // The card lies in the window's column.
        const QRectF column(w.conf.contentLeft(), 0, 1200 * w.conf.QXScele(), size.height());
        QVERIFY2(column.contains(c), qPrintable(text(c)));
    }

    // The read-after sentence card: below the teacher, above the buttons, its
    // texts inside it.
    void theReadAfterSentenceStaysInSight_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("600x1067") << QSize(600, 1067);
        QTest::newRow("1200x1600") << QSize(1200, 1600);
    }

    void theReadAfterSentenceStaysInSight()
    {
        QFETCH(QSize, size);
        Window w(size);
        QVERIFY(w.window);
        auto *scene = qobject_cast<ReadAfterScene *>(
            w.router->getSceneNodeByName(QXConstants::QXREADAFTERSCENE_SCENE_NAME));
        QVERIFY(scene);
        scene->setSceneData(QStringLiteral("s1"),
                            QJsonArray{QJsonObject{
                                {"en", "I am fine, thank you. And you? It is a lovely day today."},
                                {"cn", "我很好，谢谢。你呢？今天天气真好。"},
                                {"role", "A"}}});
        w.router->display(QXConstants::QXREADAFTERSCENE_SCENE_NAME);
        scene->stage()->setWaiting(false);
        QQuickItem *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = w.named(QStringLiteral("sentenceCard"))) != nullptr,
                                 10000);
        QQuickItem *avatar = w.named(QStringLiteral("avatar"));
        QQuickItem *record = w.find([](QQuickItem *i) {
            return i->property("source").toUrl().toString().endsWith(QLatin1String("record.svg"));
        });
        QVERIFY(avatar && record);
        const QRectF c = sceneRect(card);
        QVERIFY2(c.top() >= avatarBottom(w) - 0.5, qPrintable(text(c)));
        QVERIFY2(c.bottom() < sceneRect(record).top(), qPrintable(text(c)));
        const QList<QQuickItem *> texts = itemsUnder(card, [](QQuickItem *i) {
            return i->inherits("QQuickText") && !i->property("text").toString().isEmpty();
        });
        QCOMPARE(texts.size(), 2);
        for (QQuickItem *t : texts) {
            QVERIFY2(c.contains(sceneRect(t)), qPrintable(text(sceneRect(t))));
        }
    }

    // The report's last row scrolls clear of "完成", with a few rows (no
    // scrolling) and with many (scrolled to the end by a drag on the window).
    void theReportsLastRowClearsTheButton_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("rows");
        for (const QSize &size : {QSize(600, 1067), QSize(1200, 1600)}) {
            for (int rows : {4, 12}) {
                QTest::addRow("%d rows %dx%d", rows, size.width(), size.height()) << size << rows;
            }
        }
    }

    void theReportsLastRowClearsTheButton()
    {
        QFETCH(QSize, size);
        QFETCH(int, rows);
        Window w(size);
        QVERIFY(w.window);
        QJsonArray sentences;
        for (int i = 0; i < rows; ++i) {
            sentences.append(QJsonObject{{"voiceId", QStringLiteral("S#%1#5").arg(2 * i + 1)},
                                         {"en", QStringLiteral("Sentence number %1.").arg(i)},
                                         {"score", 60 + i},
                                         {"cn", "句子"}});
        }
        auto *report = new ReportScene(w.router.get());
        w.router->appendScreen(report);
        report->updateContent(ReportScene::practiceInfo(
            QJsonObject{
                {"totalScore", 73}, {"fluScore", 70}, {"pronScore", 76}, {"sentInfo", sentences}},
            {}));
        w.router->display(report->name());
        QQuickItem *list = nullptr;
        QQuickItem *button = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = w.named(QStringLiteral("reportRows"))) &&
                                     (button = w.named(QStringLiteral("finishButton"))),
                                 10000);
        // Drag the rows up until they stop.
        const QPointF start = sceneRect(list).center();
        for (int drag = 0; drag < 12 && !list->property("atYEnd").toBool(); ++drag) {
            QTest::mousePress(w.window, Qt::LeftButton, {}, start.toPoint());
            for (int step = 1; step <= 10; ++step) {
                QTest::mouseMove(w.window, (start - QPointF(0, step * 40)).toPoint(), 10);
            }
            QTest::mouseRelease(w.window, Qt::LeftButton, {}, (start - QPointF(0, 400)).toPoint(),
                                10);
            QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool(), 10000);
        }
        QVERIFY(list->property("atYEnd").toBool());
        const QString lastText = QStringLiteral("Sentence number %1.").arg(rows - 1);
        QQuickItem *last =
            w.find([&](QQuickItem *i) { return i->property("text").toString() == lastText; });
        QVERIFY(last);
        // The row's box: the last bubble of rows under the list.
        QQuickItem *row = last;
        while (row->parentItem() && row->parentItem()->width() < list->width() - 1) {
            row = row->parentItem();
        }
        const QRectF r = sceneRect(row);
        const QRectF b = sceneRect(button);
        saveViewShot(w.window->grabWindow(),
                     QStringLiteral("geometry-report-%1-%2").arg(rows).arg(size.width()));
        QVERIFY2(r.bottom() <= b.top(), qPrintable(text(r) + " " + text(b)));
        QVERIFY2(r.bottom() <= sceneRect(list).bottom() + 0.5, qPrintable(text(r)));
    }

    // The nickname popup dims the whole window, the tab bar and a wide
    // window's margins included; a press on the tab bar does nothing while
    // it is open, and leaving the tab closes it.
    void aPopupHoldsTheWholeWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("600x1067") << QSize(600, 1067);
        QTest::newRow("1200x1600") << QSize(1200, 1600);
    }

    void aPopupHoldsTheWholeWindow()
    {
        QFETCH(QSize, size);
        Window w(size);
        QVERIFY(w.window);
        w.router->commandBar()->pressTab(CommandBar::MINE);
        auto *mine =
            qobject_cast<Mine *>(w.router->getSceneNodeByName(QXConstants::QXMINE_SCENE_NAME));
        QVERIFY(mine);
        const double s = w.conf.QXScele();
        // A tab's centre (the home tab, the first of four) and a point of the
        // left margin at the tab bar's height.
        const QPoint homeTab(int(w.conf.contentLeft() + 150 * s), size.height() - int(144 * s));
        const QPoint margin(2, size.height() - int(144 * s));
        const QColor tabBefore = w.window->grabWindow().pixelColor(homeTab + QPoint(0, 60 * s));
        const QColor marginBefore = w.window->grabWindow().pixelColor(margin);

        mine->releaseName();
        QVERIFY(mine->namePopup()->isOpened());
        QTRY_VERIFY_WITH_TIMEOUT(w.named(QStringLiteral("nicknameCard")) != nullptr, 5000);
        const QImage open = w.window->grabWindow();
        saveViewShot(open, QStringLiteral("geometry-popup-%1").arg(size.width()));
        for (const auto &[point, before] : {std::pair{homeTab + QPoint(0, int(60 * s)), tabBefore},
                                            std::pair{margin, marginBefore}}) {
            QVERIFY2(open.pixelColor(point).lightness() < before.lightness() - 40,
                     qPrintable(QStringLiteral("%1 at (%2, %3), %4 before")
                                    .arg(open.pixelColor(point).name())
                                    .arg(point.x())
                                    .arg(point.y())
                                    .arg(before.name())));
        }
        QTest::mouseClick(w.window, Qt::LeftButton, {}, homeTab);
        QCOMPARE(w.router->currentDisplayName(), QXConstants::QXMINE_SCENE_NAME);
        QVERIFY(mine->namePopup()->isOpened());

        // Leaving the tab (the host shows another screen) closes it.
        w.router->display(QXConstants::QXHOME_SCENE_NAME);
        QVERIFY(!mine->namePopup()->isOpened());
        w.router->commandBar()->pressTab(CommandBar::MINE);
        QTRY_VERIFY_WITH_TIMEOUT(w.named(QStringLiteral("nicknameCard")) == nullptr, 5000);
    }

    // On "我的" every entry down to 退出登录 lies above the tab bar, at a
    // phone's size and at a large window's, for a learner with the longest
    // card (a level test taken).
    void everythingOnMineAboveTheTabBar_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("600x1067") << QSize(600, 1067);
        QTest::newRow("1200x1600") << QSize(1200, 1600);
    }

    void everythingOnMineAboveTheTabBar()
    {
        QFETCH(QSize, size);
        Window w(size);
        QVERIFY(w.window);
        w.conf.setQXUserIsTested(true);
        w.router->commandBar()->pressTab(CommandBar::MINE);
        QQuickItem *logout = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((logout = w.named(QStringLiteral("logoutButton"))) != nullptr,
                                 10000);
        const double tabBarTop = size.height() - CommandBar::Height * w.conf.QXScele();
        saveViewShot(w.window->grabWindow(), QStringLiteral("geometry-mine-%1").arg(size.width()));
        QVERIFY2(
            sceneRect(logout).bottom() <= tabBarTop,
            qPrintable(text(sceneRect(logout)) + QStringLiteral(" tab bar at %1").arg(tabBarTop)));
    }

    // Every screen with a way back has its back button at one place, and a
    // message never covers it.
    void everyBackButtonAtOnePlace_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("600x1067") << QSize(600, 1067);
        QTest::newRow("1200x1600") << QSize(1200, 1600);
    }

    void everyBackButtonAtOnePlace()
    {
        QFETCH(QSize, size);
        Window w(size);
        QVERIFY(w.window);
        const QStringList screens{
            QXConstants::QXDIALOG_SCENE_NAME, QXConstants::QXREADAFTERSCENE_SCENE_NAME,
            FreeTalkScene::SceneName,         ReportScene::SceneName,
            QStringLiteral("Setting"),        QStringLiteral("ContactUs"),
            QStringLiteral("AppInfo"),        QStringLiteral("UserFavorite"),
            QStringLiteral("UserHistory"),    QStringLiteral("ContentSelector"),
            QStringLiteral("QXLoginVerify"),  QStringLiteral("CourseTask"),
            QStringLiteral("QXLevelTest")};
        const double s = w.conf.QXScele();
        const QRectF expected(w.conf.contentLeft() + 48 * s, 141 * s, 104 * s, 104 * s);
        for (const QString &name : screens) {
            SceneNode *node = nullptr;
            if (name == FreeTalkScene::SceneName) {
                node = FreeTalkScene::open(w.router.get());
            } else if (name == ReportScene::SceneName) {
                node = new ReportScene(w.router.get());
                w.router->appendScreen(node);
            } else {
                node = w.router->getSceneNodeByName(name);
                if (!node) {
                    node = w.router->createScreen(name);
                }
            }
            QVERIFY2(node, qPrintable(name));
            w.router->display(node->name());
            if (auto *dialog = qobject_cast<DialogScene *>(node)) {
                dialog->stage()->setWaiting(false);
            } else if (auto *readAfter = qobject_cast<ReadAfterScene *>(node)) {
                readAfter->stage()->setWaiting(false);
            }
            QQuickItem *back = nullptr;
            QTRY_VERIFY2_WITH_TIMEOUT((back = w.named(QStringLiteral("backButton"))) != nullptr,
                                      qPrintable(name), 10000);
            const QRectF at = sceneRect(back);
            QVERIFY2(qAbs(at.x() - expected.x()) < 0.5 && qAbs(at.y() - expected.y()) < 0.5 &&
                         qAbs(at.width() - expected.width()) < 0.5,
                     qPrintable(name + QLatin1Char(' ') + text(at)));
            // A message shown now stays clear of it.
            w.router->displayError(QStringLiteral("网络异常"));
            QQuickItem *message = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((message = w.find([](QQuickItem *i) {
                                         return QString::fromLatin1(i->metaObject()->className())
                                             .startsWith(QLatin1String("NoticeCard"));
                                     })) != nullptr,
                                     5000);
            QVERIFY2(!sceneRect(message).intersects(at),
                     qPrintable(name + text(sceneRect(message))));
        }
    }
};

QTEST_MAIN(TestScreenGeometry)
#include "tst_screengeometry.moc"
