#pragma once

#include "AppPlugin.h"
#include "DesktopHostDialogs.h"

#include <QString>
#include <QStringList>
#include <memory>

// The host of the desktop build, enabled with --host=desktop: it makes the
// phone's host features reachable on a laptop. The camera and the photo
// picker are a file dialog (a PNG becomes a JPEG, as the phone delivers),
// documents open in a window, the sign-in is recorded in a settings file
// and reported at the next start as the phone's host would, the status bar
// is 0 pixels high and the back key on a tab screen minimises the window.
class HostMicrophone;

class DesktopHost : public AppPlugin
{
    Q_OBJECT

public:
    static constexpr const char *Name = "desktop";

    // settingsPath: the file where the sign-in is recorded.
    DesktopHost(std::unique_ptr<DesktopHostDialogs> dialogs, const QString &settingsPath,
                QObject *parent = nullptr);
    ~DesktopHost() override;

    // The file of the sign-in record in the user's config folder.
    static QString defaultSettingsPath();

    // The user recorded as signed in, or an empty text.
    QString savedUserId() const;
    // Raises "QXLoginPassed" for the recorded user, as the phone's host does
    // after its own sign-in; false when nobody is recorded.
    bool reportSavedSignIn();

    // The most photos a batch holds: as many as the content selector shows.
    static constexpr int MaxBatchPhotos = 3;

    // Photos for scripts and tests (--photo FILE[,FILE...] --photo-mode
    // MODE): the first is delivered at once, as if taken with the camera;
    // with several, they form a batch, each taken when the app goes back to
    // the camera, and the batch ends after the last one.
    void takePhotos(const QStringList &filePaths, const QString &cameraMode);

    // The photos of --photo FILE[,FILE...] and the mode of --photo-mode MODE
    // ("WORD" when not given); no files without --photo.
    struct PhotoScript
    {
        QStringList files;
        QString cameraMode = QStringLiteral("WORD");
    };
    static PhotoScript photoScript(const QStringList &arguments);

    // A photo file as JPEG bytes: a JPEG as it is, any other image encoded;
    // empty when the file cannot be read as an image.
    static QByteArray photoAsJpeg(const QString &filePath);

    int getStatusBarHeight() override;
    void checkRecordPermission() override;
    void getImagesByCamera() override;
    void getImagesByCameraHistory(const QVariantMap &intentInfo) override;
    void displayAgreementDoc() override;
    void displayPrivateDoc() override;
    void displayAgreementDocInMine() override;
    void saveLoginInfo(const QVariantMap &info) override;
    void userLogout() override;
    void startRecordAudio() override;
    void stopRecordAudio() override;
    std::optional<QVariantMap> getRecordAudio() override;
    void QXOnBack() override;

    // The microphone capture behind start/stop/getRecordAudio (owned); tests
    // give one over a scripted input.
    HostMicrophone *microphone() const { return m_microphone; }
    void setMicrophone(HostMicrophone *microphone);

private:
    void pickPhoto(const DesktopHostDialogs::PhotoRequest &request);
    // Delivers the next queued photo or, for a batch whose queue has run
    // out, its end; false when nothing was queued.
    bool deliverQueued(int imageNum);
    void deliverPhoto(const QString &filePath, const QString &cameraMode, bool multiSelect,
                      int imageNum);
    void deliverFinish(const QString &cameraMode, int imageNum);
    void onPhotoChosen(const DesktopHostDialogs::PhotoRequest &request,
                       const std::optional<DesktopHostDialogs::PhotoChoice> &choice);
    // Host events arrive later, never inside the call that caused them.
    void raiseLater(const QString &eventName, const QVariantMap &info);

    std::unique_ptr<DesktopHostDialogs> m_dialogs;
    QString m_settingsPath;
    HostMicrophone *m_microphone;
    // Photos chosen together (or scripted) and not yet delivered.
    QStringList m_queue;
    QString m_queueMode;
    bool m_queueBatch = false;
    // The batch of the queue ends by itself once the queue is delivered.
    bool m_endWithQueue = false;
};
