/*
 * Plays the phone host's part on a desktop: photos come from dialogs or a file list, the sign-in
 * lives in a settings file and sound comes from a microphone object. Photo and sign-in results go
 * back as host events, which raiseLater emits from the event loop. Photo batches share one queue:
 * takePhotos or a choice of several photos fills it, later getImagesByCameraHistory calls deliver
 * what waits, and a finish event without image data closes the batch. A start through
 * getImagesByCamera, or a photo that cannot be read, drops the queue.
 */
#include "DesktopHost.h"

#include "HostMicrophone.h"
#include "QXLogging.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

namespace {

const QString UserIdKey = QStringLiteral("login/userId");
const QString LoggedInKey = QStringLiteral("login/isLoggedIn");
const QUrl AgreementPage(QStringLiteral("qrc:/koutou-extra/docs/agreement.html"));
const QUrl PrivacyPage(QStringLiteral("qrc:/koutou-extra/docs/privacy.html"));

} // namespace

DesktopHost::DesktopHost(std::unique_ptr<DesktopHostDialogs> dialogs, const QString &settingsPath,
                         QObject *parent)
    : AppPlugin(parent), m_dialogs(std::move(dialogs)), m_settingsPath(settingsPath),
      m_microphone(new HostMicrophone(nullptr, this))
{
}

DesktopHost::~DesktopHost() = default;

QString DesktopHost::defaultSettingsPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("desktop-host.conf"));
}

QString DesktopHost::savedUserId() const
{
    const QSettings settings(m_settingsPath, QSettings::IniFormat);
    // A user id left in the file counts only while the logged-in flag is true; otherwise the
    // result is empty, as if nobody had signed in.
    if (!settings.value(LoggedInKey, false).toBool()) {
        return {};
    }
    return settings.value(UserIdKey).toString();
}

bool DesktopHost::reportSavedSignIn()
{
    const QString userId = savedUserId();
    if (userId.isEmpty()) {
        return false;
    }
    raiseLater(QString::fromLatin1(LoginPassed), {{QStringLiteral("phoneNumber"), userId}});
    return true;
}

QByteArray DesktopHost::photoAsJpeg(const QString &filePath)
{
    // A file that cannot be opened, decoded or encoded gives an empty array, which deliverPhoto
    // turns into a cancel event.
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    // A JPEG file keeps its original bytes, which avoids a second lossy encoding; other formats
    // are decoded and written anew.
    if (format == "jpeg" || format == "jpg") {
        return reader.canRead() ? bytes : QByteArray();
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: put the photo on white.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        // The temporary painter ends with this statement, so nothing is painting on flat any more
        // when it is assigned to image.
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(90);
    return writer.write(image) ? jpeg : QByteArray();
}

int DesktopHost::getStatusBarHeight()
{
    return 0; // a desktop window has no status bar over it
}

void DesktopHost::checkRecordPermission()
{
    // The desktop grants the microphone to every program; nothing to ask.
    qCInfo(lcHost) << "microphone permission: nothing to ask on the desktop";
}

void DesktopHost::takePhotos(const QStringList &filePaths, const QString &cameraMode)
{
    m_queue = filePaths.mid(0, MaxBatchPhotos);
    if (filePaths.size() > MaxBatchPhotos) {
        qCWarning(lcHost) << "a batch holds at most" << MaxBatchPhotos
                          << "photos; the rest is left";
    }
    m_queueMode = cameraMode.isEmpty() ? QStringLiteral("WORD") : cameraMode;
    // Two or more files make a batch. A single photo is delivered without multi-select and no
    // finish event follows it; an empty list raises no event.
    m_queueBatch = m_queue.size() > 1;
    m_endWithQueue = m_queueBatch;
    deliverQueued(0);
}

DesktopHost::PhotoScript DesktopHost::photoScript(const QStringList &arguments)
{
    PhotoScript script;
    // "--name value" or "--name=value".
    const auto value = [&arguments](const QString &flag, QString *out) {
        // The first match wins: "--photo a.png,b.png" and "--photo=a.png,b.png" both give two
        // files. Asking for the "=" or the whole word keeps "--photo" from matching
        // "--photo-mode". A flag that ends the list without a value counts as absent.
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString &argument = arguments.at(i);
            if (argument.startsWith(flag + QLatin1Char('='))) {
                *out = argument.mid(flag.size() + 1);
                return true;
            }
            if (argument == flag && i + 1 < arguments.size()) {
                *out = arguments.at(i + 1);
                return true;
            }
        }
        return false;
    };
    QString files;
    if (value(QStringLiteral("--photo"), &files)) {
        for (const QString &file : files.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            script.files.append(file.trimmed());
        }
    }
    QString mode;
    if (value(QStringLiteral("--photo-mode"), &mode) && !mode.trimmed().isEmpty()) {
        script.cameraMode = mode.trimmed().toUpper();
    }
    return script;
}

