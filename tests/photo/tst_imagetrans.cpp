/*
 * Drives the whole photo translation path from a delivered picture to what the screen shows, with
 * a scripted HTTP server in place of the real one. A test first scripts a reply, then hands a
 * photo to the rig, lets the event loop run until the screen stops waiting, and finally reads the
 * screen and the requests the server recorded. The reply must be in place before the photo or the
 * tap that triggers the request. Each test and each data row gets its own rig, so replies, request
 * counts and banners do not carry over. The text cleanup and the label are tested directly,
 * without going through the screen.
 */
#include "ClockAudioOutput.h"
#include "ImageTranImageContainer.h"
#include "ImageTrans.h"
#include "ManualAudioClock.h"
#include "Mp3Fixture.h"
#include "PhotoRig.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXSmartLabel.h"
#include "QXTextBlock.h"
#include "TransInfoPanel.h"
#include "WaitPanel.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Photo translation through the main window: the frames over the server's
// text blocks, tapping them, translations that arrive for a block no longer
// shown, the robot speaking the English, every failure's way back to the
// tab, and the self-fitting label.
class TestImageTrans : public QObject
{
    Q_OBJECT

    std::unique_ptr<PhotoRig> m_rig;
    // Lives as long as the test object, while the rig is destroyed after each test, so an audio
    // output holding this pointer does not outlast the clock.
    ManualAudioClock m_clock;

    // Looked up by scene name at each call, so no pointer is kept from one rig to the next. The
    // cast gives null if the scene is missing or of another type, and callers use the result
    // unchecked.
    ImageTrans *trans() const
    {
        return qobject_cast<ImageTrans *>(
            m_rig->router->getSceneNodeByName(QXConstants::QXIMAGETRANS_SCENE_NAME));
    }

    // The default picture is 1200 by 736, the size the expected frame positions are worked out
    // from. Passing other bytes gives a photo that cannot be decoded.
    static QVariantMap translatePhoto(const QByteArray &jpeg = PhotoRig::jpeg(1200, 736))
    {
        return {{"ImageData", jpeg}, {"CameraMode", "TRANSLATE"}};
    }

    // Wraps the list in a successful answer. An empty list is still a success here, which is how
    // the "no English" case is made.
    static QByteArray boxes(const QJsonArray &list)
    {
        return QJsonDocument(QJsonObject{{"retCode", 0}, {"tboxList", list}})
            .toJson(QJsonDocument::Compact);
    }

    // The four numbers are left, top, right and bottom in photo pixels, not a width and a height:
    // {61, 30, 149, 64} is 88 wide and 34 high.
    static QJsonObject box(const QJsonArray &bbox, const QString &en, const QString &cn)
    {
        return {{"bbox_2d", bbox}, {"text_content", en}, {"CN", cn}};
    }

    // Shows the photo and waits for its frames.
    bool showBlocks(const QJsonArray &list)
    {
        // Set before the photo is handed over, since that starts the request.
        m_rig->server.setReply(PhotoRig::TransPath, PhotoRig::Reply::json(boxes(list)));
        m_rig->photo(translatePhoto());
        // The wait also ends when the photo fails, so true means finished rather than frames
        // shown; callers check the blocks themselves. False means the ten seconds ran out.
        return QTest::qWaitFor([this] { return !trans()->isWaiting(); }, 10000);
    }

    // Translations echo their resource id; held ones wait for the test.
    void answerTranslations(const QString &prefix)
    {
        // The reply repeats the resource id it was asked with, as the panel matches an answer to
        // its block by it. With the prefix in front, a test can tell which text was really sent:
        // "pear" comes back as "译:pear".
        m_rig->server.setHandler(PhotoRig::MtPath, [prefix](const ScriptedHttpServer::Request &r) {
            const QJsonObject body = r.json();
            return ScriptedHttpServer::Reply::json(
                QJsonDocument(QJsonObject{{"retCode", 0},
                                          {"resourceId", body.value("resourceId")},
                                          {"text", prefix + body.value("text").toString()}})
                    .toJson(QJsonDocument::Compact));
        });
    }

private slots:
    void init()
    {
        // Runs before each test function and each data row. If the rig does not start, Qt Test
        // skips that test instead of running it on a half-built window.
        m_rig = std::make_unique<PhotoRig>();
        QVERIFY(m_rig->start());
    }

