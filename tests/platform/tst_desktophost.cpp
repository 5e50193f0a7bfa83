/*
 * Drives a DesktopHost through its public calls and checks the hostEvent signals it raises in
 * answer. Photo tests queue choices in ScriptedDialogs, call the host, then take the events one at
 * a time with nextEvent from a QSignalSpy made before the call, so that none is missed. The host
 * receives ownership of the dialogs, while the test keeps a plain pointer to script and inspect
 * them. Settings and pictures share one temporary folder: init builds a host on host.conf, and
 * cleanup removes that file so that a recorded sign-in does not reach the next test.
 */
#include "AppPlugin.h"
#include "DesktopHost.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The desktop host with a scripted learner in place of its windows: photos
// as the phone delivers them, cancelling, batches, documents, the recorded
// sign-in.
class TestDesktopHost : public QObject
{
    Q_OBJECT

    // Answers every photo request with the next scripted choice (nothing =
    // cancel) and closes every document at once.
    struct ScriptedDialogs : DesktopHostDialogs
    {
        // Used up from the front, one per request. A queued std::nullopt and an empty list give
        // the host the same answer.
        QList<std::optional<PhotoChoice>> choices;
        // Kept even when the answer is a cancel, so a test can check the limits the host passed,
        // or that it opened no dialog at all.
        QList<PhotoRequest> requests;
        QStringList documents;

        void choosePhoto(const PhotoRequest &request, PhotoDone done) override
        {
            requests.append(request);
            // The answer arrives before choosePhoto returns. takeFirst must not be called on an
            // empty list, hence the check.
            done(choices.isEmpty() ? std::nullopt : choices.takeFirst());
        }
        void showDocument(const QString &title, const QUrl &page,
                          std::function<void()> closed) override
        {
            // Title and address share one string, so a test can look for the page's file name with
            // contains.
            documents.append(title + QLatin1Char(' ') + page.toString());
            closed();
        }
    };

    QTemporaryDir m_dir;
    // Ownership goes to the host in init, so this is usable only until that host is destroyed;
    // init sets it anew.
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<DesktopHost> m_host;

    QString writeImage(const QString &name, const char *format, bool alpha = false)
    {
        // The alpha variant is half transparent (128 of 255), which PNG can store and JPEG cannot.
        // photosArriveAsJpeg expects this 64 x 48 size again after the conversion.
        QImage image(64, 48, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(alpha ? QColor(0, 172, 115, 128) : QColor(0, 172, 115));
        const QString path = m_dir.filePath(name);
        image.save(path, format);
        return path;
    }

    DesktopHostDialogs::PhotoChoice photo(const QString &path, const QString &mode = "WORD")
    {
        // multiSelect, morePaths and finish keep their defaults here; the batch tests set them on
        // the returned choice.
        DesktopHostDialogs::PhotoChoice choice;
        choice.cameraMode = mode;
        choice.filePath = path;
        return choice;
    }

    // The next host event: (name, info).
    QPair<QString, QVariantMap> nextEvent(QSignalSpy &events)
    {
        // An event already recorded is taken at once; otherwise wait runs the event loop for up to
        // two seconds. After a timeout the name is empty, so the caller's comparison fails instead
        // of takeFirst running on an empty list.
        if (events.isEmpty() && !events.wait(2000)) {
            return {};
        }
        const QList<QVariant> event = events.takeFirst();
        return {event.at(0).toString(), event.at(1).toMap()};
    }

private slots:
    // Qt Test runs this before every test function and data row. signInIsRecordedAndReported also
    // calls it by hand to stand for a restart: host.conf stays, only the host is replaced.
    void init()
    {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // Must be read before the move below, which leaves the unique_ptr empty.
        m_dialogs = dialogs.get();
        m_host = std::make_unique<DesktopHost>(std::move(dialogs), m_dir.filePath("host.conf"));
    }

    void cleanup()
    {
        // The host goes before the file, so nothing it may still write while closing can bring the
        // file back.
        m_host.reset();
        QFile::remove(m_dir.filePath("host.conf"));
    }

    void photosArriveAsJpeg_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("jpeg") << "page.jpg" << QByteArray("JPG") << false;
        QTest::newRow("png") << "page.png" << QByteArray("PNG") << false;
        QTest::newRow("png with transparency") << "cut.png" << QByteArray("PNG") << true;
    }

