/*
 * Sends a photo to the server and shows the text blocks it answers with. transImage starts the
 * wait, shows a reduced copy and posts the full picture; onTransInfo checks the reply and hands
 * its list to the container. Taps then run from the container straight to the display by signal.
 * Each error on the way goes through fail, which ends the wait, so the busy panel does not stay up
 * after a failure.
 */
#include "ImageTrans.h"

#include "AppPlugin.h"
#include "AppPluginRegistry.h"
#include "ImageTranImageContainer.h"
#include "PhotoImage.h"
#include "QXClientConf.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "TransInfoPanel.h"
#include "WaitPanel.h"
#include "appmain.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString TransInfoPath = QStringLiteral("/logic/content/getImageTransInfo");

} // namespace

// m_wait is built from m_waitPanel, so the panel has to stay declared before it in the class:
// members are initialised in order of declaration.
ImageTrans::ImageTrans(QObject *parent, QXClientConf *conf)
    : SceneNode(parent), m_conf(conf ? conf : QXClientConf::instance()),
      m_container(new ImageTranImageContainer(this)), m_display(new ImageTransDisplay(this)),
      m_waitPanel(new WaitPanel(this)),
      m_request(new QXHttpRequest(QXHttpRequest::Kind::PhotoParse, this)),
      m_wait(m_waitPanel, [this] { emit waitingChanged(); })
{
    setKeptAfterLeaving(true);
    // The wait says the request's own time limit.
    m_waitPanel->setText(
        QStringLiteral("图片分析将在%1秒内完成")
            .arg(QXHttpRequest::timeLimitMs(QXHttpRequest::Kind::PhotoParse) / 1000),
        QStringLiteral("请耐心等待..."));
    if (m_conf) {
        // m_conf is a guarded pointer that turns null when the configuration is destroyed. These
        // copies then stand in for the user id and server address in transImage.
        m_userId = m_conf->QXUserId();
        m_serverUrl = m_conf->QXLogicServerUrl();
        connect(m_conf, &QXClientConf::QXScreenHeightChanged, this, [this] {
            // Only a height that differs from the one laid out causes a new layout.
            if (m_conf->QXScreenHeight() != m_screenHeight) {
                setUp();
            }
        });
    }
    connect(m_container, &ImageTranImageContainer::display_trans_info, m_display,
            &ImageTransDisplay::displayTransInfo);
    connect(m_container, &ImageTranImageContainer::blank_area_pressed, m_display,
            &ImageTransDisplay::displayHint);
    connect(m_request, &QXHttpRequest::completed, this, &ImageTrans::onTransInfo);
    setUp();
}

ImageTrans::~ImageTrans() = default;

void ImageTrans::setUp()
{
    // areaHeight is computed from m_screenHeight, so this comes first. Without a configuration the
    // height is 1800, which gives an image area of 1800 - 662 = 1138.
    m_screenHeight = m_conf ? m_conf->QXScreenHeight() : 1800.0;
    m_container->updateTargetHeight(areaHeight());
    emit layoutChanged();
}

void ImageTrans::displayWait()
{
    m_wait.setWaiting(true);
}

void ImageTrans::displayContent()
{
    m_wait.setWaiting(false);
}

void ImageTrans::fail(const QString &message, bool asWarning)
{
    displayContent();
    appmain *router = mainWindow();
    // Without a main window there is nowhere to show a banner; the screen then only stops waiting
    // and is not left.
    if (!router) {
        return;
    }
    leave();
    if (asWarning) {
        router->displayWarning(message);
    } else {
        router->displayError(message);
    }
}

