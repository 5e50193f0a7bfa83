// Walks a new learner through the whole app against koutou-server, from the
// sign-in through home, the library, a dialog practice and its report, a
// read-after drill, free talk, the history, the courses, the level test, the
// personal tab and the settings, and writes a picture of the window at each
// stage plus a contact sheet of them all.
//
//   koutou-practice-tour [--server URL] [--out DIR] [--size WxH] [--help]
//
// Without --server it starts a koutou-server of its own, whose log gives the
// sign-in code of the new learner; with one it signs in the seed learner.

#include "ActionPanel.h"
#include "AppLook.h"
#include "AudioPanel.h"
#include "CommandBar.h"
#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "DialogSceneActionPanel.h"
#include "FreeTalkScene.h"
#include "KoutouServerProcess.h"
#include "Mine.h"
#include "MineMenuPanel.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXLevelTest.h"
#include "QXLogin.h"
#include "QXLoginVerify.h"
#include "ReadAfterContentItem.h"
#include "ReadAfterScene.h"
#include "RecordPanel.h"
#include "RobotItem.h"
#include "SceneNodeModel.h"
#include "ServerRig.h"
#include "Setting.h"
#include "UserItem.h"
#include "UserNamePopuppanel.h"
#include "WindowTour.h"
#include "appmain.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

// A picture already on disk; only its path is held, and the contact sheet loads it again.
struct Shot
{
    QString file;
    QString caption;
};
// Grows in the order of the tour, which is also the order and the numbering on the contact sheet.
QList<Shot> g_shots;

// A picture of the window; with a caption it also goes on the contact sheet.
void picture(QQuickWindow *window, const QString &file, const QString &caption = {})
{
    // A picture is listed only after saveWindowPicture reports success, so the sheet does not look
    // for a file that was not written.
    if (saveWindowPicture(window, file) && !caption.isEmpty()) {
        g_shots.append({file, caption});
    }
}