    void photosArriveAsJpeg()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, format);
        QFETCH(bool, alpha);
        const QString path = writeImage(file, format.constData(), alpha);
        m_dialogs->choices.append(photo(path, "DIALOG"));
        QSignalSpy events(m_host.get(), &AppPlugin::hostEvent);

        m_host->getImagesByCamera();
        QCOMPARE(events.size(), 0); // raised later, as the phone's host does
        const auto [name, info] = nextEvent(events);

        QCOMPARE(name, QString(AppPlugin::GetImageDone));
        QCOMPARE(info.value("CameraMode").toString(), QStringLiteral("DIALOG"));
        QCOMPARE(info.value("isMultiSelectMode").toBool(), false);
        QCOMPARE(info.value("ImageNum").toInt(), 0);
        // A missing key would read as false through value(), so only contains shows that a single
        // photo carries no isFinish.
        QVERIFY(!info.contains("isFinish"));
        QByteArray jpeg = info.value("ImageData").toByteArray();
        // JPEG data starts with these two bytes, so a PNG handed on unconverted fails here.
        QVERIFY(jpeg.startsWith("\xff\xd8"));
        // The buffer reads the array in place, so jpeg has to outlive it. The reader opens the
        // buffer by itself.
        QBuffer buffer(&jpeg);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.read().size(), QSize(64, 48));
        if (format == "JPG") {
            QFile original(path);
            QVERIFY(original.open(QIODevice::ReadOnly));
            QCOMPARE(jpeg, original.readAll()); // a JPEG goes as it is
        }
    }

    void cancelledOrUnreadablePhotos_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("content");
        // An empty content means that no file is written; the cancelled row never looks at it.
        QTest::newRow("cancelled") << true << QString();
        QTest::newRow("not an image") << false << QStringLiteral("hello");
        QTest::newRow("missing file") << false << QString();
    }

    void cancelledOrUnreadablePhotos()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, content);
        if (!cancel) {
            const QString path = m_dir.filePath("bad.jpg");
            // The folder is shared by all rows, so the bad.jpg of the "not an image" row would
            // otherwise still exist in the "missing file" row.
            QFile::remove(path);
            if (!content.isEmpty()) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(content.toUtf8());
            }
            m_dialogs->choices.append(photo(path));
            // This has to be registered before the call, and it also demands the message: the test
            // fails if the host does not log it.
            QTest::ignoreMessage(QtCriticalMsg, qPrintable("##failed to read the photo " + path));
        }
        QSignalSpy events(m_host.get(), &AppPlugin::hostEvent);
        m_host->getImagesByCamera();
        // A photo that cannot be read ends in the same event as a learner's cancel.
        QCOMPARE(nextEvent(events).first, QString(AppPlugin::GetImageCancel));
    }

    // Follows one batch by the number in the intent: ImageNum 1 comes back with the photo,
    // ImageNum 2 with the finish.
    void batchesGoOnFromTheCameraIntent()
    {
        const QString path = writeImage("second.png", "PNG");
        auto choice = photo(path, "WORD");
        choice.multiSelect = true;
        m_dialogs->choices.append(choice);
        // Ends the batch without a photo: filePath stays empty and only finish is set.
        DesktopHostDialogs::PhotoChoice end;
        end.cameraMode = "WORD";
        end.multiSelect = true;
        end.finish = true;
        m_dialogs->choices.append(end);
        QSignalSpy events(m_host.get(), &AppPlugin::hostEvent);

        const QVariantMap intent{{"CameraMode", "WORD"},
                                 {"isMultiSelectMode", true},
                                 {"ImageNum", 1},
                                 {"IconImage", QByteArray("\xff\xd8")}};
        m_host->getImagesByCameraHistory(intent);
        const auto [name, info] = nextEvent(events);
        QCOMPARE(name, QString(AppPlugin::GetImageDone));
        QCOMPARE(info.value("ImageNum").toInt(), 1);
        QCOMPARE(info.value("isMultiSelectMode").toBool(), true);
        QCOMPARE(m_dialogs->requests.last().cameraMode, QStringLiteral("WORD"));
        // The batch already holds a photo (ImageNum 1), so the dialog may offer to end it.
        QVERIFY(m_dialogs->requests.last().canFinish);

        m_host->getImagesByCameraHistory(
            QVariantMap{{"CameraMode", "WORD"}, {"isMultiSelectMode", true}, {"ImageNum", 2}});
        const auto [finishName, finishInfo] = nextEvent(events);
        QCOMPARE(finishName, QString(AppPlugin::GetImageDone));
        QCOMPARE(finishInfo.value("isFinish").toBool(), true);
        QCOMPARE(finishInfo.value("ImageNum").toInt(), 2);

        // A single photo is never a batch that could be ended.
        m_host->getImagesByCameraHistory(QVariantMap{{"CameraMode", "DIALOG"}, {"ImageNum", "x"}});
        QVERIFY(!m_dialogs->requests.last().canFinish);
        // The text "x" is no number and has to reach the dialog as 0.
        QCOMPARE(m_dialogs->requests.last().imageNum, 0);
        // Both scripted choices are used up by now, so this third request is cancelled.
        QCOMPARE(nextEvent(events).first, QString(AppPlugin::GetImageCancel));
    }

    void documents()
    {
        QSignalSpy events(m_host.get(), &AppPlugin::hostEvent);
        m_host->displayAgreementDoc();
        m_host->displayPrivateDoc();
        // Checked without running the event loop: both documents must have been shown within the
        // calls themselves.
        QCOMPARE(m_dialogs->documents.size(), 2);
        QVERIFY(m_dialogs->documents.at(0).contains("agreement.html"));
        QVERIFY(m_dialogs->documents.at(1).contains("privacy.html"));
        QVERIFY(!events.wait(50)); // closing those raises nothing

        // Unlike the two calls above, this one reports the closing, and docType tells which
        // document it was.
        m_host->displayAgreementDocInMine();
        const auto [name, info] = nextEvent(events);
        QCOMPARE(name, QString(AppPlugin::DisplayPrivateFinish));
        QCOMPARE(info.value("docType").toString(), QStringLiteral("AGREEMENT_IN_MINE"));
    }

    void signInIsRecordedAndReported()
    {
        // No host.conf exists yet, so there is no user and nothing to report.
        QCOMPARE(m_host->savedUserId(), QString());
        QVERIFY(!m_host->reportSavedSignIn());

        m_host->saveLoginInfo({{"userId", "13800138000"}, {"isLoggedIn", true}});
        // A new host, as at the next start, reports the recorded user.
        init();
        QCOMPARE(m_host->savedUserId(), QStringLiteral("13800138000"));
        QSignalSpy events(m_host.get(), &AppPlugin::hostEvent);
        QVERIFY(m_host->reportSavedSignIn());
        const auto [name, info] = nextEvent(events);
        QCOMPARE(name, QString(AppPlugin::LoginPassed));
        // What was saved as userId is reported under the key phoneNumber.
        QCOMPARE(info.value("phoneNumber").toString(), QStringLiteral("13800138000"));

        m_host->userLogout();
        // With a new host the empty id has to come from the settings, not from something the old
        // host remembered.
        init();
        QCOMPARE(m_host->savedUserId(), QString());
        QSettings file(m_dir.filePath("host.conf"), QSettings::IniFormat);
        // A missing key would read as false too, so this accepts either; the user id, however,
        // must be gone from the file.
        QCOMPARE(file.value("login/isLoggedIn").toBool(), false);
        QVERIFY(!file.contains("login/userId"));
    }

    // Four events from one dialog: p1.jpg as number 0, p2.png as 1, p3.jpg as 2, then number 3
    // with isFinish and no picture.
    void photosChosenTogetherFormABatch()
    {
        const QString first = writeImage("p1.jpg", "JPG");
        const QString second = writeImage("p2.png", "PNG");
        const QString third = writeImage("p3.jpg", "JPG");
        auto choice = photo(first, "SENTENCE");
        choice.multiSelect = true;
        choice.morePaths = {second, third};
        m_dialogs->choices.append(choice);
        QSignalSpy events(m_host.get(), &AppPlugin::hostEvent);
        m_host->getImagesByCamera();
        QCOMPARE(m_dialogs->requests.last().maxPhotos, int(DesktopHost::MaxBatchPhotos));
        // Not const, because std::tie assigns both names again in the loop.
        auto [name, info] = nextEvent(events);
        QCOMPARE(info.value("ImageNum").toInt(), 0);
        QCOMPARE(info.value("isMultiSelectMode").toBool(), true);

        // Each return to the camera takes the next one without a dialog,
        // and the batch ends after the last.
        for (int taken = 1; taken <= 3; ++taken) {
            m_host->getImagesByCameraHistory(
                {{"CameraMode", "SENTENCE"}, {"isMultiSelectMode", true}, {"ImageNum", taken}});
            std::tie(name, info) = nextEvent(events);
            QCOMPARE(name, QString(AppPlugin::GetImageDone));
            QCOMPARE(info.value("ImageNum").toInt(), taken);
            // For taken 1 and 2 a chosen file is still waiting; at 3 the list is used up, so the
            // event ends the batch and ImageData is empty.
            QCOMPARE(info.value("isFinish").toBool(), taken == 3);
            QCOMPARE(info.value("ImageData").toByteArray().isEmpty(), taken == 3);
        }
        // Only getImagesByCamera opened the dialog; the three returns did not.
        QCOMPARE(m_dialogs->requests.size(), 1);
    }

    // The limit is three photos: at ImageNum 3 there is no room left and the batch ends, at
    // ImageNum 1 the dialog may offer 3 - 1 = 2.
    void fullBatchEndsWithoutDialog()
    {
        QSignalSpy events(m_host.get(), &AppPlugin::hostEvent);
        m_host->getImagesByCameraHistory(
            {{"CameraMode", "WORD"}, {"isMultiSelectMode", true}, {"ImageNum", 3}});
        const auto [name, info] = nextEvent(events);
        QCOMPARE(info.value("isFinish").toBool(), true);
        QCOMPARE(info.value("ImageNum").toInt(), 3);
        QVERIFY(m_dialogs->requests.isEmpty());
        // A batch of one may still take two more at once.
        m_dialogs->choices.append(std::nullopt);
        m_host->getImagesByCameraHistory(
            {{"CameraMode", "WORD"}, {"isMultiSelectMode", true}, {"ImageNum", 1}});
        QCOMPARE(m_dialogs->requests.last().maxPhotos, 2);
    }

    void scriptedPhotos_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("mode");
        // Without --photo-mode the mode is WORD.
        QTest::newRow("one") << QStringList{"--photo", "a.jpg"} << QStringList{"a.jpg"} << "WORD";
        QTest::newRow("several, a mode")
            << QStringList{"--photo=a.jpg,b.png,", "--photo-mode", "dialog"}
            << QStringList{"a.jpg", "b.png"} << "DIALOG";
        QTest::newRow("none") << QStringList{"--photo-mode=TRANSLATE"} << QStringList{}
                              << "TRANSLATE";
    }

    void scriptedPhotos()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, files);
        QFETCH(QString, mode);
        const DesktopHost::PhotoScript script = DesktopHost::photoScript(arguments);
        QCOMPARE(script.files, files);
        QCOMPARE(script.cameraMode, mode);
    }

    void scriptedPhotosArriveAsFromTheCamera()
    {
        QSignalSpy events(m_host.get(), &AppPlugin::hostEvent);
        // One photo in translate mode: delivered at once, alone.
        m_host->takePhotos({writeImage("t.jpg", "JPG")}, "TRANSLATE");
        auto [name, info] = nextEvent(events);
        QCOMPARE(info.value("CameraMode").toString(), QStringLiteral("TRANSLATE"));
        QCOMPARE(info.value("isMultiSelectMode").toBool(), false);

        // Two: a batch that ends by itself; an unreadable one cancels.
        m_host->takePhotos({writeImage("a.jpg", "JPG"), m_dir.filePath("missing.jpg")}, "WORD");
        std::tie(name, info) = nextEvent(events);
        QCOMPARE(info.value("isMultiSelectMode").toBool(), true);
        // Registered only now because the second file is expected to be read when the app returns
        // for number 1, not when the list is handed over.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("##failed to read the photo " +
                                                       m_dir.filePath("missing.jpg")));
        m_host->getImagesByCameraHistory(
            {{"CameraMode", "WORD"}, {"isMultiSelectMode", true}, {"ImageNum", 1}});
        QCOMPARE(nextEvent(events).first, QString(AppPlugin::GetImageCancel));
        // Neither the photos nor the failed read may have fallen back to the dialog.
        QVERIFY(m_dialogs->requests.isEmpty());
    }

    void desktopBasics()
    {
        QCOMPARE(m_host->getStatusBarHeight(), 0);
        // A stopped capture hands out what was pending, then an empty chunk
        // (at once on a machine without a microphone).
        m_host->startRecordAudio();
        m_host->stopRecordAudio();
        std::optional<QVariantMap> record;
        // Up to three chunks are asked for, stopping at the first missing or empty one, so pending
        // sound cannot keep the test looping.
        for (int i = 0; i < 3; ++i) {
            record = m_host->getRecordAudio();
            if (!record || record->value(QStringLiteral("data")).toByteArray().isEmpty()) {
                break;
            }
        }
        // No record and an empty record are different answers: the end of a capture must be a
        // record whose data is empty.
        QVERIFY(record);
        QVERIFY(record->value(QStringLiteral("data")).toByteArray().isEmpty());
        m_host->QXOnBack(); // no window: nothing to minimise, nothing breaks
    }
};

// Creates no GUI application, so the test needs no display; QImage works without one. The moc
// include below is needed because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestDesktopHost)
#include "tst_desktophost.moc"
