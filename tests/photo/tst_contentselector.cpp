/*
 * Runs the content selector inside a full PhotoRig, so a test covers the path from a photo result
 * to the rows, the request and the screen change that follows. A test takes the screen from the
 * rig's router, hands it a result built by record() through updateContent, acts on the rows or
 * thumbnails, and reads back the list, the record to send or what the server received. The rig is
 * made anew for each test function and data row, so check marks, request counts and registered
 * replies do not carry over. Row numbers in the tests are positions in the shown list, where a
 * group's title takes a row of its own.
 */
#include "ContentItems.h"
#include "ContentSelector.h"
#include "ImageButtonList.h"
#include "PhotoRig.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The content selector: groups per photo in creation order, the thumbnails,
// the group titles' check boxes, malformed parse results, and the scene it
// creates on the server before it asks for the practice.
class TestContentSelector : public QObject
{
    Q_OBJECT

    std::unique_ptr<PhotoRig> m_rig;

    // Reads the current rig's router, so it needs init() to have run. The cast gives null if the
    // router has no screen of that name or one of another type.
    ContentSelector *selector() const
    {
        return qobject_cast<ContentSelector *>(
            m_rig->router->getSceneNodeByName(QXConstants::QXCONTENTSELECTOR_SCENE_NAME));
    }

    // Builds a result as updateContent takes it. The number of photos is independent of the
    // entries in contentItems, and contentItems is a plain QJsonValue, so a test can make the two
    // disagree or pass something that is no list. imagesURLs holds one address however many photos
    // there are.
    static QVariantMap record(const QJsonValue &contentItems, int images,
                              const QString &mode = "WORD")
    {
        QVariantList photos;
        for (int i = 0; i < images; ++i) {
            // Widths of 100, 110, 120 and so on make the photos differ from one another.
            photos.append(PhotoRig::jpeg(100 + 10 * i, 80));
        }
        QJsonObject content{{"contentItems", contentItems},
                            {"imagesURLs", QJsonArray{"http://127.0.0.1/photos/a.jpg"}},
                            {"type", mode}};
        // The content travels as a QJsonObject inside the QVariant, not as a QVariantMap.
        QVariantMap result{{"Content", QVariant::fromValue(content)}, {"ImageItems", photos}};
        // With an empty mode the CameraMode key is left out altogether, while the content's type
        // stays as an empty string.
        if (!mode.isEmpty()) {
            result.insert("CameraMode", mode);
        }
        return result;
    }

    // Groups of 2, 1 and 2 rows. Shown in creation order, the titles are rows 0, 3 and 5, "one"
    // and "two" are rows 1 and 2, "three" is 4, and "four" and "five" are 6 and 7.
    static QJsonArray threePhotos()
    {
        return QJsonArray{QJsonArray{"one", "two"}, QJsonArray{"three"},
                          QJsonArray{"four", "five"}};
    }

private slots:
    void init()
    {
        // Qt Test calls this before every test function and every data row; a failed check here
        // skips the test itself.
        m_rig = std::make_unique<PhotoRig>();
        QVERIFY(m_rig->start());
    }

    void cleanup() { m_rig.reset(); }

    void onePhotoIsOneGroupCalledAll()
    {
        ContentSelector *screen = selector();
        // Attached before the content arrives, so the model's signals are checked while the list
        // is being filled as well as during later changes.
        QAbstractItemModelTester tester(screen->items());
        screen->updateContent(record(QJsonArray{QJsonArray{"apple", "pear"}}, 1));
        // shownOrder marks a title with "#". The title is row 0, so "apple" is row 1 and "pear"
        // row 2. A single photo gets this one title instead of a numbered one.
        QCOMPARE(screen->items()->shownOrder(), QStringList({"#全部", "apple", "pear"}));
        QVERIFY(screen->imageButtons()->isShown(0));
        QCOMPARE(screen->imageButtons()->titleAt(0), QStringLiteral("全部"));
        QVERIFY(!screen->imageButtons()->isShown(1));
        QVERIFY(screen->items()->isTitleChecked("全部")); // every row starts checked

        screen->items()->selectGroup("全部", false);
        QVERIFY(!screen->items()->isAnyChecked("全部"));
        QVERIFY(!screen->items()->isTitleChecked("全部"));
        screen->items()->setRowChecked(2, true); // "pear"
        // One ticked row of two is enough: a title is checked while at least one of its rows is,
        // not only when all are.
        QVERIFY(screen->items()->isTitleChecked("全部"));
        QCOMPARE(screen->items()->getSelectItems().value("contentItems").toArray().size(), 1);
    }

