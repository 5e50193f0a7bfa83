/*
 * Opens the photo and document windows of DesktopQuickDialogs on a QML engine and works them with
 * clicks, keys and close calls. shownWindow waits for a window by its title, item and findItem
 * reach the controls inside it, and picker gives the controller behind the photo window. Answers
 * run through the callback of recordChoice into m_choices, where the tests count them and look at
 * their contents. A QPointer to the window turns null when the window is deleted, which is how the
 * tests wait for its end.
 */
#include "AdditionalResourcePackage.h"
#include "AppPlugin.h"
#include "DesktopDocumentViewer.h"
#include "DesktopHost.h"
#include "DesktopPhotoPicker.h"
#include "DesktopQuickDialogs.h"
#include "QtWarningCollector.h"
#include "ViewRenderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>
#include <memory>

// Refers to the statically linked plugin by name, so that the linker keeps it and the engine can
// import its QML module.
Q_IMPORT_QML_PLUGIN(KoutouPlugin)

Q_DECLARE_METATYPE(DesktopHostDialogs::PhotoRequest)

// The desktop host's Qt Quick windows as the learner meets them: the photo
// window shows the request and ends exactly once whichever way it is left,
// picked files become the photos, the document window shows its page. A
// QML warning fails the test. With KOUTOU_VIEW_SHOTS set to a folder, each
// window is also saved there as a picture.
class TestDesktopQuickDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<QtWarningCollector> m_warnings;

    // Shared by all tests. Declared before m_dialogs, which are built on it, so that it is
    // destroyed after them.
    QQmlEngine m_engine;
    std::unique_ptr<DesktopQuickDialogs> m_dialogs;
    QTemporaryDir m_dir;
    // What the photo window's done was given, once per call.
    QList<std::optional<DesktopHostDialogs::PhotoChoice>> m_choices;

    DesktopHostDialogs::PhotoDone recordChoice()
    {
        // A cancel is stored as an empty optional, so the list's size is the number of calls and a
        // second call cannot go unnoticed. The callback captures this and must not outlive the
        // test object.
        return [this](const std::optional<DesktopHostDialogs::PhotoChoice> &choice) {
            m_choices.append(choice);
        };
    }

    // The shown top-level window of that title, once it is exposed.
    static QQuickWindow *shownWindow(const QString &title)
    {
        // Filled in by find, which qWaitFor repeats until a visible window has the title. If
        // several have it, the last one listed wins, so tests keep one window per title.
        QQuickWindow *found = nullptr;
        const auto find = [&found, &title] {
            const QWindowList windows = QGuiApplication::topLevelWindows();
            for (QWindow *window : windows) {
                if (window->isVisible() && window->title() == title) {
                    found = qobject_cast<QQuickWindow *>(window);
                }
            }
            return found != nullptr;
        };
        // The order matters: when the first wait fails, the second is skipped and never sees a
        // null window. Exposure is awaited because clicks and pictures need a window that is
        // really on screen.
        if (!QTest::qWaitFor(find, 10000) || !QTest::qWaitForWindowExposed(found)) {
            return nullptr;
        }
        return found;
    }

    // The first item under the given one that is what is asked for, in the
    // tree of items (a repeater's items are not its children as objects).
    static QQuickItem *findItem(QQuickItem *under, const std::function<bool(QQuickItem *)> &is)
    {
        // Searches depth first: a child and everything below it come before the next sibling. The
        // starting item itself is not tested, and null means that nothing matched.
        const QList<QQuickItem *> children = under->childItems();
        for (QQuickItem *child : children) {
            if (is(child)) {
                return child;
            }
            if (QQuickItem *found = findItem(child, is)) {
                return found;
            }
        }
        return nullptr;
    }
    // Hidden items are found as well, so a test that cares has to check isVisible itself. Returns
    // null if no item has the name.
    static QQuickItem *item(QQuickWindow *window, const char *name)
    {
        const QString objectName = QString::fromLatin1(name);
        return findItem(window->contentItem(),
                        [&objectName](QQuickItem *i) { return i->objectName() == objectName; });
    }

    static DesktopPhotoPicker *picker(QQuickWindow *window)
    {
        // Gives null if the window has no such property or it holds another type.
        return window->property("controller").value<DesktopPhotoPicker *>();
    }

    // A click at the middle of the item, or at a point of it (in its units).
    static void click(QQuickWindow *window, QQuickItem *target, QPointF at = {-1, -1})
    {
        // A negative x stands for "no point given" and selects the middle: an item of 80 x 32 is
        // clicked at (40, 16).
        if (at.x() < 0) {
            at = QPointF(target->width() / 2, target->height() / 2);
        }
        // mouseClick expects window coordinates, so the item's own point is mapped first.
        QTest::mouseClick(window, Qt::LeftButton, {}, target->mapToScene(at).toPoint());
    }

    static QImage shot(QQuickWindow *window, const QString &name)
    {
        // The picture is in device pixels, which differ from item units on a scaled screen;
        // colourAt allows for that.
        QImage image = window->grabWindow();
        saveViewShot(image, name);
        return image;
    }

    // The colour at a point of the item (in its units), in the window's picture.
    static QColor colourAt(const QImage &image, QQuickItem *target, QPointF at)
    {
        // With a device pixel ratio of 2, the scene point (24, 20) is the pixel (48, 40).
        const QPointF p = target->mapToScene(at) * image.devicePixelRatio();
        return image.pixelColor(p.toPoint());
    }

    QString writePhoto(const QString &name)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(0, 172, 115));
        const QString path = m_dir.filePath(name);
        // No format is given, so the file name's suffix decides it.
        image.save(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Lets the engine look for QML modules in the program's resources.
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QVERIFY(AdditionalResourcePackage::mount());
        m_warnings = std::make_unique<QtWarningCollector>();
    }

    void init()
    {
        // The collector lives for the whole run, so messages from the test before must not count
        // against this one.
        m_warnings->clear();
        m_choices.clear();
        m_dialogs = std::make_unique<DesktopQuickDialogs>(m_engine);
    }

    void cleanup()
    {
        // The dialogs go before the check, so warnings raised while windows are torn down count
        // too. It also closes windows that a failed test left open.
        m_dialogs.reset();
        QVERIFY2(m_warnings->messages().isEmpty(), qPrintable(m_warnings->report()));
    }

    void cleanupTestCase()
    {
        // Messages that come while the singletons are destroyed are no longer collected. By now
        // cleanup has removed the dialogs that could still use them.
        m_warnings.reset();
        m_engine.clearSingletons();
    }

    // modeIndex is the position of the mode button: DIALOG is 2, TRANSLATE is 3, and an unknown
    // mode falls back to 0, as the default request does. An empty taken means that the counter is
    // hidden.
    void photoWindowShowsTheRequest_data()
    {
        QTest::addColumn<DesktopHostDialogs::PhotoRequest>("request");
        QTest::addColumn<int>("modeIndex");
        QTest::addColumn<QString>("taken");

        DesktopHostDialogs::PhotoRequest first;
        QTest::newRow("a new photo") << first << 0 << QString();
        DesktopHostDialogs::PhotoRequest batch;
        batch.cameraMode = "DIALOG";
        batch.multiSelect = true;
        batch.imageNum = 2;
        batch.canFinish = true;
        QTest::newRow("a batch with photos") << batch << 2 << QStringLiteral("已拍 2 张");
        DesktopHostDialogs::PhotoRequest translate;
        translate.cameraMode = "TRANSLATE";
        QTest::newRow("translate") << translate << 3 << QString();
        DesktopHostDialogs::PhotoRequest unknown;
        unknown.cameraMode = "PANORAMA";
        QTest::newRow("an unknown mode") << unknown << 0 << QString();
    }

    void photoWindowShowsTheRequest()
    {
        QFETCH(DesktopHostDialogs::PhotoRequest, request);
        QFETCH(int, modeIndex);
        QFETCH(QString, taken);

        m_dialogs->choosePhoto(request, recordChoice());
        QQuickWindow *window = shownWindow(QStringLiteral("拍照 / 选择照片"));
        QVERIFY(window);
        QCOMPARE(picker(window)->modeIndex(), modeIndex);
        QCOMPARE(picker(window)->isBatch(), request.multiSelect);
        QQuickItem *finish = item(window, "finish");
        QVERIFY(finish);
        // The finish button exists in every request and is only hidden, so it can be looked up
        // before its visibility is compared.
        QCOMPARE(finish->isVisible(), request.canFinish);
        QQuickItem *takenText = item(window, "taken");
        QVERIFY(takenText);
        QCOMPARE(takenText->isVisible(), !taken.isEmpty());
        QCOMPARE(takenText->property("text").toString(), taken);
        QVERIFY(item(window, "pick")->isVisible());
        QVERIFY(item(window, "cancel")->isVisible());

        // The preselected mode is the one drawn in the brand colour.
        const QImage image =
            shot(window, QStringLiteral("photo-window-%1").arg(QTest::currentDataTag()));
        for (int i = 0; i < 4; ++i) {
            QQuickItem *mode = item(window, qPrintable(QStringLiteral("mode%1").arg(i)));
            QVERIFY(mode);
            const QColor colour = colourAt(image, mode, {24, mode->height() / 2});
            // Compares two truth values, so the test fails both when the selected button lacks the
            // colour and when one of the other three has it.
            QCOMPARE(colour == QColor(0x00, 0xac, 0x73), i == modeIndex);
        }
        // Showing the window must not call back by itself.
        QVERIFY(m_choices.isEmpty());
    }

    void photoWindowEndsOnce_data()
    {
        // "cancel" and "finish" double as object names of the buttons to click; "close" and
        // "escape" have their own branches. Only finish hands over a choice.
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("cancel button") << "cancel" << false;
        QTest::newRow("window closed") << "close" << false;
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("finish") << "finish" << true;
    }

    void photoWindowEndsOnce()
    {
        QFETCH(QString, way);
        QFETCH(bool, chosen);

        DesktopHostDialogs::PhotoRequest request;
        request.multiSelect = true;
        request.imageNum = 1;
        request.canFinish = true;
        m_dialogs->choosePhoto(request, recordChoice());
        QPointer<QQuickWindow> window = shownWindow(QStringLiteral("拍照 / 选择照片"));
        QVERIFY(window);
        // The learner switches to sentences and turns the batch off first.
        click(window, item(window, "mode1"));
        // The request started with multiSelect on, so one click turns it off.
        click(window, item(window, "batch"));
        QCOMPARE(picker(window)->modeIndex(), 1);
        QVERIFY(!picker(window)->isBatch());

        if (way == "close") {
            window->close();
        } else if (way == "escape") {
            QTest::keyClick(window, Qt::Key_Escape);
        } else {
            click(window, item(window, qPrintable(way)));
        }
        // Waits until the window is deleted, not just hidden. Counting afterwards also catches a
        // second call made by the closing that follows a button.
        QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
        QCOMPARE(m_choices.size(), 1);
        QCOMPARE(m_choices.first().has_value(), chosen);
        if (chosen) {
            QVERIFY(m_choices.first()->finish);
            // The choice carries what the learner set in the window, not what the request asked
            // for: mode1 became SENTENCE and the batch is off. Ending a batch names no file.
            QCOMPARE(m_choices.first()->cameraMode, QStringLiteral("SENTENCE"));
            QVERIFY(!m_choices.first()->multiSelect);
            QVERIFY(m_choices.first()->filePath.isEmpty());
        }
    }

    void pickedFilesBecomeThePhotos_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<int>("maxPhotos");
        QTest::addColumn<int>("files");
        // The expected number of morePaths. In a batch it is the smaller of files and maxPhotos,
        // less the first photo: 5 files with room for 3 give 1 + 2, and two are dropped. Outside a
        // batch it is 0.
        QTest::addColumn<int>("more");
        QTest::newRow("one photo") << false << 3 << 1 << 0;
        QTest::newRow("one photo out of several") << false << 3 << 2 << 0;
        QTest::newRow("a batch within its room") << true << 3 << 2 << 1;
        QTest::newRow("a batch beyond its room") << true << 3 << 5 << 2;
        QTest::newRow("a batch with room for one") << true << 1 << 2 << 0;
    }

    void pickedFilesBecomeThePhotos()
    {
        QFETCH(bool, batch);
        QFETCH(int, maxPhotos);
        QFETCH(int, files);
        QFETCH(int, more);

        DesktopHostDialogs::PhotoRequest request;
        request.cameraMode = "WORD";
        request.multiSelect = batch;
        request.maxPhotos = maxPhotos;
        m_dialogs->choosePhoto(request, recordChoice());
        QPointer<QQuickWindow> window = shownWindow(QStringLiteral("拍照 / 选择照片"));
        QVERIFY(window);
        QObject *fileDialog = window->findChild<QObject *>(QStringLiteral("fileDialog"));
        QVERIFY(fileDialog);
        // A batch with room for one photo opens the picker for a single file, just as a request
        // without a batch does.
        const bool several = batch && maxPhotos > 1;
        QCOMPARE(fileDialog->property("title").toString(),
                 several ? QStringLiteral("选择照片（最多 %1 张）").arg(maxPhotos)
                         : QStringLiteral("选择照片"));
        QCOMPARE(fileDialog->property("fileMode").toInt(), several ? 1 : 0); // OpenFiles : OpenFile
        QCOMPARE(fileDialog->property("nameFilters").toStringList(),
                 QStringList{QStringLiteral("图片 (*.jpg *.jpeg *.png)")});

        // Nothing picked leaves the window as it was.
        picker(window)->pickFiles({});
        QVERIFY(m_choices.isEmpty());
        QVERIFY(window && window->isVisible());

        QList<QUrl> urls;
        QStringList paths;
        for (int i = 0; i < files; ++i) {
            paths.append(writePhoto(QStringLiteral("page%1.png").arg(i)));
            urls.append(QUrl::fromLocalFile(paths.last()));
        }
        // Goes straight to the controller without opening the file dialog, so a row can hand over
        // more files than the single-file mode would let a learner pick.
        picker(window)->pickFiles(urls);
        QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
        QCOMPARE(m_choices.size(), 1);
        QVERIFY(m_choices.first());
        QCOMPARE(m_choices.first()->filePath, paths.first());
        // The order of picking is kept: for 5 files and more = 2 these are page1.png and
        // page2.png. With more = 0 the list is empty.
        QCOMPARE(m_choices.first()->morePaths, paths.mid(1, more));
        QCOMPARE(m_choices.first()->multiSelect, batch);
        QVERIFY(!m_choices.first()->finish);
    }

    // The whole path: the host's camera opens the window, the file picker
    // is opened and accepts a file, the host delivers the photo.
    void fileDialogDeliversThePhoto()
    {
        // The host gets dialogs of its own. Those made by init open nothing in this test, so the
        // title still finds a single window.
        auto dialogs = std::make_unique<DesktopQuickDialogs>(m_engine);
        DesktopHost host(std::move(dialogs), m_dir.filePath("host.conf"));
        QSignalSpy events(&host, &AppPlugin::hostEvent);
        const QString path = writePhoto(QStringLiteral("textbook.png"));

        host.getImagesByCamera();
        QPointer<QQuickWindow> window = shownWindow(QStringLiteral("拍照 / 选择照片"));
        QVERIFY(window);
        click(window, item(window, "mode3"));
        QObject *fileDialog = window->findChild<QObject *>(QStringLiteral("fileDialog"));
        QVERIFY(fileDialog);
        // Works out the expected start folder: the pictures folder if the system names one that
        // exists, otherwise the home folder.
        QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (pictures.isEmpty() || !QDir(pictures).exists()) {
            pictures = QDir::homePath();
        }
        QCOMPARE(fileDialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(pictures));

        // The picker then starts where the photo is.
        fileDialog->setProperty("currentFolder", QUrl::fromLocalFile(m_dir.path()));
        click(window, item(window, "pick"));
        QTRY_VERIFY_WITH_TIMEOUT(fileDialog->property("visible").toBool(), 10000);
        // The learner clicks the photo in the picker's list, then its open button.
        QQuickItem *photo = nullptr;
        // The picker fills its list over time, so the search is repeated until an entry has the
        // photo's address in its "file" property. Searching below this window's content works
        // because the picker is drawn inside it by Qt Quick and is not a native dialog.
        QTRY_VERIFY_WITH_TIMEOUT((photo = findItem(window->contentItem(),
                                                   [&path](QQuickItem *i) {
                                                       return i->property("file").toUrl() ==
                                                              QUrl::fromLocalFile(path);
                                                   })) != nullptr,
                                 10000);
        click(window, photo);
        // (The test runs without translations: the button says "Open".)
        QQuickItem *openButton = findItem(window->contentItem(), [](QQuickItem *i) {
            // inherits compares the class by name, so no private Qt header is needed for the
            // button's type.
            return i->inherits("QQuickAbstractButton") && i->property("text") == "Open";
        });
        QVERIFY(openButton);
        // A click on a disabled button would have no effect, so the test waits until the selection
        // has enabled it.
        QTRY_VERIFY_WITH_TIMEOUT(openButton->isEnabled(), 10000);
        shot(window, QStringLiteral("photo-window-file-dialog"));
        click(window, openButton);

        QTRY_VERIFY_WITH_TIMEOUT(!events.isEmpty(), 10000);
        QCOMPARE(events.first().at(0).toString(), QString(AppPlugin::GetImageDone));
        const QVariantMap info = events.first().at(1).toMap();
        QCOMPARE(info.value("CameraMode").toString(), QStringLiteral("TRANSLATE"));
        // The picked file is a PNG, so these first bytes show that the host delivered it as a
        // JPEG. The mode above comes from the click on mode3.
        QVERIFY(info.value("ImageData").toByteArray().startsWith("\xff\xd8"));
        QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
    }

    // A file picker cancelled goes back to the photo window.
    void cancelledFileDialogKeepsTheWindow()
    {
        m_dialogs->choosePhoto({}, recordChoice());
        QPointer<QQuickWindow> window = shownWindow(QStringLiteral("拍照 / 选择照片"));
        QVERIFY(window);
        QObject *fileDialog = window->findChild<QObject *>(QStringLiteral("fileDialog"));
        click(window, item(window, "pick"));
        QTRY_VERIFY_WITH_TIMEOUT(fileDialog->property("visible").toBool(), 10000);
        // The dialog is known here only as a QObject, so reject is called by name; the result is
        // false if there is no such method.
        QVERIFY(QMetaObject::invokeMethod(fileDialog, "reject"));
        QTRY_VERIFY_WITH_TIMEOUT(!fileDialog->property("visible").toBool(), 10000);
        // Leaves the event loop some time, so that a callback arriving late would be seen by the
        // checks below.
        QTest::qWait(50);
        QVERIFY(m_choices.isEmpty());
        QVERIFY(window && window->isVisible());
        // The window must still be usable after the cancelled picker, and its own cancel then
        // gives the one empty answer.
        click(window, item(window, "cancel"));
        QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
        QCOMPARE(m_choices.size(), 1);
        QVERIFY(!m_choices.first());
    }

    void documentWindow_data()
    {
        QTest::addColumn<QUrl>("page");
        // Text that the page item must contain. "<h2>" is looked for as markup, since the item's
        // text is the source of the page; the missing page shows a plain message instead.
        QTest::addColumn<QString>("shows");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<bool>("byButton");
        QTest::newRow("agreement, button") << QUrl("qrc:/koutou-extra/docs/agreement.html")
                                           << QStringLiteral("欢迎使用口头英语") << true << true;
        QTest::newRow("privacy, window closed") << QUrl("qrc:/koutou-extra/docs/privacy.html")
                                                << QStringLiteral("<h2>") << true << false;
        QTest::newRow("missing page")
            << QUrl("qrc:/koutou-extra/docs/missing.html")
            << QStringLiteral("文档暂时无法打开，请稍后再试。") << false << true;
    }

    void documentWindow()
    {
        QFETCH(QUrl, page);
        QFETCH(QString, shows);
        QFETCH(bool, rich);
        QFETCH(bool, byButton);

        // The callback holds a reference to this local counter, so the window has to be gone
        // before the function returns.
        int closed = 0;
        m_dialogs->showDocument(QStringLiteral("用户服务协议"), page, [&closed] { ++closed; });
        QPointer<QQuickWindow> window = shownWindow(QStringLiteral("用户服务协议"));
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(480, 640));
        QQuickItem *text = item(window, "page");
        QVERIFY(text);
        QVERIFY(text->property("text").toString().contains(shows));
        QCOMPARE(text->property("textFormat").toInt(), rich ? 1 : 0); // RichText : PlainText
        // A height above zero shows that the text was really laid out, not just assigned.
        QVERIFY(text->height() > 0);
        shot(window, QStringLiteral("document-%1").arg(QTest::currentDataTag()));

        if (byButton) {
            click(window, item(window, "close"));
        } else {
            window->close();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
        // Button and window closing both have to report exactly once.
        QCOMPARE(closed, 1);
    }

    // Windows still open when the dialogs go close without their callbacks
    // (the host that waits for them is going too).
    void openWindowsCloseWithTheDialogs()
    {
        int closed = 0;
        m_dialogs->choosePhoto({}, recordChoice());
        m_dialogs->showDocument(QStringLiteral("隐私政策"),
                                QUrl("qrc:/koutou-extra/docs/privacy.html"),
                                [&closed] { ++closed; });
        QPointer<QQuickWindow> photo = shownWindow(QStringLiteral("拍照 / 选择照片"));
        QPointer<QQuickWindow> document = shownWindow(QStringLiteral("隐私政策"));
        QVERIFY(photo && document);
        m_dialogs.reset();
        // Checked before any event is processed: destroying the dialogs must delete both windows
        // at once, not leave them for a later deletion.
        QVERIFY(!photo && !document);
        // Delivers whatever was queued during the destruction, so a callback that was merely
        // postponed would show up in the two checks below.
        QCoreApplication::processEvents();
        QVERIFY(m_choices.isEmpty());
        QCOMPARE(closed, 0);
    }
};

// Unlike a main without a GUI, this one creates the application object that real windows, clicks
// and pictures need.
QTEST_MAIN(TestDesktopQuickDialogs)
#include "tst_desktopquickdialogs.moc"
