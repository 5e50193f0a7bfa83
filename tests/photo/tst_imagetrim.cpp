/*
 * Drives the crop screen end to end: a scripted host hands in photos, the screen cuts them and
 * posts them to a scripted server, and the router's next screen is checked. The tests reach the
 * screen through trim() on a fresh PhotoRig and read results from three sides: the screen itself,
 * the last camera intent and the recorded parse requests. A reply has to be set before the
 * confirm, or the finishing message of a batch, that sends the request. The screen carries its
 * collected list and its rotation from one photo to the next, so the order of photo() and press
 * calls matters.
 */
#include "ContentItems.h"
#include "ContentSelector.h"
#include "ImageContainer.h"
#include "ImageTrim.h"
#include "PhotoImage.h"
#include "PhotoRig.h"
#include "SelectPanel.h"
#include "WaitPanel.h"

#include <QSignalSpy>
#include <QTest>

// The crop screen through the main window: single photos and batches from
// the fake host, the crop that goes to the server, the parse result handed
// to the content selector, and every failure's way back.
class TestImageTrim : public QObject
{
    Q_OBJECT

    std::unique_ptr<PhotoRig> m_rig;

    // Looked up anew on each call, so the pointer belongs to the current rig. The cast gives null
    // if the node under that name is of another class.
    ImageTrim *trim() const
    {
        return qobject_cast<ImageTrim *>(
            m_rig->router->getSceneNodeByName(QXConstants::QXIMAGETRIM_SCENE_NAME));
    }

    // The photos of a parse request, decoded.
    QList<QImage> sentPhotos(int request = -1) const
    {
        // A negative index picks the newest request, so at least one must have arrived: with an
        // empty list the index would be -1.
        const auto requests = m_rig->server.requests(PhotoRig::ParsePath);
        const QJsonObject body = requests.at(request < 0 ? requests.size() - 1 : request).json();
        QList<QImage> photos;
        // Each entry is base64 text of an encoded photo. The array's order is kept, so index 0 is
        // the first photo sent.
        for (const QJsonValue &data : body.value("imageData").toArray()) {
            photos.append(
                PhotoImage::decode(QByteArray::fromBase64(data.toString().toLatin1())).image);
        }
        return photos;
    }

    // The count runs from the rig's start, not from this call, so a test's second request is
    // awaited with 2. Waiting keeps the event loop running, and a request that is already in ends
    // it at once.
    bool waitForParse(int count)
    {
        return QTest::qWaitFor(
            [this, count] { return m_rig->server.requestCount(PhotoRig::ParsePath) >= count; },
            10000);
    }

private slots:
    // Runs before each test function and each data row, so request counts, collected photos and
    // rotation never leak from one case into the next.
    void init()
    {
        m_rig = std::make_unique<PhotoRig>();
        QVERIFY(m_rig->start());
    }

    // Destroys the old rig before the next init(). Assigning the new one over it would build the
    // second rig while the first was still alive.
    void cleanup() { m_rig.reset(); }

    void setUpFollowsTheScreen()
    {
        ImageTrim *screen = trim();
        QCOMPARE(screen->screenHeight(), 2134.0);
        QCOMPARE(screen->areaHeight(), 2134.0 - 662);
        QCOMPARE(screen->waitPanelY(), (2134.0 - 1000) / 2);
        // The starting frame leaves a tenth of the area free on each side: 0.1 x 1200 = 120 and
        // 0.1 x 1472 = 147.2, with 0.8 of each extent as its size.
        QCOMPARE(screen->selectPanel()->rect(), QRectF(120, 147.2, 960, 1177.6));
        QCOMPARE(screen->imageContainer()->targetHeight(), 1472.0);
        // A wide window: the layout's column is 800 pixels, 2400 units high.
        m_rig->conf.updateViewport(QSizeF(1200, 1600));
        // 1200 units over 800 pixels are 1.5 units a pixel, so 1600 pixels give the 2400. The
        // frame's limit has to follow the area, or it could be dragged under the action panel.
        QCOMPARE(screen->areaHeight(), 2400.0 - 662);
        QCOMPARE(screen->selectPanel()->maxRect(), QSizeF(1200, 2400 - 662));
    }

    void singlePhotoIsCutAndParsed()
    {
        // Set before the photo arrives, so the answer is in place when the confirm posts the
        // request.
        m_rig->server.setReply(PhotoRig::ParsePath,
                               PhotoRig::Reply::json(PhotoRig::parseReply(
                                   QJsonArray{QJsonArray{"apple", "An apple a day."}})));
        m_rig->photo(PhotoRig::imageInfo(PhotoRig::jpeg(400, 300), "WORD", false, 0));
        ImageTrim *screen = trim();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("ImageTrim"));
        QVERIFY(screen->isVisible());
        QCOMPARE(screen->imageContainer()->photoSize(), QSize(400, 300));

