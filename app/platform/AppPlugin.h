#pragma once

#include <QObject>
#include <QVariantMap>
#include <optional>

// The phone's native host: camera and photos, documents, sign-in, microphone
// capture and the back key. On Android the host application implements this
// interface; on the desktop there is none unless the desktop host is enabled.
//
// Every operation is called on the main thread, except getRecordAudio(),
// which the capture loop polls from its worker thread.
class AppPlugin : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~AppPlugin() override;

    // The five events the host raises, each with one dictionary argument.
    static constexpr const char *GetImageDone = "QXGetImageDone";
    static constexpr const char *GetImageCancel = "QXGetImageCancel";
    static constexpr const char *DisplayPrivateFinish = "QXDisplayPrivateFinish";
    static constexpr const char *LoginVerify = "QXLoginVerify";
    static constexpr const char *LoginPassed = "QXLoginPassed";

    // Status bar height in pixels.
    virtual int getStatusBarHeight() = 0;
    // Asks the learner for the microphone permission.
    virtual void checkRecordPermission() = 0;
    // Opens the camera or photo picker; photos come back as "QXGetImageDone".
    virtual void getImagesByCamera() = 0;
    // Reopens the camera in a given state: "CameraMode", "isMultiSelectMode",
    // "ImageNum" (photos held) and "IconImage" (last photo, JPEG) when ImageNum > 0.
    virtual void getImagesByCameraHistory(const QVariantMap &intentInfo) = 0;
    virtual void displayAgreementDoc() = 0;
    virtual void displayPrivateDoc() = 0;
    // Shows the agreement; closing it raises "QXDisplayPrivateFinish".
    virtual void displayAgreementDocInMine() = 0;
    // "userId": phone number, "isLoggedIn": true.
    virtual void saveLoginInfo(const QVariantMap &info) = 0;
    virtual void userLogout() = 0;
    virtual void startRecordAudio() = 0;
    virtual void stopRecordAudio() = 0;
    // Polled from the capture worker thread. Blocks until the next chunk is
    // ready and returns a record whose "data" (QByteArray) is 16-bit PCM,
    // 16 000 Hz mono. No record (nullopt), a record without "data", or an
    // empty chunk ends the capture. Must be safe to call off the main thread.
    virtual std::optional<QVariantMap> getRecordAudio() = 0;
    // Back key handed over to the host (on a tab screen or the sign-in screen).
    virtual void QXOnBack() = 0;

signals:
    // One of the five events above, raised on the main thread.
    void hostEvent(const QString &eventName, const QVariantMap &info);
};