    void groupsKeepTheirCreationOrder()
    {
        ContentSelector *screen = selector();
        QAbstractItemModelTester tester(screen->items());
        screen->updateContent(record(threePhotos(), 3));
        QCOMPARE(screen->items()->titles(), QStringList({"图片1", "图片2", "图片3"}));

        // Pressing the third thumbnail shows its group first.
        screen->imageButtons()->press(2);
        // Only the pressed group moves; the other two follow in their earlier order. Row 1 is now
        // "four", which is what the next change of a row relies on.
        QCOMPARE(screen->items()->shownOrder(), QStringList({"#图片3", "four", "five", "#图片1",
                                                             "one", "two", "#图片2", "three"}));
        // Rows keep their state across the move; the record keeps creation order.
        screen->items()->setRowChecked(1, false); // "four"
        screen->imageButtons()->press(1);
        QCOMPARE(screen->items()->shownOrder().first(), QStringLiteral("#图片2"));
        QStringList sent;
        for (const QJsonValue &item :
             screen->items()->getSelectItems().value("contentItems").toArray()) {
            sent.append(item.toObject().value("en").toString());
        }
        // "four" was unticked while its group stood on top. The other four items go out in the
        // order of the photos, although the second photo's group is now shown first.
        QCOMPARE(sent, QStringList({"one", "two", "three", "five"}));
        // A title no group has changes nothing.
        screen->items()->makeImageTop("图片9");
        screen->items()->makeImageTop(QString());
        QCOMPARE(screen->items()->shownOrder().first(), QStringLiteral("#图片2"));
    }

    void groupTitlesFollowTheirRows()
    {
        ContentSelector *screen = selector();
        screen->updateContent(record(threePhotos(), 3));
        ContentItems *items = screen->items();
        items->setRowChecked(1, false); // "one"
        // "two" is still ticked, so the title stays checked.
        QVERIFY(items->isTitleChecked("图片1"));
        items->setRowChecked(2, false); // "two": the last checked row of its group
        QVERIFY(!items->isTitleChecked("图片1"));
        QVERIFY(items->isTitleChecked("图片2"));
        items->setRowChecked(2, true);
        QVERIFY(items->isTitleChecked("图片1"));
        // A group title ticks its own group only.
        items->selectGroup("图片3", false);
        QVERIFY(!items->isAnyChecked("图片3"));
        QVERIFY(items->isAnyChecked("图片2"));
        // The title row of the list stands for its group's check box.
        items->setRowChecked(0, false);
        // "two" was ticked again above, so this shows that row 0 cleared a group that still had a
        // checked row.
        QVERIFY(!items->isAnyChecked("图片1"));
    }