        // The frame over the right (light) half of the photo only.
        const double area = screen->areaHeight();
        // The unrotated photo fills the area, 3 units a pixel across. The frame's left edge at 700
        // is pixel 233, right of the middle at 200, and the full height keeps all 300 rows.
        screen->selectPanel()->updateRect(QPointF(700, 0), QSizeF(400, area));
        m_rig->conf.setQXSelectImageScaleFactor(0.5);
        QSignalSpy generated(screen, &ImageTrim::content_items_generated);
        bool waitingWhenRaised = false;
        // The slot runs inside the emit, so it records the waiting state at that very moment.
        // Reading isWaiting() after the spy's wait would only show the state once everything had
        // finished.
        connect(screen, &ImageTrim::content_items_generated, this,
                [&] { waitingWhenRaised = screen->isWaiting(); });
        screen->pressConfirm();
        QVERIFY(screen->isWaiting());
        QVERIFY(screen->waitPanel()->isVisible());
        QVERIFY(waitForParse(1));
        QVERIFY(generated.wait(10000));

        const QJsonObject body = m_rig->server.requests(PhotoRig::ParsePath).at(0).json();
        QCOMPARE(body.value("imageId").toString(), QStringLiteral("qxword"));
        QCOMPARE(body.value("type").toString(), QStringLiteral("WORD"));
        QCOMPARE(body.value("userId").toString(), QStringLiteral("13800138000"));
        const QList<QImage> photos = sentPhotos();
        QCOMPARE(photos.size(), 1);
        // 400 units of 1200 over a 400-pixel photo: 133 pixels, then halved.
        QCOMPARE(photos.at(0).size(), QSize(66, 150));
        QVERIFY(qGray(photos.at(0).pixel(33, 75)) > 200); // the light half