bool DesktopHost::deliverQueued(int imageNum)
{
    // For a batch of three, successive calls deliver the three photos, then the finish event, and
    // the next one returns false. Clearing the flag before the finish is what ends the batch just
    // once.
    if (!m_queue.isEmpty()) {
        deliverPhoto(m_queue.takeFirst(), m_queueMode, m_queueBatch, imageNum);
        return true;
    }
    if (m_endWithQueue) {
        m_endWithQueue = false;
        deliverFinish(m_queueMode, imageNum);
        return true;
    }
    return false;
}

void DesktopHost::deliverPhoto(const QString &filePath, const QString &cameraMode, bool multiSelect,
                               int imageNum)
{
    const QByteArray jpeg = photoAsJpeg(filePath);
    if (jpeg.isEmpty()) {
        qCCritical(lcHost).noquote() << "##failed to read the photo" << filePath;
        // An unreadable photo ends the whole batch: if either were kept, the next camera call
        // would go on with the batch after its cancel.
        m_queue.clear();
        m_endWithQueue = false;
        raiseLater(QString::fromLatin1(GetImageCancel), {});
        return;
    }
    raiseLater(QString::fromLatin1(GetImageDone),
               {{QStringLiteral("CameraMode"), cameraMode},
                {QStringLiteral("isMultiSelectMode"), multiSelect},
                {QStringLiteral("ImageNum"), imageNum},
                {QStringLiteral("ImageData"), jpeg}});
}

void DesktopHost::deliverFinish(const QString &cameraMode, int imageNum)
{
    raiseLater(QString::fromLatin1(GetImageDone), {{QStringLiteral("CameraMode"), cameraMode},
                                                   {QStringLiteral("isMultiSelectMode"), true},
                                                   {QStringLiteral("ImageNum"), imageNum},
                                                   {QStringLiteral("ImageData"), QByteArray()},
                                                   {QStringLiteral("isFinish"), true}});
}

void DesktopHost::getImagesByCamera()
{
    // A new start at the camera forgets photos left from an earlier batch.
    m_queue.clear();
    m_endWithQueue = false;
    DesktopHostDialogs::PhotoRequest request;
    request.maxPhotos = MaxBatchPhotos;
    pickPhoto(request);
}

void DesktopHost::getImagesByCameraHistory(const QVariantMap &intentInfo)
{
    DesktopHostDialogs::PhotoRequest request;
    const QString mode = intentInfo.value(QStringLiteral("CameraMode")).toString();
    if (!mode.isEmpty()) {
        request.cameraMode = mode;
    }
    request.multiSelect = intentInfo.value(QStringLiteral("isMultiSelectMode")).toBool();
    // A negative count becomes 0, so the allowance computed below cannot exceed MaxBatchPhotos.
    request.imageNum = qMax(0, intentInfo.value(QStringLiteral("ImageNum")).toInt());
    request.canFinish = request.multiSelect && request.imageNum > 0;
    // Waiting photos and a waiting finish are served before a dialog is opened, so a batch begun
    // earlier runs to its end first.
    if (deliverQueued(request.imageNum)) {
        return;
    }
    if (request.multiSelect && request.imageNum >= MaxBatchPhotos) {
        // The batch is full: it ends as if the learner pressed done.
        deliverFinish(request.cameraMode, request.imageNum);
        return;
    }
    // In multi-select mode the photos already taken reduce the allowance: with three taken,
    // MaxBatchPhotos - 3 remain. The check above keeps it at one or more.
    request.maxPhotos = MaxBatchPhotos - (request.multiSelect ? request.imageNum : 0);
    pickPhoto(request);
}

void DesktopHost::pickPhoto(const DesktopHostDialogs::PhotoRequest &request)
{
    // Without dialogs the request ends as a cancel, so the caller still gets an answer.
    if (!m_dialogs) {
        raiseLater(QString::fromLatin1(GetImageCancel), {});
        return;
    }
    // The answer may come after this host is gone; the weak pointer then makes it do nothing. The
    // request is captured by value because the reference may not outlive this call.
    QPointer<DesktopHost> self(this);
    m_dialogs->choosePhoto(request, [self, request](const auto &choice) {
        if (self) {
            self->onPhotoChosen(request, choice);
        }
    });
}