    void dialogRowsCarryTheirRole()
    {
        ContentSelector *screen = selector();
        // Three levels of lists: the photos, the items of one photo, and for a dialog the pair of
        // role and text.
        screen->updateContent(record(
            QJsonArray{QJsonArray{QJsonArray{"Tom", "Hi <Amy> & [s]you[/s]"}}}, 1, "DIALOG"));
        const QModelIndex row = screen->items()->index(1);
        // The label is rich text, so <, > and & in the spoken text must be escaped or they would
        // be read as tags. Square brackets mean nothing there and stay as they are.
        QCOMPARE(
            row.data(ContentItems::LabelRole).toString(),
            QStringLiteral("<font color=\"#01D28C\">Tom</font>:Hi &lt;Amy&gt; &amp; [s]you[/s]"));
        ContentItemView view{"Hi", "Tom"};
        // The same colour and layout as the list's label, but in bracket tags instead of HTML.
        QCOMPARE(view.labelMarkup(), QStringLiteral("[color=#01D28C]Tom[/color]:Hi"));
        const QJsonObject sent =
            screen->items()->getSelectItems().value("contentItems").toArray().at(0).toObject();
        QCOMPARE(sent.value("role").toString(), QStringLiteral("Tom"));
        // What is sent is the text as it came in, without the escaping done for the label.
        QCOMPARE(sent.value("en").toString(), QStringLiteral("Hi <Amy> & [s]you[/s]"));
        // isNull is false for a missing key, which reads as undefined, so "cn" has to be present
        // with a JSON null.
        QVERIFY(sent.value("cn").isNull());
        QCOMPARE(screen->items()->getSelectItems().value("type").toString(),
                 QStringLiteral("DIALOG"));

        // Word content: no role.
        screen->updateContent(record(QJsonArray{QJsonArray{"desk"}}, 1, QString()));
        // The result names neither a camera mode nor a content type, and the scene type falls back
        // to WORD rather than keeping DIALOG from the update before.
        QCOMPARE(screen->sceneType(), QStringLiteral("WORD"));
        const QJsonObject word =
            screen->items()->getSelectItems().value("contentItems").toArray().at(0).toObject();
        QCOMPARE(word.value("role").toString(), QString());
        QVERIFY(word.value("cn").isNull());
    }

    void malformedResults_data()
    {
        // Each row gives a result, the list it must leave and the critical messages it must log.
        // An empty list means the result is refused as a whole.
        QTest::addColumn<QVariantMap>("input");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("messages");
        QVariantMap noContent = record(QJsonArray{QJsonArray{"x"}}, 1);
        noContent.remove("Content");
        QTest::newRow("no content")
            << noContent << QStringList() << QStringList({"##content items format error"});
        // Four entries match the four photos, so it is the limit of three that refuses this one
        // and not the comparison of sizes.
        QTest::newRow("four photos")
            << record(
                   QJsonArray{QJsonArray{"a"}, QJsonArray{"b"}, QJsonArray{"c"}, QJsonArray{"d"}},
                   4)
            << QStringList() << QStringList({"##image numbe is more than 3"});
        QTest::newRow("three photos, two entries")
            << record(QJsonArray{QJsonArray{"a"}, QJsonArray{"b"}}, 3) << QStringList()
            << QStringList({"##contentList size 2 isn't equal to imageItems size 3"});
        QTest::newRow("entries not a list") << record(QJsonValue("a"), 1) << QStringList()
                                            << QStringList({"##image info format error"});
        // The bad entry keeps its group, empty, so the second photo is still called "图片2" and "b"
        // stays under it.
        QTest::newRow("an entry not a list")
            << record(QJsonArray{QJsonValue(7), QJsonArray{"b"}}, 2)
            << QStringList({"#图片1", "#图片2", "b"})
            << QStringList({"##content entry 0 is not a list, skipped"});
        // A word item must be a string that is not blank. The two numbers in a message are the
        // photo and the item's place in it, both from 0: the number 3 stands at place 1 of photo
        // 0.
        QTest::newRow("bad items are skipped")
            << record(QJsonArray{QJsonArray{"ok", 3, QJsonValue(), "  ", QJsonArray{"x"}, "fine"}},
                      1)
            << QStringList({"#全部", "ok", "fine"})
            << QStringList({"##bad content item 0 1 skipped: [3]",
                            "##bad content item 0 2 skipped: [null]",
                            "##bad content item 0 3 skipped: [\"  \"]",
                            "##bad content item 0 4 skipped: [[\"x\"]]"});
        // A dialog item must be a pair of strings: a bare string, a list of one and a pair whose
        // role is a number are each skipped.
        QTest::newRow("bad dialog items are skipped")
            << record(QJsonArray{QJsonArray{QJsonArray{"A", "Hi"}, "Hello", QJsonArray{"B"},
                                            QJsonArray{1, "x"}}},
                      1, "DIALOG")
            << QStringList({"#全部", "Hi"})
            << QStringList({"##bad content item 0 1 skipped: [\"Hello\"]",
                            "##bad content item 0 2 skipped: [[\"B\"]]",
                            "##bad content item 0 3 skipped: [[1,\"x\"]]"});
    }

