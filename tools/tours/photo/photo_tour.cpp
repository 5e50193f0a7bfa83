// Walks through the photo screens against a running koutou-server and
// writes a picture of the window at each: a textbook page in the crop
// screen, the sentences parsed from it in the content selector, and the
// page in photo translation with a block tapped.
//
// Run: build/dev/bin/koutou-photo-tour --server URL --out docs [--size 600x1067]

#include "AppLook.h"
#include "ContentItems.h"
#include "ContentSelector.h"
#include "FakeAppPlugin.h"
#include "ImageTranImageContainer.h"
#include "ImageTrans.h"
#include "ImageTrim.h"
#include "PhotoImage.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"
#include "QXTextBlock.h"
#include "SelectPanel.h"
#include "ServerRig.h"
#include "TransInfoPanel.h"
#include "WindowTour.h"
#include "appmain.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

namespace {

// A photo of a textbook page: a unit heading, a short text and its task.
QByteArray textbookPage()
{
    QImage page(1200, 1500, QImage::Format_RGB32);
    page.fill(QColor(250, 248, 240));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(0, 0, 1200, 150, QColor(0, 150, 110));
    QFont heading(QStringLiteral("DejaVu Serif"));
    heading.setPixelSize(64);
    heading.setBold(true);
    painter.setFont(heading);
    painter.setPen(Qt::white);
    painter.drawText(QRect(70, 0, 1100, 150), Qt::AlignVCenter, QStringLiteral("Unit 3  My Day"));
    // Sans-serif print, whose capital "I" is a bare stroke; sentences share
    // lines and run over them.
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(44);
    painter.setFont(body);
    painter.setPen(QColor(30, 30, 34));
    const QStringList lines{
        QStringLiteral("I get up at seven every morning. I have"),
        QStringLiteral("bread and milk for breakfast. Then I go"),
        QStringLiteral("to school by bike. I like my school."),
    };
    int y = 260;
    for (const QString &line : lines) {
        painter.drawText(90, y, line);
        y += 84;
    }
    painter.setPen(QColor(0, 150, 110));
    painter.drawRoundedRect(70, y + 10, 1060, 380, 24, 24);
    painter.setPen(QColor(30, 30, 34));
    y += 110;
    for (const QString &line :
         {QStringLiteral("Tom: Good morning!"), QStringLiteral("Amy: Good morning! How are you?"),
          QStringLiteral("Tom: I am fine, thank you.")}) {
        painter.drawText(110, y, line);
        y += 84;
    }
    painter.end();
    return PhotoImage::encodeJpeg(page, 90);
}

} // namespace

int main(int argc, char *argv[])
{
    drawOffscreen();
    QGuiApplication app(argc, argv);
    AppLook::apply();
    const QStringList arguments = app.arguments();
    const TourOptions options = tourOptions(arguments);
    if (const int code = tourOptionsExit(
            options, "koutou-photo-tour: a textbook page in the crop screen, its sentences in\nthe "
                     "content selector, and photo translation, against a running\nkoutou-server.\n "
                     " --suffix TEXT added to the pictures' names\n");
        code >= 0) {
        return code;
    }
    const QUrl server = options.server;
    const QDir out = options.out;
    const QSize windowSize = options.windowSize;
    const QString suffix = commandLineValue(arguments, QStringLiteral("--suffix"), QString());

    ServerRig rig;
    QQmlApplicationEngine engine;
    QQuickWindow *window = startTourWindow(rig, engine, server, windowSize);
    if (!window) {
        return 1;
    }
    QXClientConf &conf = rig.conf;
    FakeAppPlugin &host = rig.host;
    appmain &router = *rig.router;
    const QByteArray page = textbookPage();
    const auto name = [&](const char *base) {
        return out.filePath(QString::fromLatin1(base) + suffix + QStringLiteral(".png"));
    };

    // The crop screen, the frame pulled over the text.
    router.display(QStringLiteral("QxHome"));
    host.raise(QStringLiteral("QXGetImageDone"),
               {{QStringLiteral("ImageData"), page},
                {QStringLiteral("CameraMode"), QStringLiteral("SENTENCE")},
                {QStringLiteral("isMultiSelectMode"), false},
                {QStringLiteral("ImageNum"), 0}});
    auto *trim = qobject_cast<ImageTrim *>(router.currentScreen());
    if (!trim) {
        return 1;
    }
    const double area = trim->areaHeight();
    trim->selectPanel()->updateRect(QPointF(40, area * 0.11), QSizeF(1120, area * 0.2));
    saveWindowPicture(window, name("photo-1-crop"));

    // The parsed sentences.
    trim->pressConfirm();
    rig.settle([&] { return router.currentDisplayName() != QLatin1String("ImageTrim"); });
    auto *selector = qobject_cast<ContentSelector *>(router.currentScreen());
    if (!selector) {
        std::fprintf(stderr, "the page was not parsed: is koutou-server running at %s?\n",
                     qPrintable(server.toString()));
        return 1;
    }
    if (selector->items()->rowCount() > 3) {
        selector->items()->setRowChecked(3, false);
    }
    saveWindowPicture(window, name("photo-2-select"));

    // Photo translation with a block tapped.
    host.raise(QStringLiteral("QXGetImageDone"),
               {{QStringLiteral("ImageData"), page},
                {QStringLiteral("CameraMode"), QStringLiteral("TRANSLATE")}});
    auto *trans = qobject_cast<ImageTrans *>(router.currentScreen());
    if (!trans) {
        return 1;
    }
    rig.silence(trans->display()->transInfo()->robot()->player());
    rig.settle([&] { return !trans->isWaiting(); });
    if (router.currentScreen() != trans) {
        std::fprintf(stderr, "the page was not translated\n");
        return 1;
    }
    // The last block: the dialog's last turn, a sentence the content translates.
    const int blocks = int(trans->imageContainer()->blocks()->blocks().size());
    if (QXTextBlock *block = trans->imageContainer()->block(blocks - 1)) {
        block->press();
        TransInfoPanel *info = trans->display()->transInfo();
        rig.settle([&] { return info->chineseText() != TransInfoPanel::TranslatingText; });
    }
    saveWindowPicture(window, name("photo-3-translate"));

    return 0;
}