    void cleanup() { m_rig.reset(); }

    void framesCoverTheBlocks()
    {
        // The second box is the lower half of the photo at full width, so its frame has to start
        // exactly at the middle of the displayed height.
        QVERIFY(showBlocks(QJsonArray{box({61, 30, 149, 64}, "Hello", "你好"),
                                      box({0, 368, 1200, 736}, "World", "世界")}));
        ImageTrans *screen = trans();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("ImageTrans"));
        // The server keeps the requests per path in order of arrival, so index 0 is the first
        // photo sent in this test.
        const QJsonObject body = m_rig->server.requests(PhotoRig::TransPath).at(0).json();
        QCOMPARE(body.value("imageId").toString(), QStringLiteral("ImageId_xxxxxx"));
        QCOMPARE(body.value("userId").toString(), QStringLiteral("13800138000"));
        // The photo as delivered, neither cut nor scaled.
        QCOMPARE(QByteArray::fromBase64(body.value("imageData").toString().toLatin1()),
                 PhotoRig::jpeg(1200, 736));

        // 1200 pixels over 1200 units, 736 over A = 1472.
        QCOMPARE(screen->areaHeight(), 1472.0);
        QCOMPARE(screen->displayY(), 2134.0 - 928);
        // Across, a pixel is one unit; down, it is 1472 / 736 = 2 units. So x stays 61, y is 30 *
        // 2 = 60, the width is 149 - 61 = 88 and the height is (64 - 30) * 2 = 68.
        QXTextBlock *first = screen->imageContainer()->block(0);
        QCOMPARE(first->position(), QPointF(61, 60));
        QCOMPARE(first->size(), QSizeF(88, 68));
        QCOMPARE(screen->imageContainer()->block(1)->position(), QPointF(0, 736));
        QVERIFY(!first->hasFocus());
        QCOMPARE(screen->imageContainer()->blocks()->rowCount(), 2);