    void malformedResults()
    {
        QFETCH(QVariantMap, input);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, messages);
        ContentSelector *screen = selector();
        // Fills the list first, so that an empty list afterwards shows that the old rows were
        // cleared, not that nothing was ever there.
        screen->updateContent(record(QJsonArray{QJsonArray{"old"}}, 1));
        for (const QString &message : messages) {
            // Has to be registered before the update. It also makes the message compulsory: the
            // test fails if it is not logged.
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        }
        screen->updateContent(input);
        QCOMPARE(screen->items()->shownOrder(), shown);
    }

    void invalidThumbnailsAreLeftOut()
    {
        ContentSelector *screen = selector();
        QVariantMap input = record(QJsonArray{QJsonArray{"a"}, QJsonArray{"b"}}, 2);
        QVariantList photos = input.value("ImageItems").toList();
        photos[0] = QByteArray("broken");
        // toList gave a copy, so the changed list must be put back into the result.
        input.insert("ImageItems", photos);
        QTest::ignoreMessage(QtCriticalMsg, "##the image data is invalid");
        screen->updateContent(input);
        // The thumbnails close up, so the second photo's button takes place 0, but it keeps its
        // own title and both groups remain in the list.
        QCOMPARE(screen->imageButtons()->titleAt(0), QStringLiteral("图片2"));
        QVERIFY(!screen->imageButtons()->isShown(1));
        QCOMPARE(screen->items()->titles(), QStringList({"图片1", "图片2"}));

        ImageButtonList buttons;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(buttons.addButton(QString::number(i), PhotoRig::jpeg(20, 20)));
        }
        // The list already holds its three buttons; replacing one needs no free place, whereas a
        // fourth title is refused.
        QVERIFY(buttons.addButton("1", PhotoRig::jpeg(30, 30))); // same title: replaced
        QTest::ignoreMessage(QtCriticalMsg, "##the button number is more than IMAGE_TOTLE_NUM");
        QVERIFY(!buttons.addButton("4", PhotoRig::jpeg(20, 20)));
    }

    void confirmCreatesTheSceneAndStartsIt()
    {
        m_rig->server.setReply(PhotoRig::AddScenePath,
                               PhotoRig::Reply::json(R"({"retCode":0,"scId":"user-1"})"));
        m_rig->server.setReply("/logic/content/getSceneInfo", PhotoRig::Reply::hold());
        ContentSelector *screen = selector();
        m_rig->router->display(QXConstants::QXCONTENTSELECTOR_SCENE_NAME);
        screen->updateContent(record(QJsonArray{QJsonArray{"apple", "pear"}}, 1, "SENTENCE"));
        // Row 1 is "apple", so only "pear" may appear in the request.
        screen->items()->setRowChecked(1, false);
        QSignalSpy started(screen, &SceneNode::start_practice_scene);
        screen->pressConfirm();
        // Checked before the event loop runs again: the busy state is set by the press itself, not
        // by the reply.
        QVERIFY(screen->isSubmitting());
        screen->pressConfirm(); // a second press while busy sends nothing
        QVERIFY(started.wait(10000));
        QCOMPARE(m_rig->server.requestCount(PhotoRig::AddScenePath), 1);
        const QJsonObject body = m_rig->server.requests(PhotoRig::AddScenePath).at(0).json();
        QCOMPARE(body.value("userId").toString(), QStringLiteral("13800138000"));
        QCOMPARE(body.value("type").toString(), QStringLiteral("SENTENCE"));
        QCOMPARE(body.value("imageURLs").toArray(), QJsonArray{"http://127.0.0.1/photos/a.jpg"});
        // The outer parentheses keep the commas inside the braces from being taken as further
        // macro arguments.
        QCOMPARE(body.value("contentItems").toArray(),
                 (QJsonArray{QJsonObject{{"role", ""}, {"en", "pear"}, {"cn", QJsonValue()}}}));
        // The id comes from the scripted reply, the type below from the photo result.
        QCOMPARE(started.at(0).at(0).toString(), QStringLiteral("user-1"));
        QCOMPARE(started.at(0).at(1).toString(), QStringLiteral("SENTENCE"));
        // The router started the read-after practice, returning to home.
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("ReadAfterScene"));
        auto *practice = m_rig->router->currentScreen();
        QCOMPARE(practice->property("backNodeName").toString(), QStringLiteral("QxHome"));
        // The list is left as it was.
        QCOMPARE(screen->items()->shownOrder(), QStringList({"#全部", "apple", "pear"}));
    }

    // Each message ends with the body as received, which is why the dropped transfer's ends right
    // after the colon.
    void failedCreationsOnlyLog_data()
    {
        QTest::addColumn<ScriptedHttpServer::Reply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << PhotoRig::Reply::text("busy")
                                  << "##invalid json in addScene request:busy";
        QTest::newRow("no scId")
            << PhotoRig::Reply::json(R"({"retCode":0})")
            << R"(##unexcepted response format in addScene request:{"retCode":0})";
        // Here scId is present, though empty, so the reply is logged as a server error and not as
        // a format one.
        QTest::newRow("server failed")
            << PhotoRig::Reply::json(R"({"retCode":2,"scId":""})")
            << R"(##unexcepted error in addScene request:{"retCode":2,"scId":""})";
        QTest::newRow("transfer failed")
            << PhotoRig::Reply::drop() << "##unexcepted response in addScene request:";
    }

    void failedCreationsOnlyLog()
    {
        QFETCH(ScriptedHttpServer::Reply, reply);
        QFETCH(QString, message);
        m_rig->server.setReply(PhotoRig::AddScenePath, reply);
        ContentSelector *screen = selector();
        m_rig->router->display(QXConstants::QXCONTENTSELECTOR_SCENE_NAME);
        screen->updateContent(record(QJsonArray{QJsonArray{"apple"}}, 1));
        QSignalSpy started(screen, &SceneNode::start_practice_scene);
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        screen->pressConfirm();
        // A failure must end the busy state too, because a press while submitting sends nothing
        // and the learner could not try again.
        QVERIFY(QTest::qWaitFor([screen] { return !screen->isSubmitting(); }, 10000));
        QCOMPARE(started.size(), 0);
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("ContentSelector"));
    }

    void emptySelectionShowsTheNotice()
    {
        ContentSelector *screen = selector();
        screen->updateContent(record(QJsonArray{QJsonArray{"apple"}}, 1));
        screen->items()->selectGroup("全部", false);
        screen->pressConfirm();
        QVERIFY(screen->isNoticeVisible());
        // The empty selection is caught before a request is made.
        QCOMPARE(m_rig->server.requestCount(PhotoRig::AddScenePath), 0);
        // The notice goes away by itself, with no further press.
        QVERIFY(QTest::qWaitFor([screen] { return !screen->isNoticeVisible(); }, 10000));
    }

    void traceMasksThePhoneNumber()
    {
        const QByteArray trace =
            ContentSelector::maskedTrace(QJsonObject{{"userId", "13800138000"}, {"type", "WORD"}});
        QVERIFY(!trace.contains("13800138000"));
        // An 11 digit number keeps its first three and last four digits, with a star for each of
        // the four between. The five character id below is starred completely.
        QVERIFY(trace.contains(R"("userId":"138****8000")"));
        QVERIFY(ContentSelector::maskedTrace(QJsonObject{{"userId", "12345"}})
                    .contains(R"("userId":"*****")"));
    }

    void backAndCamera()
    {
        ContentSelector *screen = selector();
        m_rig->router->commandBar()->pressTab(2);
        m_rig->router->display(QXConstants::QXCONTENTSELECTOR_SCENE_NAME);
        m_rig->router->handleBack();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("QxHome"));
        screen->releaseCamera();
        QCOMPARE(m_rig->host.callCount("getImagesByCamera"), 1);
        // The host is taken away only after the screen was built, and the next call already misses
        // it, so the camera request goes by the registry's current state. The rig's destructor
        // clears the registry again, and the next start() registers a new host.
        AppPluginRegistry::registerPlugin(nullptr);
        QTest::ignoreMessage(QtCriticalMsg, "###AppPlugin is unavailable");
        screen->releaseCamera();
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestContentSelector)
#include "tst_contentselector.moc"
