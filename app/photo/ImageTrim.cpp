/*
 * Takes a photo from the camera, lets a frame be pulled over it and sends the cut-out part for
 * parsing. _editImage is the entry: it shows a new photo, or sends the collected batch when the
 * record says it is finished. pressConfirm adds the crop to m_images and then either sends it or
 * goes back to the camera for the next photo. m_photo holds the compressed picture that crops are
 * cut from, while the container holds only what is drawn. Results and failed starts both leave
 * through content_items_generated.
 */
#include "ImageTrim.h"

#include "AppPlugin.h"
#include "AppPluginRegistry.h"
#include "CornerShip.h"
#include "ImageContainer.h"
#include "PhotoImage.h"
#include "QXAIProxy.h"
#include "QXClientConf.h"
#include "QXLogging.h"
#include "SelectPanel.h"
#include "TrimImageColorRect.h"
#include "WaitPanel.h"

#include <QJsonDocument>
#include <cstdio>

namespace {

const QString ImageDataKey = QStringLiteral("ImageData");
const QString CameraModeKey = QStringLiteral("CameraMode");
const QString MultiSelectKey = QStringLiteral("isMultiSelectMode");
const QString ImageNumKey = QStringLiteral("ImageNum");
const QString FinishKey = QStringLiteral("isFinish");

} // namespace

ImageTrim::ImageTrim(QObject *parent, QXClientConf *conf)
    : SceneNode(parent), m_conf(conf ? conf : QXClientConf::instance()),
      m_container(new ImageContainer(this)), m_selectPanel(new SelectPanel(this)),
      m_colorRect(new TrimImageColorRect(this)), m_waitPanel(new WaitPanel(this)),
      m_proxy(new QXAIProxy(this)), m_wait(m_waitPanel, [this] { emit waitingChanged(); })
{
    setKeptAfterLeaving(true);
    m_waitPanel->setText(QStringLiteral("图片识别中"), QStringLiteral("请耐心等待..."));
    connect(m_proxy, &QXAIProxy::vl_result_generated, this, &ImageTrim::onParseResult);
    // The colour rectangle follows the select panel by this signal, so it has to be connected
    // before setUp sets the first frame.
    connect(m_selectPanel, &SelectPanel::select_panel_adjust, m_colorRect,
            &TrimImageColorRect::updateView);
    // All four corners share one slot; the quadrant sent along tells it which corner moved.
    for (CornerShip *ship : {m_selectPanel->leftTopShip(), m_selectPanel->rightTopShip(),
                             m_selectPanel->leftBottomShip(), m_selectPanel->rightBottomShip()}) {
        connect(ship, &CornerShip::select_panel_move, this, &ImageTrim::onFrameMoveStep);
    }
    if (m_conf) {
        // A new window height lays the screen out afresh.
        connect(m_conf, &QXClientConf::QXScreenHeightChanged, this, [this] {
            // setUp puts the frame back to its initial place, so it runs only when the height
            // really differs and a frame the learner has pulled is otherwise left alone.
            if (m_conf->QXScreenHeight() != m_screenHeight) {
                setUp();
            }
        });
    }
    setUp();
}

ImageTrim::~ImageTrim() = default;

void ImageTrim::setUp()
{
    m_screenHeight = m_conf ? m_conf->QXScreenHeight() : 1800.0;
    const double area = areaHeight();
    m_container->updateTargetHeight(area);
    m_colorRect->updateSize(QSizeF(ImageContainer::AreaWidth, area));
    // At a screen height of 1800 the area is 1138 high, and the frame starts at (120, 113.8) with
    // a size of 960 x 910.4.
    const QRectF frame = initialFrame();
    m_selectPanel->updateMaxRect(QSizeF(ImageContainer::AreaWidth, area));
    m_selectPanel->updateRect(frame.topLeft(), frame.size());
    emit layoutChanged();
}

QRectF ImageTrim::initialFrame() const
{
    const double area = areaHeight();
    return {0.1 * ImageContainer::AreaWidth, 0.1 * area, 0.8 * ImageContainer::AreaWidth,
            0.8 * area};
}

void ImageTrim::_editImage(const QVariantMap &imageInfo)
{
    if (!imageInfo.contains(ImageDataKey) || !imageInfo.contains(CameraModeKey) ||
        !imageInfo.contains(MultiSelectKey) || !imageInfo.contains(ImageNumKey)) {
        qCCritical(lcPhoto) << "##invalid imageinfo";
        return;
    }
    // Cleared for each record, because "isFinish" is optional and an earlier true must not carry
    // over.
    m_finish = false;
    const QString mode = imageInfo.value(CameraModeKey).toString();
    const bool multiSelect = imageInfo.value(MultiSelectKey).toBool();
    if (mode != m_cameraMode || multiSelect != m_multiSelect) {
        m_cameraMode = mode;
        m_multiSelect = multiSelect;
        emit cameraModeChanged();
    }
    if (imageInfo.contains(FinishKey)) {
        m_finish = imageInfo.value(FinishKey).toBool();
    }

    // A finished batch sends the crops collected so far. The picture in this record is neither
    // decoded nor added. Outside a batch the flag has no effect.
    if (m_finish && m_multiSelect) {
        displayWait();
        sendParse(BatchImageId);
        return;
    }

    // A single photo starts with an empty collection, and so does a batch whose "ImageNum" is
    // below 1. With "ImageNum" 2 the crops already taken are kept and the next one is added to
    // them. A missing number cannot get here, since the key was checked above.
    if (!m_multiSelect || imageInfo.value(ImageNumKey).toInt() < 1) {
        if (!m_images.isEmpty()) {
            m_images.clear();
            emit imageCountChanged();
        }
    }

    // Only a copy the size of the screen is decoded; the crop is cut from
    // the photo itself when it is confirmed.
    const QByteArray jpeg = imageInfo.value(ImageDataKey).toByteArray();
    QSize photoSize;
    const PhotoImage::Decoded decoded =
        PhotoImage::decodePreview(jpeg, ImageContainer::PreviewSide, &photoSize);
    if (!decoded.ok()) {
        std::printf("####Error loading png/jpg buffer, %d\n", decoded.error);
        std::fflush(stdout);
        return;
    }
    updateContent(jpeg, photoSize, decoded.image);
}