// Every captioned picture, small, in rows of five with its caption below,
// each in the window's proportions.
void contactSheet(const QString &file, const QSize &windowSize)
{
    if (!tourWritesPictures()) {
        return;
    }
    constexpr int Columns = 5;
    constexpr int ThumbWidth = 240;
    // With a 600 x 1067 window this gives 240 * 1067 / 600 = 426. The qMax keeps a width of zero
    // from dividing by zero.
    const int ThumbHeight = ThumbWidth * windowSize.height() / qMax(1, windowSize.width());
    constexpr int CaptionHeight = 44;
    constexpr int Gap = 16;
    // Rounds up to whole rows: 19 pictures give 23 / 5 = 4.
    const int rows = int((g_shots.size() + Columns - 1) / Columns);
    // One gap at the left and one after each column, 16 + 5 * 256 = 1296 pixels in all; the height
    // is built up the same way.
    QImage sheet(Gap + Columns * (ThumbWidth + Gap),
                 Gap + rows * (ThumbHeight + CaptionHeight + Gap), QImage::Format_RGB32);
    sheet.fill(QColor(0xF4, 0xF7, 0xF6));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font = painter.font();
    font.setPixelSize(20);
    painter.setFont(font);
    for (int i = 0; i < g_shots.size(); ++i) {
        const int x = Gap + (i % Columns) * (ThumbWidth + Gap);
        const int y = Gap + (i / Columns) * (ThumbHeight + CaptionHeight + Gap);
        // Loaded one at a time, so only a single full-size picture is in memory beside the sheet.
        const QImage shot(g_shots.at(i).file);
        // Stretching without regard to the aspect ratio is harmless here, because the thumbnail
        // already has the window's proportions up to rounding.
        painter.drawImage(
            QRect(x, y, ThumbWidth, ThumbHeight),
            shot.scaled(ThumbWidth, ThumbHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.setPen(QColor(0x1F, 0x2D, 0x3D));
        painter.drawText(QRect(x, y + ThumbHeight, ThumbWidth, CaptionHeight), Qt::AlignCenter,
                         QStringLiteral("%1 %2").arg(i + 1).arg(g_shots.at(i).caption));
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    const bool ok = sheet.save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
}

// Lets the tour leave out a stage whose screen the router's factory does not know, instead of
// tapping an entry that leads nowhere.
bool hasScreen(appmain &router, const QString &name)
{
    return router.screenFactory().find(name) != nullptr;
}

} // namespace

// All stages run in one session and build on each other: the sign-in provides the user info that
// home waits for, and later stages start from the screen that the one before left open. Apart from
// the option check, the run ends early, with exit code 1 and no contact sheet, if the server does
// not start, the window does not load or the dialog practice does not open.
int main(int argc, char *argv[])
{
    // Both variables must be set before the QGuiApplication is built. They replace whatever the
    // environment holds, so the tour needs neither a display nor a graphics card.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    // The app's font and style, so that text is laid out as in the app.
    AppLook::apply();
    const QStringList arguments = app.arguments();
    const TourOptions options = tourOptions(arguments);
    if (const int code = tourOptionsExit(
            options, "koutou-practice-tour: a new learner's journey through the whole app, a\n"
                     "picture at each stage and a contact sheet of them all. Without --server\n"
                     "it starts a koutou-server of its own and signs a new learner in.\n");
        code >= 0) {
        return code;
    }
    // An empty URL stands for no --server among the arguments, and that alone decides whether the
    // tour starts a server of its own.
    QUrl server = arguments.contains(QStringLiteral("--server")) ? options.server : QUrl();
    const QDir out = options.out;
    // Declared ahead of the rig and the engine, so it is destroyed after them and the server
    // outlives its clients.
    std::unique_ptr<KoutouServerProcess> ownServer;
    if (server.isEmpty()) {
        ownServer = std::make_unique<KoutouServerProcess>();
        if (!ownServer->start()) {
            std::fprintf(stderr, "%s\n", qPrintable(ownServer->errorString()));
            return 1;
        }
        server = ownServer->baseUrl();
    }

    ServerRig rig;
    rig.clockStepMs = 50;
    // The tour's sign-in and sign-out stay out of the user's own files.
    QTemporaryDir dataDir;
    // QTemporaryDir deletes the folder at the end of main, so no run finds files left by an
    // earlier one.
    rig.conf.setDataDirectory(dataDir.path());
    rig.conf.updateViewport(QSizeF(options.windowSize));
    rig.start(server);
    // Nobody is signed in: the learner starts on the sign-in screen.
    rig.conf.setQXUserId(QString());
    appmain &router = *rig.router;
    router.start();

    // Declared after the rig, so the engine and its QML objects are gone before the router they
    // use.
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadMainWindow(engine, &router);
    if (!window) {
        return 1;
    }
    window->resize(options.windowSize);
    const auto say = [&](RecordPanel *panel, const QString &text) { rig.say(panel, text); };

    // Sign-in: with a server of its own (whose log holds the code) a new
    // learner signs in on the app's screens; against another server the host
    // reports the seed learner signed in, as the phone's does.
    router.display(QStringLiteral("QXLogin"));
    // Null if another screen is showing; the tour then takes the branch without the sign-in form,
    // even with a server of its own.
    auto *login = qobject_cast<QXLogin *>(router.currentScreen());
    if (ownServer && login) {
        const QString learner = QStringLiteral("13700137000");
        login->setPhoneText(learner);
        login->releaseAgreement(true);
        picture(window, out.filePath(QStringLiteral("journey-01-sign-in.png")),
                QStringLiteral("登录"));
        login->pressGetCode();
        rig.settle([&] { return router.currentDisplayName() == QLatin1String("QXLoginVerify"); },
                   10000);
        // The learner's number is part of the pattern, so a code issued for another number does
        // not match; the four digits are the captured group.
        const QRegularExpression codeLine(
            QStringLiteral("sign-in code for %1: (\\d{4})").arg(learner));
        QString code;
        // The log line arrives some time after the request, so the whole output is searched again
        // on each check. Without a match captured(1) is empty and the wait goes on.
        rig.settle(
            [&] {
                code = codeLine.match(QString::fromUtf8(ownServer->output())).captured(1);
                return !code.isEmpty();
            },
            10000);
        if (auto *verify = qobject_cast<QXLoginVerify *>(router.currentScreen())) {
            // Only the first digit is entered before the picture, which therefore shows the code
            // half typed; the loop fills boxes 1 to 3 afterwards.
            verify->editBox(0, code.left(1));
            picture(window, out.filePath(QStringLiteral("journey-01-code.png")),
                    QStringLiteral("验证码"));
            for (int box = 1; box < 4; ++box) {
                verify->editBox(box, code.mid(box, 1));
            }
        }
        // Nothing is pressed after the fourth digit: the tour relies on the full code alone to
        // bring up the home screen.
        rig.settle([&] { return router.currentDisplayName() == QLatin1String("QxHome"); }, 10000);
    } else {
        picture(window, out.filePath(QStringLiteral("journey-01-sign-in.png")),
                QStringLiteral("登录"));
        rig.host.raise(QStringLiteral("QXLoginPassed"),
                       {{"phoneNumber", QStringLiteral("13800138000")}});
    }
    // Both ways of signing in meet here, and home is pictured only once the user info has come in.
    rig.settle([&] { return rig.conf.hasUserInfo(); }, 10000);
    picture(window, out.filePath(QStringLiteral("journey-02-home.png")), QStringLiteral("首页"));
    router.commandBar()->pressTab(CommandBar::SCENE);
    picture(window, out.filePath(QStringLiteral("journey-03-library.png")),
            QStringLiteral("场景库"));

    // The dialog practice.
    ConversationPractice *practice = rig.startDialogPractice(QStringLiteral("coffee-shop"));
    if (!practice) {
        return 1;
    }
    // Waits for the speech to begin and then moves the rig's clock on by 350 ms, so that the
    // picture falls within the speech and not at its very start.
    rig.settle([&] { return practice->avatar()->isSpeaking(); });
    rig.clock.advanceMs(350);
    picture(window, out.filePath(QStringLiteral("practice-1-teacher.png")),
            QStringLiteral("老师说"));
    // True when the learner can answer: the hint belongs to the robot's latest line, which the
    // equal voice ids show, the panel is not waiting and the teacher has stopped speaking.
    // Comparing the ids matters because a hint from the turn before may still be set when a new
    // line arrives. Leaving the dialog counts too, or the wait after the last turn could not be
    // met.
    const auto hintShown = [&] {
        return router.currentDisplayName() != QLatin1String("DialogScene") ||
               (practice->hint() && practice->lastRobotItem() &&
                practice->lastRobotItem()->voiceId() == practice->hint()->voiceId &&
                !practice->actionPanel()->isWaiting() && !practice->avatar()->isSpeaking());
    };
    rig.settle(hintShown);
    picture(window, out.filePath(QStringLiteral("practice-2-hint.png")), QStringLiteral("提示"));
    practice->actionPanel()->recordReleased();
    // The text of the hint is spoken as the answer. The picture comes before confirm(), while the
    // recording is still open.
    say(practice->actionPanel()->recordPanel(), practice->hint()->en);
    picture(window, out.filePath(QStringLiteral("practice-3-recording.png")),
            QStringLiteral("录音"));
    practice->actionPanel()->recordPanel()->confirm();
    // The conversation holds no UserItem until the first answer has been taken in.
    rig.settle([&] { return !practice->conversation()->itemsOf<UserItem>().isEmpty(); });
    picture(window, out.filePath(QStringLiteral("practice-4-scored.png")), QStringLiteral("评分"));
    // Plays the remaining turns without pictures. The dialog ends the loop by leaving its screen;
    // ten turns are the upper limit.
    for (int turn = 0; turn < 10 && router.currentDisplayName() == QLatin1String("DialogScene");
         ++turn) {
        rig.settle(hintShown);
        // The screen is checked again because the wait also ends when the dialog is over, and then
        // there is no hint to read out.
        if (router.currentDisplayName() != QLatin1String("DialogScene")) {
            break;
        }
        // Counted before answering, so that the wait below can tell this turn's item from the
        // earlier ones: with 1 here, it ends at 2.
        const int scored = practice->conversation()->itemsOf<UserItem>().size();
        practice->actionPanel()->recordReleased();
        say(practice->actionPanel()->recordPanel(), practice->hint()->en);
        practice->actionPanel()->recordPanel()->confirm();
        rig.settle([&] { return practice->conversation()->itemsOf<UserItem>().size() > scored; });
    }
    rig.settle([&] { return router.currentDisplayName() == QLatin1String("ReportScene"); });
    picture(window, out.filePath(QStringLiteral("practice-5-report.png")),
            QStringLiteral("练习报告"));

    // A read-after drill.
    auto *readAfter =
        qobject_cast<ReadAfterScene *>(router.getSceneNodeByName(QStringLiteral("ReadAfterScene")));
    // Both players are silenced before the drill is started, so its first sentence is covered too.
    rig.silence(readAfter->avatar()->player());
    rig.silence(readAfter->robot()->player());
    router.display(QStringLiteral("QxHome"));
    router._on_start_practice_scene(QStringLiteral("greetings"), QStringLiteral("SENTENCE"));
    // The speech has to be seen starting first; a wait for silence alone could be met before
    // anything was said.
    rig.settle([&] { return readAfter->avatar()->isSpeaking(); });
    readAfter->pressNext();
    rig.settle([&] { return !readAfter->avatar()->isSpeaking() && !readAfter->isWaiting(); });
    readAfter->actionPanel()->audioPanel()->recordReleased();
    say(readAfter->actionPanel()->recordPanel(), readAfter->sentence()->englishText());
    readAfter->actionPanel()->recordPanel()->confirm();
    // pressNext has moved the drill on by one sentence, so the attempt is looked up under 1,
    // counted from 0.
    rig.settle([&] { return readAfter->attempts().contains(1); });
    picture(window, out.filePath(QStringLiteral("practice-6-read-after.png")),
            QStringLiteral("跟读"));

    // Free talk.
    router.display(QStringLiteral("QxHome"));
    FreeTalkScene *talk = FreeTalkScene::open(&router);
    rig.silence(talk->practice()->avatar()->player());
    rig.silence(talk->practice()->robot()->player());
    ConversationPractice *chat = talk->practice();
    // The same test as in the dialog: an answer may be given only when the hint is the one for the
    // robot's latest line.
    rig.settle([&] {
        return chat->hint() && chat->lastRobotItem() &&
               chat->lastRobotItem()->voiceId() == chat->hint()->voiceId;
    });
    chat->actionPanel()->recordReleased();
    say(chat->actionPanel()->recordPanel(), chat->hint()->en);
    chat->actionPanel()->recordPanel()->confirm();
    // The answer completes the first pair; the second wait then holds the picture back until the
    // robot's next line and its hint are both there.
    rig.settle([&] { return talk->pairIndex() == 1; });
    rig.settle([&] {
        return chat->lastRobotItem() && chat->lastRobotItem()->voiceId() == chat->hint()->voiceId;
    });
    picture(window, out.filePath(QStringLiteral("practice-7-free-talk.png")),
            QStringLiteral("自由对话"));

    // The personal tab and what it opens.
    router.commandBar()->pressTab(CommandBar::MINE);
    auto *mine = qobject_cast<Mine *>(router.getSceneNodeByName(QStringLiteral("Mine")));
    // The tab loads its data after it is opened, so its entries are not tapped before that has
    // finished.
    rig.settle([&] { return !mine->isLoading(); }, 10000);
    // A tap consists of a press and a release on the same entry, so both are sent.
    const auto openEntry = [&](int entry) {
        mine->pressEntry(entry);
        mine->releaseEntry(entry);
    };
    // If this stage is left out, its file number is missing from the folder, but the sheet still
    // counts without a gap because it numbers the pictures it has.
    if (hasScreen(router, Mine::HistoryName)) {
        openEntry(Mine::HistoryEntry);
        picture(window, out.filePath(QStringLiteral("journey-04-history.png")),
                QStringLiteral("练习记录"));
    }
    router.commandBar()->pressTab(CommandBar::COURSE);
    picture(window, out.filePath(QStringLiteral("journey-05-courses.png")), QStringLiteral("课程"));
    router.commandBar()->pressTab(CommandBar::MINE);
    if (hasScreen(router, Mine::LevelTestName)) {
        // The menu takes positions and not entry names, so the tap goes to the centre of the
        // entry's own rectangle and stays right if the layout changes.
        const QRectF test = MineMenuPanel::areaRect(MineMenuPanel::EnglishTest);
        mine->menu()->pressAt(test.center().x(), test.center().y());
        mine->menu()->releaseAt(test.center().x(), test.center().y());
        if (auto *levelTest = qobject_cast<QXLevelTest *>(router.currentScreen())) {
            rig.silence(levelTest->avatar()->player());
            // As long as the type is 0 there is no question to show.
            rig.settle([&] { return levelTest->currentType() != 0; }, 10000);
        }
        picture(window, out.filePath(QStringLiteral("journey-06-level-test.png")),
                QStringLiteral("水平测试"));
        // Needed only in this branch, since without the level test the personal tab is still the
        // one showing.
        router.commandBar()->pressTab(CommandBar::MINE);
    }
    // Coming back to the tab may load it again, so the wait is repeated before its picture.
    rig.settle([&] { return !mine->isLoading(); }, 10000);
    picture(window, out.filePath(QStringLiteral("journey-07-mine.png")), QStringLiteral("我的"));
    // Opens the name popup. The picture is taken with the new name typed in but not yet sent.
    mine->releaseName();
    mine->namePopup()->setText(QStringLiteral("小口"));
    picture(window, out.filePath(QStringLiteral("journey-08-nickname.png")),
            QStringLiteral("修改昵称"));
    mine->namePopup()->releaseModify();
    // The popup closes only after the change has gone through, and the settings entry is tapped
    // once it is out of the way.
    rig.settle([&] { return !mine->namePopup()->isOpened(); }, 10000);
    openEntry(Mine::SettingsEntry);
    if (auto *setting = qobject_cast<Setting *>(router.currentScreen())) {
        // An empty busy text means that nothing is under way. It is awaited before the tap, so
        // that the level is not changed during another operation, and after it, so that the
        // picture shows the outcome.
        rig.settle([&] { return setting->busyText().isEmpty(); }, 10000);
        // A tap on the A2 button (it acts on release).
        const int a2 = int(Setting::levelNames().indexOf(QStringLiteral("A2")));
        // The index comes from the position of "A2" in the list of level names, so it follows that
        // list if levels are added.
        setting->pressLevel(a2);
        setting->releaseLevel(a2);
        rig.settle([&] { return setting->busyText().isEmpty(); }, 10000);
        picture(window, out.filePath(QStringLiteral("journey-09-settings.png")),
                QStringLiteral("练习设置"));
        // Leaves the settings, because the taps that follow are meant for the menu of the personal
        // tab.
        setting->pressBack();
    }
    const QRectF contact = MineMenuPanel::areaRect(MineMenuPanel::ContactUs);
    mine->menu()->pressAt(contact.center().x(), contact.center().y());
    mine->menu()->releaseAt(contact.center().x(), contact.center().y());
    picture(window, out.filePath(QStringLiteral("journey-10-contact.png")),
            QStringLiteral("联系我们"));
    // Closes what the tap opened, so that the next tap reaches the menu again.
    router.handleBack();
    const QRectF about = MineMenuPanel::areaRect(MineMenuPanel::AboutApp);
    mine->menu()->pressAt(about.center().x(), about.center().y());
    mine->menu()->releaseAt(about.center().x(), about.center().y());
    picture(window, out.filePath(QStringLiteral("journey-11-about.png")), QStringLiteral("关于"));
    router.handleBack();

    // The sheet of another window size than the phone's says the size.
    const QSize phone(600, 1067);
    // Written last, when the list holds every captioned picture of the run. A window of 800 x 1280
    // gives journey-sheet-800x1280.png, which leaves the phone's sheet in the same folder
    // untouched.
    contactSheet(out.filePath(options.windowSize == phone
                                  ? QStringLiteral("journey-sheet.png")
                                  : QStringLiteral("journey-sheet-%1x%2.png")
                                        .arg(options.windowSize.width())
                                        .arg(options.windowSize.height())),
                 options.windowSize);
    return 0;
}