        // A new photo keeps the frames until its own list arrives.
        m_rig->server.setReply(PhotoRig::TransPath, PhotoRig::Reply::hold());
        // Holding the reply opens a gap between photo and answer, in which the two old frames can
        // still be counted.
        m_rig->photo(translatePhoto());
        QCOMPARE(screen->imageContainer()->blocks()->rowCount(), 2);
        // The request arrives through the event loop, so the test waits until the server really
        // holds it before releasing an answer.
        QVERIFY(QTest::qWaitFor([this] { return m_rig->server.heldCount() == 1; }, 10000));
        m_rig->server.releaseHeld(
            PhotoRig::Reply::json(boxes(QJsonArray{box({1, 2, 3, 4}, "One", "一")})));
        QVERIFY(QTest::qWaitFor([screen] { return !screen->isWaiting(); }, 10000));
        QCOMPARE(screen->imageContainer()->blocks()->rowCount(), 1);
    }

    void tappingShowsTheBlock()
    {
        // The middle block has neither English nor Chinese, to show that focus and panel content
        // are handled separately. The other two bring their Chinese along.
        QVERIFY(showBlocks(QJsonArray{box({10, 10, 100, 40}, "Good morning!", "早上好！"),
                                      box({10, 60, 100, 90}, "", ""),
                                      box({10, 110, 100, 140}, "Thank you.", "谢谢。")}));
        ImageTrans *screen = trans();
        ImageTransDisplay *display = screen->display();
        QVERIFY(display->isHintVisible());

        // The last block goes first, so the later press on block 0 has a focus to take away and a
        // text to replace.
        screen->imageContainer()->block(2)->press();
        QVERIFY(screen->imageContainer()->block(2)->hasFocus());
        QVERIFY(display->isTransInfoVisible());
        QCOMPARE(display->transInfo()->englishText(), QStringLiteral("Thank you."));
        QCOMPARE(display->transInfo()->chineseText(), QStringLiteral("谢谢。"));

        screen->imageContainer()->block(0)->press();
        QVERIFY(screen->imageContainer()->block(0)->hasFocus());
        QVERIFY(!screen->imageContainer()->block(2)->hasFocus());
        QCOMPARE(display->transInfo()->chineseText(), QStringLiteral("早上好！"));

        // A block without English is focused, the panel stays.
        screen->imageContainer()->block(1)->press();
        QVERIFY(screen->imageContainer()->block(1)->hasFocus());
        QCOMPARE(display->transInfo()->englishText(), QStringLiteral("Good morning!"));

        // A press beside every frame brings the hint back.
        screen->imageContainer()->pressBlank();
        QVERIFY(display->isHintVisible());
        // The Chinese shown came with the block list, so no tap had to ask for a translation.
        QCOMPARE(m_rig->server.requestCount(PhotoRig::MtPath), 0);
    }

    void missingTranslationsComeFromTheRobot()
    {
        // Both blocks come without Chinese, so a tap has to fetch it.
        answerTranslations("译:");
        QVERIFY(showBlocks(QJsonArray{box({10, 10, 100, 40}, "(1) How are you,", ""),
                                      box({10, 60, 100, 90}, "Fine.", "")}));
        TransInfoPanel *info = trans()->display()->transInfo();
        trans()->imageContainer()->block(0)->press();
        QCOMPARE(info->englishText(), QStringLiteral("(1) How are you,"));
        // Read straight after the press, before the event loop can deliver a reply, so the
        // placeholder must be set by the press itself.
        QCOMPARE(info->chineseText(), QStringLiteral("翻译中..."));
        QVERIFY(QTest::qWaitFor([info] { return info->chineseText() != "翻译中..."; }, 10000));
        QCOMPARE(info->chineseText(), QStringLiteral("译:How are you"));
        const QJsonObject body = m_rig->server.requests(PhotoRig::MtPath).at(0).json();
        // The panel shows the English as it was recognized, but the request carries the cleaned
        // text: "(1) How are you," loses its number and comma. The same cleaned text serves as the
        // resource id.
        QCOMPARE(body.value("text").toString(), QStringLiteral("How are you"));
        QCOMPARE(body.value("resourceId").toString(), QStringLiteral("How are you"));
        QCOMPARE(body.value("source").toString(), QStringLiteral("English"));
        QCOMPARE(body.value("target").toString(), QStringLiteral("Chinese"));

        // An empty translation says so; one already had is not asked again.
        m_rig->server.setHandler(PhotoRig::MtPath, {});
        m_rig->server.setReply(
            PhotoRig::MtPath,
            PhotoRig::Reply::json(R"({"retCode":0,"resourceId":"Fine","text":""})"));
        trans()->imageContainer()->block(1)->press();
        QVERIFY(QTest::qWaitFor([info] { return info->chineseText() != "翻译中..."; }, 10000));
        QCOMPARE(info->chineseText(), QStringLiteral("获取翻译失败"));
        // Compared without waiting, so the text can only come from what was stored. The two
        // requests counted are the ones for "How are you" and "Fine".
        trans()->imageContainer()->block(0)->press();
        QCOMPARE(info->chineseText(), QStringLiteral("译:How are you"));
        QCOMPARE(m_rig->server.requestCount(PhotoRig::MtPath), 2);

        // A block without English letters is not sent: it could not be answered.
        info->updateContent(QStringLiteral("1, 2, 3!"), QString());
        QCOMPARE(info->englishText(), QStringLiteral("1, 2, 3!"));
        QCOMPARE(info->chineseText(), QStringLiteral("获取翻译失败"));
        // Gives the event loop time to deliver a request sent by mistake; without this pause the
        // count would be read too early to notice it.
        QTest::qWait(50);
        QCOMPARE(m_rig->server.requestCount(PhotoRig::MtPath), 2);
    }

    void lateTranslationForAnotherBlock()
    {
        QVERIFY(showBlocks(
            QJsonArray{box({10, 10, 100, 40}, "apple", ""), box({10, 60, 100, 90}, "pear", "")}));
        TransInfoPanel *info = trans()->display()->transInfo();
        // Only the first request is to be held; the handler installed further down answers the
        // next one.
        m_rig->server.setReply(PhotoRig::MtPath, PhotoRig::Reply::hold());
        trans()->imageContainer()->block(0)->press();
        QVERIFY(QTest::qWaitFor([this] { return m_rig->server.heldCount() == 1; }, 10000));
        // The learner taps the next block while the first is translated.
        trans()->imageContainer()->block(1)->press();
        QCOMPARE(info->englishText(), QStringLiteral("pear"));
        // Must come before the release: the held answer frees the robot, which then asks for
        // "pear", and that request needs the echo to be in place.
        answerTranslations("译:");
        m_rig->server.releaseHeld(
            PhotoRig::Reply::json(R"({"retCode":0,"resourceId":"apple","text":"苹果"})"));
        // The answer for "apple" is not put under "pear"; "pear" is asked
        // for once the robot is free, and its answer shows.
        QVERIFY(QTest::qWaitFor([info] { return info->chineseText() != "翻译中..."; }, 10000));
        QCOMPARE(info->chineseText(), QStringLiteral("译:pear"));
        QCOMPARE(m_rig->server.requestCount(PhotoRig::MtPath), 2);
        // The answer for "apple" came while "pear" was shown, yet it was kept, so it appears at
        // once on going back.
        trans()->imageContainer()->block(0)->press();
        QCOMPARE(info->chineseText(), QStringLiteral("苹果"));
    }

    void playSpeaksTheEnglish()
    {
        const QByteArray mp3 = Mp3Fixture::toneMp3(22050, 300);
        m_rig->server.setHandler(
            "/logic/contentGen/qxtts/realtime", [mp3](const ScriptedHttpServer::Request &r) {
                // The voice id is copied from the request so that the answer belongs to the
                // sentence asked for. The single viseme entry carries the same 300 as the tone.
                const QJsonObject body = r.json();
                return ScriptedHttpServer::Reply::json(
                    QJsonDocument(QJsonObject{{"retCode", 0},
                                              {"voiceId", body.value("voiceId")},
                                              {"sampleRate", 22050},
                                              {"mp3Data", QString::fromLatin1(mp3.toBase64())},
                                              {"visemeList", QJsonArray{QJsonArray{"0", 300}}}})
                        .toJson(QJsonDocument::Compact));
            });
        QVERIFY(showBlocks(QJsonArray{box({10, 10, 100, 40}, "Good night.", "晚安。")}));
        TransInfoPanel *info = trans()->display()->transInfo();
        // Replaced before play is pressed, so the speech goes to an output run by the test's
        // clock.
        info->robot()->player()->setOutput(new ClockAudioOutput(&m_clock));
        trans()->imageContainer()->block(0)->press();
        info->pressPlay();
        QVERIFY(info->isSpeechWaiting());
        // Created after the press but still in time, because the speech needs a server reply and
        // that is handled only once wait() runs the event loop.
        QSignalSpy started(info->robot(), &QXAIRobot::robot_speak_start);
        QVERIFY(started.wait(10000));
        QVERIFY(!info->isSpeechWaiting());
        const QJsonObject body =
            m_rig->server.requests("/logic/contentGen/qxtts/realtime").at(0).json();
        // Speech gets the sentence with its full stop, unlike a translation request, which would
        // send "Good night".
        QCOMPARE(body.value("data").toString(), QStringLiteral("Good night."));
        QCOMPARE(body.value("speakerId").toString(), QStringLiteral("2"));
    }

    // An empty error or warning means that kind of banner must not show, and an empty message
    // means no critical log line is expected. The column names and types must match the QFETCH
    // lines of the test.
    void failuresReturnToTheTab_data()
    {
        QTest::addColumn<QVariantMap>("photo");
        QTest::addColumn<ScriptedHttpServer::Reply>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("message");
        // Fills the reply column for the rows that fail on the photo itself.
        const ScriptedHttpServer::Reply none = PhotoRig::Reply::json("{}");
        QTest::newRow("no photo") << QVariantMap{{"CameraMode", "TRANSLATE"}} << none
                                  << "请求参数异常"
                                  << ""
                                  << "##invalid imageinfo";
        QTest::newRow("not a photo") << translatePhoto("not a jpeg") << none << "加载图片失败"
                                     << ""
                                     << "####Error loading png/jpg buffer, ";
        QTest::newRow("transfer failed")
            << translatePhoto() << PhotoRig::Reply::drop() << "服务异常"
            << ""
            << "##unexcepted error in getTransInfo request:";
        QTest::newRow("not JSON") << translatePhoto() << PhotoRig::Reply::text("x") << "服务异常"
                                  << ""
                                  << "##unexcepted response in getTransInfo request:x";
        QTest::newRow("no tboxList")
            << translatePhoto() << PhotoRig::Reply::json(R"({"retCode":0})") << "服务异常"
            << ""
            << R"(##unexcepted response format in getTransInfo request:{"retCode":0})";
        // The list is present here, so it is the non-zero retCode alone that makes this a failure.
        QTest::newRow("server failed")
            << translatePhoto() << PhotoRig::Reply::json(R"({"retCode":3,"tboxList":[]})")
            << "服务异常"
            << ""
            << R"(##unexcepted error in getTransInfo request:{"retCode":3,"tboxList":[]})";
        // A successful answer with no blocks is reported as a notice instead of an error, and
        // nothing critical is logged.
        QTest::newRow("no English") << translatePhoto() << PhotoRig::Reply::json(boxes({})) << ""
                                    << "未识别到英文"
                                    << "";
    }

    void failuresReturnToTheTab()
    {
        QFETCH(QVariantMap, photo);
        QFETCH(ScriptedHttpServer::Reply, reply);
        QFETCH(QString, error);
        QFETCH(QString, warning);
        QFETCH(QString, message);
        m_rig->server.setReply(PhotoRig::TransPath, reply);
        // Leaves the start tab first, so that ending on "Mine" shows a return to the tab the user
        // came from and not just to the home screen.
        m_rig->router->commandBar()->pressTab(3); // the personal tab
        if (!message.isEmpty()) {
            // Must be announced before the photo is sent. Qt Test fails the row if the message
            // never comes. The text is escaped because it holds brackets and braces, and anchored
            // only at its start, since some messages end in details that vary.
            QTest::ignoreMessage(QtCriticalMsg,
                                 QRegularExpression("^" + QRegularExpression::escape(message)));
        }
        m_rig->photo(photo);
        QVERIFY(QTest::qWaitFor([this] { return !trans()->isWaiting(); }, 10000));
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("Mine"));
        AlertPanel *banner = m_rig->router->alertPanel();
        QVERIFY(banner->isVisible());
        // A hidden label counts as empty text, so each row checks both the banner that shows and
        // the one that must not.
        QCOMPARE(banner->errorVisible() ? banner->errorText() : QString(), error);
        QCOMPARE(banner->noticeVisible() ? banner->noticeText() : QString(), warning);
    }

    void requestThatCannotStart()
    {
        // Without a server address the request fails inside the call that delivers the photo. That
        // is why the checks below follow without any wait, and why no tab was pressed: the way
        // back leads to the start screen.
        m_rig->conf.setQXLogicServerUrl(QString());
        QTest::ignoreMessage(QtCriticalMsg,
                             "##An error occurred in the getTransInfo HTTP request.");
        QTest::ignoreMessage(QtCriticalMsg, "##failed to get transInfo");
        m_rig->photo(translatePhoto());
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("QxHome"));
        QCOMPARE(m_rig->router->alertPanel()->errorText(), QStringLiteral("网络异常"));
        QVERIFY(!trans()->isWaiting());
    }

    void cancelAndBack()
    {
        // The held reply keeps the screen waiting for as long as the test needs to look at the
        // wait panel and try the back key.
        m_rig->server.setReply(PhotoRig::TransPath, PhotoRig::Reply::hold());
        m_rig->photo(translatePhoto());
        ImageTrans *screen = trans();
        QVERIFY(screen->isWaiting());
        QVERIFY(screen->waitPanel()->isVisible());
        QCOMPARE(screen->waitPanel()->introduceLabel1(), QStringLiteral("图片分析将在60秒内完成"));
        QCOMPARE(screen->waitPanel()->introduceLabel2(), QStringLiteral("请耐心等待..."));
        // Ignored while the photo is read.
        m_rig->router->handleBack();
        QCOMPARE(m_rig->host.callCount("getImagesByCameraHistory"), 0);
        QVERIFY(QTest::qWaitFor([this] { return m_rig->server.heldCount() == 1; }, 10000));
        // Any valid list will do; it only ends the wait so that back and cancel take effect.
        m_rig->server.releaseHeld(
            PhotoRig::Reply::json(boxes(QJsonArray{box({1, 1, 5, 5}, "Hi", "嗨")})));
        QVERIFY(QTest::qWaitFor([screen] { return !screen->isWaiting(); }, 10000));

        // With the photo done, back and cancel each open the camera history once, which makes the
        // two calls counted below.
        m_rig->router->handleBack();
        screen->pressCancel();
        QCOMPARE(m_rig->host.callCount("getImagesByCameraHistory"), 2);
        const QVariantMap intent = m_rig->host.lastCameraIntent;
        QCOMPARE(intent.value("CameraMode").toString(), QStringLiteral("TRANSLATE"));
        QCOMPARE(intent.value("isMultiSelectMode").toBool(), false);
        QCOMPARE(intent.value("ImageNum").toInt(), 0);
        QVERIFY(!intent.contains("IconImage"));
    }

    // What remains runs from the first ASCII letter to the last one, and everything between them
    // is kept. "“It's 5 o'clock!”" therefore loses its quotes and exclamation mark but keeps the 5
    // and the apostrophes. Without a letter the result is empty, and with one letter, as in "- a
    // -", first and last are the same.
    void cleanupForTranslation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("bracketed number and comma") << "(3) Open the door,"
                                                    << "Open the door";
        QTest::newRow("inner marks kept") << "“It's 5 o'clock!”"
                                          << "It's 5 o'clock";
        QTest::newRow("already clean") << "Hello"
                                       << "Hello";
        QTest::newRow("no ASCII letters") << "123 ？"
                                          << "";
        QTest::newRow("one letter") << "- a -"
                                    << "a";
        QTest::newRow("Chinese around") << "读：Read it。"
                                        << "Read it";
    }

    void cleanupForTranslation()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(TransInfoPanel::cleanForTranslation(text), cleaned);
    }

    void smartLabelFitsAndFindsWords()
    {
        // Without a font the label cannot measure text, so it logs the error and stays at its
        // starting size of 25.
        QXSmartLabel label;
        QTest::ignoreMessage(QtCriticalMsg, "##Error: No font assigned to the Label.");
        label.updateView(QPointF(0, 0), QSizeF(500, 100), "hello");
        QCOMPARE(label.fontSize(), 25);

        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        label.setFont(font);
        label.updateView(QPointF(10, 20), QSizeF(2000, 100), "short text");
        QCOMPARE(label.fontSize(), 25);
        // Too long even at 22: 22 all the same.
        label.updateView(QPointF(10, 20), QSizeF(40, 100), "a text far too long to fit");
        QCOMPARE(label.fontSize(), 22);
        // Empty text and empty boxes leave the size as it is.
        label.updateView(QPointF(), QSizeF(2000, 100), QString());
        QCOMPARE(label.fontSize(), 22);
        label.updateView(QPointF(), QSizeF(0, 100), "x");
        QCOMPARE(label.fontSize(), 22);

        label.updateView(QPointF(), QSizeF(2000, 200), "one two three\nfour five");
        const auto &words = label.wordBoxes();
        QCOMPARE(words.size(), 5);
        // The expected positions are measured with the size the label settled on, so they hold
        // whatever system font the machine has.
        font.setPixelSize(label.fontSize());
        const QFontMetricsF metrics(font);
        QCOMPARE(words.at(0).rect.x(), 0.0);
        // The second word starts after the width of "one" and one space. Words are numbered across
        // lines, so index 3 is "four", which the line break puts back at x = 0 and one line height
        // down.
        QCOMPARE(words.at(1).rect.x(),
                 metrics.horizontalAdvance("one") + metrics.horizontalAdvance(' '));
        QCOMPARE(words.at(3).word, QStringLiteral("four"));
        QCOMPARE(words.at(3).rect.x(), 0.0);
        QCOMPARE(words.at(3).rect.y(), metrics.height());
        QSignalSpy clicked(&label, &QXSmartLabel::word_box_clicked);
        label.press(words.at(4).rect.center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("five"));
        // This point lies inside the label but far to the right of both short lines, so it hits no
        // word and the count stays at one.
        label.press(QPointF(1900, 150));
        QCOMPARE(clicked.size(), 1);
    }
};

// Supplies main() with an application object, which the window and the font functions need. The
// moc include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestImageTrans)
#include "tst_imagetrans.moc"