void ImageTrans::transImage(const QVariantMap &imageInfo)
{
    // The wait begins before the checks, and each early return below ends it through fail.
    displayWait();
    if (!imageInfo.contains(QStringLiteral("ImageData")) ||
        !imageInfo.contains(QStringLiteral("CameraMode"))) {
        qCCritical(lcPhoto) << "##invalid imageinfo";
        fail(QStringLiteral("请求参数异常"));
        return;
    }
    const QByteArray jpeg = imageInfo.value(QStringLiteral("ImageData")).toByteArray();
    QSize photoSize;
    // Only a copy of at most 1600 pixels is decoded for drawing, while photoSize receives the size
    // that the server's boxes are scaled by.
    const PhotoImage::Decoded decoded = PhotoImage::decodePreview(jpeg, 1600, &photoSize);
    if (!decoded.ok()) {
        qCCritical(lcPhoto).noquote()
            << QStringLiteral("####Error loading png/jpg buffer, %1").arg(decoded.error);
        fail(QStringLiteral("加载图片失败"));
        return;
    }
    if (!m_container->setIamge(decoded.image, photoSize)) {
        qCCritical(lcPhoto).noquote()
            << QStringLiteral("####Error loading png/jpg buffer, %1").arg(decoded.error);
        fail(QStringLiteral("图片数据异常"));
        return;
    }
    // The bytes go out as they came in, not the reduced copy, so the boxes fit photoSize. Base64
    // turns every 3 bytes into 4 characters, so a 3 MB photo makes about 4 MB of body.
    const QJsonObject body{{QStringLiteral("imageId"), ImageId},
                           {QStringLiteral("imageData"), QString::fromLatin1(jpeg.toBase64())},
                           {QStringLiteral("userId"), m_conf ? m_conf->QXUserId() : m_userId}};
    const QString serverUrl = m_conf ? m_conf->QXLogicServerUrl() : m_serverUrl;
    // Only a request that could not be started is handled here. Once started, the wait goes on
    // until onTransInfo runs.
    if (m_request->postJson(QUrl(serverUrl + TransInfoPath), body) != QXHttpRequest::Started) {
        qCCritical(lcPhoto) << "##An error occurred in the getTransInfo HTTP request.";
        qCCritical(lcPhoto) << "##failed to get transInfo";
        fail(QStringLiteral("网络异常"));
    }
}

// The reply passes its checks in order: the transfer, the general reply check with the two
// required keys, the type of the list, and its length. Only a non-empty array reaches the
// container.
void ImageTrans::onTransInfo(int transferResult, int /*httpStatus*/, const QByteArray &body)
{
    const QString serviceError = QStringLiteral("服务异常");
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcPhoto).noquote() << QXReplyCheck::fill(
            QStringLiteral("##unexcepted error in getTransInfo request:{0}"), body);
        fail(serviceError);
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getTransInfo request:{0}"),
        QStringLiteral("##unexcepted response format in getTransInfo request:{0}"),
        QStringLiteral("##unexcepted error in getTransInfo request:{0}"), QString()};
    const QXReplyCheck::Result result = QXReplyCheck::check(
        body, wording, lcPhoto(), {QStringLiteral("retCode"), QStringLiteral("tboxList")});
    if (!result.ok()) {
        fail(serviceError);
        return;
    }
    const QJsonValue list = result.reply.value(QLatin1String("tboxList"));
    if (!list.isArray()) {
        qCCritical(lcPhoto).noquote() << QXReplyCheck::fill(
            QStringLiteral("##unexcepted response format in getTransInfo request:{0}"), body);
        fail(serviceError);
        return;
    }
    // A reply without blocks is a valid answer, so the learner gets a warning and not a service
    // error.
    if (list.toArray().isEmpty()) {
        fail(QStringLiteral("未识别到英文"), true);
        return;
    }
    // The frames are in place before the wait ends, so the uncovered photo already has them.
    m_container->updateBoxList(list.toArray());
    displayContent();
}

QVariantMap ImageTrans::cameraIntent()
{
    return {{QStringLiteral("CameraMode"), QStringLiteral("TRANSLATE")},
            {QStringLiteral("isMultiSelectMode"), false},
            {QStringLiteral("ImageNum"), 0}};
}

void ImageTrans::pressCancel()
{
    AppPlugin *host = AppPluginRegistry::lookup();
    if (!host) {
        qCCritical(lcPhoto) << "###AppPlugin is unavailable";
        // Without a host there is no camera to return to, so the screen is left instead.
        leave();
        return;
    }
    host->getImagesByCameraHistory(cameraIntent());
}

bool ImageTrans::handleBack()
{
    if (!m_wait.isWaiting()) {
        pressCancel();
    }
    // The result is true even during the wait, when the key press has no effect.
    return true;
}