QList<QByteArray> ImageTrim::imageItems() const
{
    return m_images;
}

void ImageTrim::updateContent(const QImage &texture)
{
    // croppedJpeg cuts from compressed bytes, so a photo that arrives decoded is encoded first, at
    // quality 95.
    m_photo = PhotoImage::encodeJpeg(texture, 95);
    m_container->setIamge(texture);
}

void ImageTrim::updateContent(const QByteArray &jpeg, const QSize &photoSize, const QImage &preview)
{
    // The bytes and the container change together: the crop rectangle comes from the container's
    // photo size and is applied to m_photo.
    m_photo = jpeg;
    m_container->setPhoto(photoSize, preview);
}

QVariantMap ImageTrim::cameraIntent() const
{
    QVariantMap intent{{CameraModeKey, m_cameraMode},
                       {MultiSelectKey, m_multiSelect},
                       {ImageNumKey, int(m_images.size())}};
    // The latest crop goes along as the icon; with nothing collected the key is left out
    // altogether.
    if (!m_images.isEmpty()) {
        intent.insert(QStringLiteral("IconImage"), m_images.constLast());
    }
    return intent;
}

void ImageTrim::backToGetImages()
{
    AppPlugin *host = AppPluginRegistry::lookup();
    if (!host) {
        // Without a camera to go back to, the learner goes back to the tab.
        qCCritical(lcPhoto) << "###AppPlugin is unavailable";
        leave();
        return;
    }
    host->getImagesByCameraHistory(cameraIntent());
}

void ImageTrim::displayWait()
{
    m_wait.setWaiting(true);
}

void ImageTrim::displayContent()
{
    m_wait.setWaiting(false);
}

void ImageTrim::pressCancel()
{
    if (!m_wait.isWaiting()) {
        backToGetImages();
    }
}

void ImageTrim::pressRotate()
{
    // Only the container turns. The frame keeps its place in the area and so covers another part
    // of the photo.
    m_container->rotateImage(90);
}

QByteArray ImageTrim::croppedJpeg() const
{
    if (m_photo.isEmpty()) {
        return {};
    }
    // The frame is in area units and the cut needs photo pixels, so the container converts it with
    // its current scale and rotation. The cut is then scaled by the configured factor, or left at
    // 1.0 without a configuration.
    const QRect pixels = m_container->getCropRect(m_selectPanel->rect());
    const double factor = m_conf ? m_conf->QXSelectImageScaleFactor() : 1.0;
    return PhotoImage::encodeJpeg(PhotoImage::cutScaled(m_photo, pixels, factor));
}

void ImageTrim::pressConfirm()
{
    // A second press while a parse is running would add another crop to the collection, so it is
    // ignored.
    if (m_wait.isWaiting()) {
        return;
    }
    if (m_photo.isEmpty()) {
        qCCritical(lcPhoto) << "##image to trim is null";
        return;
    }
    // The crop is made before anything changes, so a failed encoding leaves the collection and the
    // screen as they were.
    const QByteArray jpeg = croppedJpeg();
    if (jpeg.isEmpty()) {
        qCCritical(lcPhoto) << "##failed to encode the cropped image";
        return;
    }
    m_images.append(jpeg);
    emit imageCountChanged();
    // A single photo is parsed at once. In a batch the crop waits in m_images until a record with
    // "isFinish" arrives.
    if (!m_multiSelect) {
        displayWait();
        sendParse(SingleImageId);
        return;
    }
    backToGetImages();
}

void ImageTrim::sendParse(const QString &imageId)
{
    // Anything but 0 means that the parse did not start. The wait is ended here and listeners get
    // a null result, the same sign as for a failed parse.
    if (m_proxy->doImageParse(m_images, m_cameraMode, imageId) != 0) {
        displayContent();
        emit content_items_generated(QJsonValue(QJsonValue::Null), m_cameraMode);
    }
}

void ImageTrim::onParseResult(int retCode, const QJsonValue &imageResult,
                              const QString & /*imageId*/)
{
    const QByteArray printed =
        imageResult.isObject()
            ? QJsonDocument(imageResult.toObject()).toJson(QJsonDocument::Compact)
            : QByteArray("null");
    std::printf("%s\n", printed.constData());
    std::fflush(stdout);
    // A non-zero code replaces whatever came with it by null, so listeners need to test only the
    // value.
    emit content_items_generated(retCode == 0 ? imageResult : QJsonValue(QJsonValue::Null),
                                 m_cameraMode);
    displayContent();
}

void ImageTrim::onFrameMoveStep(int quadrant, const QPointF &d)
{
    // The step is applied to the frame as it is now, with the area size as the limit. updateRect
    // stores the outcome, which the next step starts from, so no drag state is kept here.
    const QRectF frame = SelectPanel::resized(m_selectPanel->rect(), quadrant, d,
                                              QSizeF(ImageContainer::AreaWidth, areaHeight()));
    m_selectPanel->updateRect(frame.topLeft(), frame.size());
}

bool ImageTrim::handleBack()
{
    // The key counts as handled during a parse too, but does nothing; otherwise it acts like the
    // cancel button.
    if (m_wait.isWaiting()) {
        return true;
    }
    backToGetImages();
    return true;
}