        // The event came before the working view, and the router showed the
        // selector with the photo.
        QVERIFY(waitingWhenRaised);
        QVERIFY(!screen->isWaiting());
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("ContentSelector"));
        auto *selector = qobject_cast<ContentSelector *>(m_rig->router->currentScreen());
        QVERIFY(selector);
        // The list opens with a heading row of its own, followed by the strings of the reply in
        // their order.
        QCOMPARE(selector->items()->shownOrder(),
                 QStringList({"#全部", "apple", "An apple a day."}));
        // A single photo goes through the same list as a batch: its cut is still there after the
        // request.
        QCOMPARE(screen->imageItems().size(), 1);
    }

    void batchCollectsThenSendsInOrder()
    {
        ImageTrim *screen = trim();
        // Photo 1 starts a new batch.
        m_rig->photo(PhotoRig::imageInfo(PhotoRig::jpeg(400, 300), "DIALOG", true, 0));
        // In multi-select mode a confirm adds the cut to the list and calls the camera again
        // instead of the server, hence one host call and no parse request below.
        screen->pressConfirm();
        QCOMPARE(m_rig->host.callCount("getImagesByCameraHistory"), 1);
        QVariantMap intent = m_rig->host.lastCameraIntent;
        QCOMPARE(intent.value("CameraMode").toString(), QStringLiteral("DIALOG"));
        QCOMPARE(intent.value("isMultiSelectMode").toBool(), true);
        // ImageNum tells the camera how many photos are collected so far, and IconImage carries a
        // collected cut for it to show.
        QCOMPARE(intent.value("ImageNum").toInt(), 1);
        QCOMPARE(intent.value("IconImage").toByteArray(), screen->imageItems().at(0));
        QCOMPARE(m_rig->server.requestCount(PhotoRig::ParsePath), 0);

        // Photo 2 keeps the list; the rotation stays from before.
        screen->pressRotate();
        m_rig->photo(PhotoRig::imageInfo(PhotoRig::jpeg(200, 500), "DIALOG", true, 1));
        QCOMPARE(screen->imageContainer()->rotation(), 90);
        screen->pressConfirm();
        QCOMPARE(m_rig->host.lastCameraIntent.value("ImageNum").toInt(), 2);
        QCOMPARE(screen->imageItems().size(), 2);

        // The end of the batch sends both, in the order taken.
        m_rig->server.setReply(PhotoRig::ParsePath,
                               PhotoRig::Reply::json(PhotoRig::parseReply(
                                   QJsonArray{QJsonArray{QJsonArray{"A", "Hi!"}},
                                              QJsonArray{QJsonArray{"B", "Hello!"}}},
                                   "DIALOG")));
        // The closing message carries no photo, only isFinish. The screen must not try to decode
        // the empty bytes but send what it has collected, without another confirm.
        QVariantMap finish = PhotoRig::imageInfo(QByteArray(), "DIALOG", true, 2);
        finish.insert("isFinish", true);
        QSignalSpy generated(screen, &ImageTrim::content_items_generated);
        m_rig->photo(finish);
        QVERIFY(screen->isWaiting());
        QVERIFY(generated.wait(10000));
        const QJsonObject body = m_rig->server.requests(PhotoRig::ParsePath).at(0).json();
        // A batch goes out under another imageId than a single photo, which uses "qxword".
        QCOMPARE(body.value("imageId").toString(), QStringLiteral("word##1"));
        QCOMPARE(body.value("type").toString(), QStringLiteral("DIALOG"));
        const QList<QImage> photos = sentPhotos();
        QCOMPARE(photos.size(), 2);
        QCOMPARE(photos.at(0).size(), QSize(320, 240)); // 80 % of 400 x 300
        // Turned by 90, the 200 x 500 photo fits at 2.4: the frame reaches
        // past its top, so the cut is wider than the photo's part in it.
        QCOMPARE(photos.at(1).size(), QSize(490, 400));
        auto *selector = qobject_cast<ContentSelector *>(m_rig->router->currentScreen());
        QVERIFY(selector);
        // One title for each photo of the batch.
        QCOMPARE(selector->items()->titles(), QStringList({"图片1", "图片2"}));

        // A single photo afterwards is sent alone, whatever was collected.
        m_rig->photo(PhotoRig::imageInfo(PhotoRig::jpeg(), "WORD", false, 2));
        QCOMPARE(screen->imageItems().size(), 0);
        screen->pressConfirm();
        QVERIFY(waitForParse(2));
        const QJsonObject single = m_rig->server.requests(PhotoRig::ParsePath).at(1).json();
        QCOMPARE(single.value("imageData").toArray().size(), 1);
        QCOMPARE(single.value("imageId").toString(), QStringLiteral("qxword"));
    }

    // ImageNum 0 in multi-select mode marks the first photo of a batch. The old list goes when
    // that photo arrives, not when it is confirmed.
    void newBatchEmptiesTheList()
    {
        ImageTrim *screen = trim();
        m_rig->photo(PhotoRig::imageInfo(PhotoRig::jpeg(), "WORD", true, 0));
        screen->pressConfirm();
        m_rig->photo(PhotoRig::imageInfo(PhotoRig::jpeg(), "WORD", true, 1));
        screen->pressConfirm();
        QCOMPARE(screen->imageItems().size(), 2);
        m_rig->photo(PhotoRig::imageInfo(PhotoRig::jpeg(), "WORD", true, 0));
        QCOMPARE(screen->imageItems().size(), 0);
        // Going back to the camera keeps what was collected.
        screen->pressConfirm();
        // Cancelling neither adds the photo on the screen nor drops the one already confirmed, so
        // the count stays at 1.
        screen->pressCancel();
        QCOMPARE(m_rig->host.lastCameraIntent.value("ImageNum").toInt(), 1);
        QCOMPARE(screen->imageItems().size(), 1);
    }

    // Four rows each take one required key out of a complete message. The last row leaves missing
    // empty: its message is complete but its bytes cannot be decoded.
    void badPhotosChangeNothing_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("no ImageData") << "ImageData" << PhotoRig::jpeg() << "##invalid imageinfo";
        QTest::newRow("no CameraMode") << "CameraMode" << PhotoRig::jpeg() << "##invalid imageinfo";
        QTest::newRow("no isMultiSelectMode")
            << "isMultiSelectMode" << PhotoRig::jpeg() << "##invalid imageinfo";
        QTest::newRow("no ImageNum") << "ImageNum" << PhotoRig::jpeg() << "##invalid imageinfo";
        QTest::newRow("not a photo") << QString() << QByteArray("not a jpeg") << QString();
    }

    void badPhotosChangeNothing()
    {
        QFETCH(QString, missing);
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        ImageTrim *screen = trim();
        // A good photo first, in a size and mode the test can recognise, so that "nothing changed"
        // can be told from "nothing was ever loaded".
        m_rig->photo(PhotoRig::imageInfo(PhotoRig::jpeg(640, 480), "WORD", false, 0));
        QCOMPARE(screen->imageContainer()->photoSize(), QSize(640, 480));

        QVariantMap info = PhotoRig::imageInfo(data, "SENTENCE", false, 0);
        if (!missing.isEmpty()) {
            info.remove(missing);
            // Has to be announced before photo() logs it. QTest also fails the case if the message
            // never comes, so this checks the logging too.
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        }
        m_rig->photo(info);
        // The router shows the screen anyway (the mode is there, or the
        // router itself refused); the previous photo stays.
        QCOMPARE(screen->imageContainer()->photoSize(), QSize(640, 480));
        // An incomplete message is refused as a whole and the mode stays WORD. A complete one with
        // unreadable bytes does change the mode, and only the photo is kept.
        QCOMPARE(screen->cameraMode(),
                 missing.isEmpty() ? QStringLiteral("SENTENCE") : QStringLiteral("WORD"));
    }

    void parseFailuresWarnOnTheTab_data()
    {
        QTest::addColumn<ScriptedHttpServer::Reply>("reply");
        QTest::addColumn<QString>("warning");
        // The server's own ErrorMsg is not what the user reads: an error code, a broken body and a
        // lost connection share one general warning. Only a valid reply without any content gets
        // the other text.
        QTest::newRow("server error")
            << PhotoRig::Reply::json(
                   R"({"retCode":5,"ErrorMsg":"图片识别服务暂不可用","imageId":"qxword","imagesURLs":[],"contentItems":[]})")
            << "服务器繁忙";
        QTest::newRow("not JSON") << PhotoRig::Reply::text("oops") << "服务器繁忙";
        QTest::newRow("transfer failed") << PhotoRig::Reply::drop() << "服务器繁忙";
        QTest::newRow("nothing recognised")
            << PhotoRig::Reply::json(PhotoRig::parseReply(QJsonArray{})) << "图片识别失败";
    }

    void parseFailuresWarnOnTheTab()
    {
        QFETCH(ScriptedHttpServer::Reply, reply);
        QFETCH(QString, warning);
        m_rig->server.setReply(PhotoRig::ParsePath, reply);
        // Chosen before the photo comes in, since the failure is expected to leave the crop screen
        // for the tab display with the warning on top.
        m_rig->router->commandBar()->pressTab(1); // the library tab
        m_rig->photo(PhotoRig::imageInfo(PhotoRig::jpeg(), "WORD", false, 0));
        ImageTrim *screen = trim();
        QSignalSpy generated(screen, &ImageTrim::content_items_generated);
        screen->pressConfirm();
        // The signal is raised on failure as well, so listeners cannot take it as a sign of
        // success.
        QVERIFY(generated.wait(10000));
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("Scene"));
        QVERIFY(m_rig->router->alertPanel()->isVisible());
        QCOMPARE(m_rig->router->alertPanel()->noticeText(), warning);
        QVERIFY(!screen->isWaiting());
    }

    // The server holds its reply, which keeps the screen waiting for as long as the test needs.
    // Both ways back, the router's and the screen's own button, must do nothing in that time.
    void backIsIgnoredWhileParsing()
    {
        m_rig->server.setReply(PhotoRig::ParsePath, PhotoRig::Reply::hold());
        m_rig->photo(PhotoRig::imageInfo(PhotoRig::jpeg(), "WORD", false, 0));
        ImageTrim *screen = trim();
        screen->pressConfirm();
        // Makes sure the request is really in flight before back is pressed.
        QVERIFY(QTest::qWaitFor([this] { return m_rig->server.heldCount() == 1; }, 10000));
        m_rig->router->handleBack();
        screen->pressCancel();
        QCOMPARE(m_rig->host.callCount("getImagesByCameraHistory"), 0);
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("ImageTrim"));

        // The late reply still finds its screen and goes on to the selector.
        QSignalSpy generated(screen, &ImageTrim::content_items_generated);
        m_rig->server.releaseHeld(
            PhotoRig::Reply::json(PhotoRig::parseReply(QJsonArray{QJsonArray{"desk"}})));
        QVERIFY(generated.wait(10000));
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("ContentSelector"));

        // Once the reply is in, back goes to the camera again.
        m_rig->photo(PhotoRig::imageInfo(PhotoRig::jpeg(), "WORD", false, 0));
        m_rig->router->handleBack();
        QCOMPARE(m_rig->host.callCount("getImagesByCameraHistory"), 1);
        // The new single photo emptied the list, so the count is 0 and there is no cut to send
        // along as an icon.
        QCOMPARE(m_rig->host.lastCameraIntent.value("ImageNum").toInt(), 0);
        QVERIFY(!m_rig->host.lastCameraIntent.contains("IconImage"));
    }

    // The waiting state must not begin here: no request goes out, so no reply would ever end it,
    // and back is ignored while it lasts.
    void confirmWithoutPhoto()
    {
        ImageTrim *screen = trim();
        QTest::ignoreMessage(QtCriticalMsg, "##image to trim is null");
        screen->pressConfirm();
        QVERIFY(!screen->isWaiting());
        QCOMPARE(screen->imageItems().size(), 0);
    }
};

// Creates a full GUI application, which the main window behind the rig needs. The moc include has
// to follow because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestImageTrim)
#include "tst_imagetrim.moc"
