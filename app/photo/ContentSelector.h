#pragma once

#include "ContentTarget.h"
#include "SceneNode.h"

#include <QJsonObject>
#include <QPointer>
#include <QTimer>

class ContentItems;
class ImageButtonList;
class QXClientConf;
class QXHttpRequest;
Q_MOC_INCLUDE("ContentItems.h")
Q_MOC_INCLUDE("ImageButtonList.h")

// The content selector: every English item the server found in one to three
// photos, grouped by photo, each with a check box. The learner unticks what
// should not be practised, jumps to a photo's group by its thumbnail and
// confirms; the selector creates the scene (addScene) and asks the main
// window to start its practice. The back key leaves for home; the screen is
// kept for the next photo.
//
// Layout in design units: the top panel (the header, then the thumbnails) down to 640,
// the list from 640 to the confirm button, whose top is 216 above the bottom.
class ContentSelector : public SceneNode, public ContentTarget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the main window")
    Q_PROPERTY(ContentItems *items READ items CONSTANT)
    Q_PROPERTY(ImageButtonList *imageButtons READ imageButtons CONSTANT)
    Q_PROPERTY(QString sceneType READ sceneType NOTIFY sceneTypeChanged)
    Q_PROPERTY(bool noticeVisible READ isNoticeVisible NOTIFY noticeVisibleChanged)
    Q_PROPERTY(bool submitting READ isSubmitting NOTIFY submittingChanged)
    Q_PROPERTY(double screenHeight READ screenHeight NOTIFY screenHeightChanged)

public:
    static constexpr double ListTop = 640.0;
    static constexpr double ConfirmFromBottom = 216.0;
    static constexpr int MaxImages = 3;
    static constexpr int NoticeMs = 2000;
    static inline const QString NoticeText = QStringLiteral("请至少选择一项内容");

    explicit ContentSelector(QObject *parent = nullptr, QXClientConf *conf = nullptr);
    ~ContentSelector() override;

    // A photo parse: "Content", the parse result (QJsonObject), "CameraMode",
    // its camera mode, "ImageItems", the cropped photos (QVariantList of
    // QByteArray).
    Q_INVOKABLE void updateContent(const QVariantMap &record) override;

    Q_INVOKABLE void pressConfirm();
    Q_INVOKABLE void releaseBack();
    Q_INVOKABLE void releaseCamera();
    bool handleBack() override;

    // The body of the scene creation request for the rows now ticked.
    QJsonObject sceneRequest() const;
    // The body as the "##submitScene:" trace shows it: the user id masked.
    static QByteArray maskedTrace(const QJsonObject &body);

    ContentItems *items() const { return m_items; }
    ImageButtonList *imageButtons() const { return m_buttons; }
    QString sceneType() const { return m_sceneType; }
    QStringList imageUrls() const { return m_imageUrls; }
    bool isNoticeVisible() const { return m_noticeVisible; }
    bool isSubmitting() const;
    double screenHeight() const;

signals:
    void sceneTypeChanged();
    void noticeVisibleChanged();
    void submittingChanged();
    void screenHeightChanged();

private:
    void fill(const QVariantMap &record);
    void onSceneCreated(int transferResult, int httpStatus, const QByteArray &body);
    void setNoticeVisible(bool visible);

    QPointer<QXClientConf> m_conf;
    ContentItems *m_items;
    ImageButtonList *m_buttons;
    QXHttpRequest *m_request;
    QTimer m_noticeTimer;
    QString m_userId;
    QString m_serverUrl;
    QString m_sceneType = QStringLiteral("WORD");
    QStringList m_imageUrls;
    bool m_noticeVisible = false;
};
