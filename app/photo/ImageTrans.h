#pragma once

#include "PhotoTranslationTarget.h"
#include "PhotoWait.h"
#include "SceneNode.h"

#include <QPointer>

class ImageTranImageContainer;
class ImageTransDisplay;
class QXClientConf;
class QXHttpRequest;
class WaitPanel;
Q_MOC_INCLUDE("ImageTranImageContainer.h")
Q_MOC_INCLUDE("TransInfoPanel.h")
Q_MOC_INCLUDE("WaitPanel.h")

// The photo translation screen: the whole photo goes to the server, which
// answers with the English text blocks it found, their boxes in the photo
// and, where it has one, their Chinese. Each block gets a tappable frame; a
// tapped block shows its English and Chinese in the panel below the photo,
// where the robot partner can also speak it.
//
// Layout in design units: the image area is 1200 x A at the top with
// A = H - 662; the display panel (928 high) starts at H - 928 and so covers
// the lowest 266 units of the image area; the busy panel's top is at
// (H - 1000) / 2.
class ImageTrans : public SceneNode, public PhotoTranslationTarget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the main window")
    Q_PROPERTY(ImageTranImageContainer *imageContainer READ imageContainer CONSTANT)
    Q_PROPERTY(ImageTransDisplay *display READ display CONSTANT)
    Q_PROPERTY(WaitPanel *waitPanel READ waitPanel CONSTANT)
    Q_PROPERTY(bool waiting READ isWaiting NOTIFY waitingChanged)
    Q_PROPERTY(double screenHeight READ screenHeight NOTIFY layoutChanged)
    Q_PROPERTY(double areaHeight READ areaHeight NOTIFY layoutChanged)
    Q_PROPERTY(double displayY READ displayY NOTIFY layoutChanged)
    Q_PROPERTY(double waitPanelY READ waitPanelY NOTIFY layoutChanged)

public:
    static constexpr double ButtonPanelHeight = 662.0;
    static inline const QString ImageId = QStringLiteral("ImageId_xxxxxx");

    explicit ImageTrans(QObject *parent = nullptr, QXClientConf *conf = nullptr);
    ~ImageTrans() override;

    // A photo taken in "TRANSLATE" mode ("ImageData" and "CameraMode" are used).
    Q_INVOKABLE void transImage(const QVariantMap &imageInfo) override;
    Q_INVOKABLE void displayWait();
    Q_INVOKABLE void displayContent();
    // The cancel button: back to the camera, in translation mode.
    Q_INVOKABLE void pressCancel();
    // The back key does the same; while the photo is being read it is
    // ignored, so that the reply finds the screen it was sent from.
    bool handleBack() override;

    // The camera intent for going back.
    static QVariantMap cameraIntent();

    ImageTranImageContainer *imageContainer() const { return m_container; }
    ImageTransDisplay *display() const { return m_display; }
    WaitPanel *waitPanel() const { return m_waitPanel; }
    bool isWaiting() const { return m_wait.isWaiting(); }
    double screenHeight() const { return m_screenHeight; }
    double areaHeight() const { return m_screenHeight - ButtonPanelHeight; }
    double displayY() const { return m_screenHeight - 928.0; }
    double waitPanelY() const { return (m_screenHeight - 1000.0) / 2; }

signals:
    void waitingChanged();
    void layoutChanged();

private:
    void setUp();
    // Working view, back to the tab screen, then the banner.
    void fail(const QString &message, bool asWarning = false);
    void onTransInfo(int transferResult, int httpStatus, const QByteArray &body);

    QPointer<QXClientConf> m_conf;
    ImageTranImageContainer *m_container;
    ImageTransDisplay *m_display;
    WaitPanel *m_waitPanel;
    QXHttpRequest *m_request;
    QString m_userId;
    QString m_serverUrl;
    double m_screenHeight = 0.0;
    PhotoWait m_wait;
};