void DesktopHost::onPhotoChosen(const DesktopHostDialogs::PhotoRequest &request,
                                const std::optional<DesktopHostDialogs::PhotoChoice> &choice)
{
    if (!choice) {
        raiseLater(QString::fromLatin1(GetImageCancel), {});
        return;
    }
    QVariantMap info{{QStringLiteral("CameraMode"), choice->cameraMode},
                     {QStringLiteral("isMultiSelectMode"), choice->multiSelect},
                     {QStringLiteral("ImageNum"), request.imageNum}};
    if (choice->finish) {
        info.insert(QStringLiteral("ImageData"), QByteArray());
        info.insert(QStringLiteral("isFinish"), true);
        raiseLater(QString::fromLatin1(GetImageDone), info);
        return;
    }
    // One place goes to filePath, delivered below: with maxPhotos at 5, at most 4 of morePaths are
    // queued.
    if (choice->multiSelect && !choice->morePaths.isEmpty()) {
        // Several photos at once: the rest follow each time the app comes
        // back to the camera, and the batch ends after the last.
        m_queue = choice->morePaths.mid(0, qMax(0, request.maxPhotos - 1));
        m_queueMode = choice->cameraMode;
        m_queueBatch = true;
        m_endWithQueue = true;
    }
    deliverPhoto(choice->filePath, choice->cameraMode, choice->multiSelect, request.imageNum);
}

void DesktopHost::displayAgreementDoc()
{
    if (m_dialogs) {
        m_dialogs->showDocument(QStringLiteral("用户服务协议"), AgreementPage, [] {});
    }
}

void DesktopHost::displayPrivateDoc()
{
    if (m_dialogs) {
        m_dialogs->showDocument(QStringLiteral("隐私政策"), PrivacyPage, [] {});
    }
}

void DesktopHost::displayAgreementDocInMine()
{
    QPointer<DesktopHost> self(this);
    // Runs when the document closes, or at once when there are no dialogs, so the event is raised
    // in both cases.
    const auto closed = [self] {
        if (self) {
            self->raiseLater(QString::fromLatin1(DisplayPrivateFinish),
                             {{QStringLiteral("docType"), QStringLiteral("AGREEMENT_IN_MINE")}});
        }
    };
    if (m_dialogs) {
        m_dialogs->showDocument(QStringLiteral("用户服务协议"), AgreementPage, closed);
    } else {
        closed();
    }
}

void DesktopHost::saveLoginInfo(const QVariantMap &info)
{
    QSettings settings(m_settingsPath, QSettings::IniFormat);
    settings.setValue(UserIdKey, info.value(QStringLiteral("userId")).toString());
    // The flag is stored as given: when it is missing or false, savedUserId returns an empty id
    // despite the one stored above.
    settings.setValue(LoggedInKey, info.value(QStringLiteral("isLoggedIn")).toBool());
    settings.sync();
}

void DesktopHost::userLogout()
{
    QSettings settings(m_settingsPath, QSettings::IniFormat);
    settings.remove(UserIdKey);
    settings.setValue(LoggedInKey, false);
    settings.sync();
}

// Capture as the phone's host delivers it: 16 000 Hz mono chunks from the
// microphone; without one the capture ends at once.
void DesktopHost::startRecordAudio()
{
    m_microphone->start();
}

void DesktopHost::stopRecordAudio()
{
    m_microphone->stop();
}

std::optional<QVariantMap> DesktopHost::getRecordAudio()
{
    return m_microphone->take();
}

void DesktopHost::setMicrophone(HostMicrophone *microphone)
{
    // The argument must be non-null and different from the current microphone, which is deleted
    // here; this host becomes the parent, and so the owner, of the new one.
    delete m_microphone;
    m_microphone = microphone;
    m_microphone->setParent(this);
}

void DesktopHost::QXOnBack()
{
    // The phone's back key on a tab screen sends the app to the background.
    if (QWindow *window = QGuiApplication::focusWindow()) {
        window->showMinimized();
    }
}

void DesktopHost::raiseLater(const QString &eventName, const QVariantMap &info)
{
    // The zero timer emits the event on a later turn of the event loop, so the caller can finish
    // its own work before handlers run. Name and info are captured by value, and with this as
    // context nothing is emitted if the host is destroyed first.
    QTimer::singleShot(0, this, [this, eventName, info] { emit hostEvent(eventName, info); });
}
