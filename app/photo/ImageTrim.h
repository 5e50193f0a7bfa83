#pragma once

#include "PhotoCropTarget.h"
#include "PhotoWait.h"
#include "SceneNode.h"

#include <QByteArrayList>
#include <QJsonValue>
#include <QPointer>
#include <QRectF>

class ImageContainer;
class QXAIProxy;
class QXClientConf;
class SelectPanel;
class TrimImageColorRect;
class WaitPanel;
Q_MOC_INCLUDE("ImageContainer.h")
Q_MOC_INCLUDE("SelectPanel.h")
Q_MOC_INCLUDE("TrimImageColorRect.h")
Q_MOC_INCLUDE("WaitPanel.h")

// The photo crop screen: shows the photo the camera delivered, lets the
// learner turn it and pull a frame over the English, cuts that part out and
// sends it (or, in a batch, every photo collected) to the server's image
// parser. The parse result goes out as content_items_generated.
//
// Layout in design units: the image area is 1200 x A at the top with
// A = H - 662, the action panel (662 high) below it, the busy panel's top
// at (H - 1000) / 2, H being the screen height.
class ImageTrim : public SceneNode, public PhotoCropTarget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the main window")
    Q_PROPERTY(ImageContainer *imageContainer READ imageContainer CONSTANT)
    Q_PROPERTY(SelectPanel *selectPanel READ selectPanel CONSTANT)
    Q_PROPERTY(TrimImageColorRect *colorRect READ colorRect CONSTANT)
    Q_PROPERTY(WaitPanel *waitPanel READ waitPanel CONSTANT)
    Q_PROPERTY(bool waiting READ isWaiting NOTIFY waitingChanged)
    Q_PROPERTY(double screenHeight READ screenHeight NOTIFY layoutChanged)
    Q_PROPERTY(double areaHeight READ areaHeight NOTIFY layoutChanged)
    Q_PROPERTY(double waitPanelY READ waitPanelY NOTIFY layoutChanged)
    Q_PROPERTY(QString cameraMode READ cameraMode NOTIFY cameraModeChanged)
    Q_PROPERTY(bool multiSelect READ isMultiSelect NOTIFY cameraModeChanged)
    Q_PROPERTY(int imageCount READ imageCount NOTIFY imageCountChanged)

public:
    static constexpr double ActionPanelHeight = 662.0;
    static inline const QString SingleImageId = QStringLiteral("qxword");
    static inline const QString BatchImageId = QStringLiteral("word##1");

    explicit ImageTrim(QObject *parent = nullptr, QXClientConf *conf = nullptr);
    ~ImageTrim() override;

    // An image record of the host: "ImageData" (JPEG), "CameraMode",
    // "isMultiSelectMode", "ImageNum" and optionally "isFinish".
    Q_INVOKABLE void _editImage(const QVariantMap &imageInfo) override;
    // The cropped photos as JPEG files, in upload order.
    QList<QByteArray> imageItems() const override;

    // Shows a decoded photo.
    Q_INVOKABLE void updateContent(const QImage &texture);
    // Shows a photo of photoSize pixels by a smaller decoded copy; the crop
    // is cut from jpeg.
    void updateContent(const QByteArray &jpeg, const QSize &photoSize, const QImage &preview);
    // Back to the host camera with the camera intent; the collected photos stay.
    Q_INVOKABLE void backToGetImages();
    Q_INVOKABLE void displayWait();
    Q_INVOKABLE void displayContent();

    // The action panel's buttons.
    Q_INVOKABLE void pressCancel();
    Q_INVOKABLE void pressRotate();
    Q_INVOKABLE void pressConfirm();

    // The back key goes back to the camera; while the parse is under way it
    // is ignored, so that the reply finds the screen it was sent from.
    bool handleBack() override;

    // The camera intent for getImagesByCameraHistory.
    QVariantMap cameraIntent() const;
    // The crop of the shown photo as it goes to the server (JPEG), or empty.
    QByteArray croppedJpeg() const;

    ImageContainer *imageContainer() const { return m_container; }
    SelectPanel *selectPanel() const { return m_selectPanel; }
    TrimImageColorRect *colorRect() const { return m_colorRect; }
    WaitPanel *waitPanel() const { return m_waitPanel; }
    QXAIProxy *proxy() const { return m_proxy; }
    bool isWaiting() const { return m_wait.isWaiting(); }
    double screenHeight() const { return m_screenHeight; }
    double areaHeight() const { return m_screenHeight - ActionPanelHeight; }
    double waitPanelY() const { return (m_screenHeight - 1000.0) / 2; }
    QString cameraMode() const { return m_cameraMode; }
    bool isMultiSelect() const { return m_multiSelect; }
    int imageCount() const { return int(m_images.size()); }

    // The frame at set-up: 10 % in from the edges of the area, 80 % of it.
    QRectF initialFrame() const;

signals:
    void waitingChanged();
    void layoutChanged();
    void cameraModeChanged();
    void imageCountChanged();

private:
    void setUp();
    void onFrameMoveStep(int quadrant, const QPointF &d);
    void onParseResult(int retCode, const QJsonValue &imageResult, const QString &imageId);
    void sendParse(const QString &imageId);

    QPointer<QXClientConf> m_conf;
    ImageContainer *m_container;
    SelectPanel *m_selectPanel;
    TrimImageColorRect *m_colorRect;
    WaitPanel *m_waitPanel;
    QXAIProxy *m_proxy;
    double m_screenHeight = 0.0;
    PhotoWait m_wait;
    QString m_cameraMode = QStringLiteral("WORD");
    bool m_multiSelect = false;
    bool m_finish = false;
    QByteArrayList m_images;
    // The photo shown, as the camera delivered it.
    QByteArray m_photo;
};
