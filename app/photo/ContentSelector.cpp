/*
 * Turns a photo parse into groups of tickable rows with thumbnails, and the ticked rows into a
 * request that creates a scene. updateContent empties the old state and fill checks the record
 * before adding to m_buttons and m_items, where a shared title ties each thumbnail to its group.
 * pressConfirm posts the body built by sceneRequest, and the answer arrives later in
 * onSceneCreated. Success there raises start_practice_scene, while a failure shows an error and
 * leaves the ticks as they are.
 */
#include "ContentSelector.h"

#include "AppPlugin.h"
#include "AppPluginRegistry.h"
#include "ContentItems.h"
#include "ImageButtonList.h"
#include "LoadState.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "appmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace {

const QString AddScenePath = QStringLiteral("/logic/content/addScene");

// The text of a JSON value, or an empty text for anything else.
QString textOf(const QJsonValue &value, bool *ok)
{
    *ok = value.isString();
    // QJsonValue::toString gives an empty text for a value of another type, so only ok tells a
    // wrong type from a string that is really empty.
    return value.toString();
}

} // namespace

ContentSelector::ContentSelector(QObject *parent, QXClientConf *conf)
    : SceneNode(parent), m_conf(conf ? conf : QXClientConf::instance()),
      m_items(new ContentItems(this)), m_buttons(new ImageButtonList(this)),
      m_request(new QXHttpRequest(this))
{
    setKeptAfterLeaving(true);
    if (m_conf) {
        // These copies serve as a fallback: m_conf is a QPointer and becomes null when the
        // configuration object is destroyed. While it exists, the current values are read from it.
        m_userId = m_conf->QXUserId();
        m_serverUrl = m_conf->QXLogicServerUrl();
        connect(m_conf, &QXClientConf::QXScreenHeightChanged, this,
                &ContentSelector::screenHeightChanged);
    }
    // The thumbnail's title is also the group's title, so the signal can drive makeImageTop
    // without any mapping.
    connect(m_buttons, &ImageButtonList::image_button_clicked, m_items,
            &ContentItems::makeImageTop);
    connect(m_request, &QXHttpRequest::completed, this, &ContentSelector::onSceneCreated);
    connect(m_request, &QXHttpRequest::busyChanged, this, &ContentSelector::submittingChanged);
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(NoticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { setNoticeVisible(false); });
}

ContentSelector::~ContentSelector() = default;

double ContentSelector::screenHeight() const
{
    return m_conf ? m_conf->QXScreenHeight() : 1800.0;
}

bool ContentSelector::isSubmitting() const
{
    return m_request->isBusy();
}

void ContentSelector::updateContent(const QVariantMap &record)
{
    // Everything is emptied before the new record is checked, so a rejected record leaves an empty
    // list and not the rows of the previous photo. Emptying the slots also matters to addButton,
    // which would otherwise find old titles or no free slot.
    m_buttons->clearButtons();
    m_items->clear();
    m_imageUrls.clear();
    fill(record);
}

void ContentSelector::fill(const QVariantMap &record)
{
    // The parse result is accepted as a QJsonObject or as a QVariantMap. Any other type leaves
    // content empty and is rejected below.
    const QVariant contentValue = record.value(QStringLiteral("Content"));
    QJsonObject content;
    if (contentValue.typeId() == QMetaType::QJsonObject) {
        content = contentValue.toJsonObject();
    } else if (contentValue.typeId() == QMetaType::QVariantMap) {
        content = QJsonObject::fromVariantMap(contentValue.toMap());
    }
    if (!record.contains(QStringLiteral("Content")) || content.isEmpty()) {
        qCCritical(lcPhoto) << "##content items format error";
        return;
    }
    const QVariantList images = record.value(QStringLiteral("ImageItems")).toList();
    const QJsonValue entriesValue = content.value(QLatin1String("contentItems"));
    // The entries are checked to be a list before they are counted or read.
    if (!entriesValue.isArray()) {
        qCCritical(lcPhoto) << "##image info format error";
        return;
    }
    const QJsonArray entries = entriesValue.toArray();
    // Entry i belongs to photo i, and the loop below reads both lists with one index, so their
    // sizes must agree. Two empty lists pass and simply give no groups.
    if (entries.size() != images.size()) {
        qCCritical(lcPhoto).noquote()
            << QStringLiteral("##contentList size %1 isn't equal to imageItems "
                              "size %2")
                   .arg(entries.size())
                   .arg(images.size());
        return;
    }
    const QString mode = record.value(QStringLiteral("CameraMode")).toString();
    const QString type = mode.isEmpty() ? QStringLiteral("WORD") : mode;
    if (type != m_sceneType) {
        m_sceneType = type;
        emit sceneTypeChanged();
    }
    // getSelectItems puts this type into the request, so the list has to be given the same type as
    // m_sceneType.
    m_items->setContentType(m_sceneType);
    if (entries.size() > MaxImages) {
        qCCritical(lcPhoto) << "##image numbe is more than 3";
        return;
    }
    // URLs are collected only after the checks that can reject the record, so a rejected one
    // leaves m_imageUrls empty. Values that are not strings are dropped, which can make this list
    // shorter than the list of photos.
    for (const QJsonValue &url : content.value(QLatin1String("imagesURLs")).toArray()) {
        if (url.isString()) {
            m_imageUrls.append(url.toString());
        }
    }

    // In a dialog each item is a list of role and text; in the other modes it is a plain string
    // and the role stays empty.
    const bool dialog = m_sceneType == QLatin1String("DIALOG");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // A single photo gets the title that selectGroup takes as every group. With two photos, i
        // = 0 and 1 give 图片1 and 图片2.
        const QString title =
            entries.size() == 1 ? ContentItems::AllTitle : QStringLiteral("图片%1").arg(i + 1);
        // The result is not needed here: a photo that cannot be decoded gets no thumbnail, but its
        // group and rows are still added.
        m_buttons->addButton(title, images.at(i).toByteArray());
        m_items->addTitle(title);
        // The group already exists at this point, so a skipped entry shows as a title without rows
        // and the numbers of the later photos do not shift.
        if (!entries.at(i).isArray()) {
            qCCritical(lcPhoto).noquote() << "##content entry" << i << "is not a list, skipped";
            continue;
        }
        const QJsonArray items = entries.at(i).toArray();
        for (qsizetype j = 0; j < items.size(); ++j) {
            const QJsonValue item = items.at(j);
            bool ok = false;
            QString text;
            QString role;
            if (dialog) {
                const QJsonArray pair = item.toArray();
                bool roleOk = false;
                // ["A", "Hello"] gives role A and text Hello, and elements after the second are
                // ignored. With ["A"] ok stays false and the item is skipped.
                if (item.isArray() && pair.size() >= 2) {
                    role = textOf(pair.at(0), &roleOk);
                    text = textOf(pair.at(1), &ok);
                }
                ok = ok && roleOk;
            } else {
                text = textOf(item, &ok);
            }
            // Trimming serves only this test for blank text; the row receives the text with its
            // spaces. An empty role is accepted as long as it is a string.
            if (!ok || text.trimmed().isEmpty()) {
                // A QJsonDocument holds an array or an object at its top level, so the item, which
                // may be a bare value, is wrapped in an array for the log.
                qCCritical(lcPhoto).noquote()
                    << "##bad content item" << i << j
                    << "skipped:" << QJsonDocument(QJsonArray{item}).toJson(QJsonDocument::Compact);
                continue;
            }
            m_items->addRow(title, text, role);
        }
    }
}

QJsonObject ContentSelector::sceneRequest() const
{
    const QJsonObject selection = m_items->getSelectItems();
    // The user id is read from the configuration for each request, so a change made after this
    // screen was created takes effect.
    return {{QStringLiteral("userId"), m_conf ? m_conf->QXUserId() : m_userId},
            {QStringLiteral("contentItems"), selection.value(QLatin1String("contentItems"))},
            {QStringLiteral("type"), selection.value(QLatin1String("type"))},
            {QStringLiteral("imageURLs"), QJsonArray::fromStringList(m_imageUrls)}};
}

QByteArray ContentSelector::maskedTrace(const QJsonObject &body)
{
    QJsonObject shown = body;
    const QString userId = body.value(QLatin1String("userId")).toString();
    // The phone number is the learner's only credential: keep its first
    // three and last four digits at most.
    QString masked;
    // An id of 11 characters keeps 3 + 4 and gets 4 stars: 12345678901 becomes 123****8901. At 7
    // or fewer the two kept ends would cover the whole id, so it is starred completely.
    if (userId.size() > 7) {
        masked = userId.left(3) + QString(userId.size() - 7, QLatin1Char('*')) + userId.right(4);
    } else {
        masked = QString(userId.size(), QLatin1Char('*'));
    }
    shown.insert(QStringLiteral("userId"), masked);
    return QJsonDocument(shown).toJson(QJsonDocument::Compact);
}

void ContentSelector::pressConfirm()
{
    const QJsonObject body = sceneRequest();
    // With nothing ticked no request is sent. Starting the single-shot timer again restarts it, so
    // a repeated press keeps the notice up for another full 2000 ms.
    if (body.value(QLatin1String("contentItems")).toArray().isEmpty()) {
        setNoticeVisible(true);
        m_noticeTimer.start();
        return;
    }
    std::printf("##submitScene:%s\n", maskedTrace(body).constData());
    // Standard output may be buffered when it does not go to a terminal; flushing makes the trace
    // appear before the request starts.
    std::fflush(stdout);
    const QString serverUrl = m_conf ? m_conf->QXLogicServerUrl() : m_serverUrl;
    // Started means only that the request is under way; its outcome is handled in onSceneCreated.
    if (m_request->postJson(QUrl(serverUrl + AddScenePath), body) != QXHttpRequest::Started) {
        qCCritical(lcPhoto) << "##An error occurred in the submitScene HTTP request.";
        qCCritical(lcPhoto) << "##Failed to submit scene data to server";
    }
}

void ContentSelector::onSceneCreated(int transferResult, int /*httpStatus*/, const QByteArray &body)
{
    // A failed transfer is handled before the body is looked at as a reply, so its content is only
    // logged.
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcPhoto).noquote() << QXReplyCheck::fill(
            QStringLiteral("##unexcepted response in addScene request:{0}"), body);
        // The choice stays; the learner is told and may press again.
        if (appmain *router = mainWindow()) {
            router->displayError(LoadState::NetworkFailedText);
        }
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##invalid json in addScene request:{0}"),
        QStringLiteral("##unexcepted response format in addScene request:{0}"),
        QStringLiteral("##unexcepted error in addScene request:{0}"), QString()};
    const QXReplyCheck::Result result = QXReplyCheck::check(
        body, wording, lcPhoto(), {QStringLiteral("retCode"), QStringLiteral("scId")});
    if (!result.ok()) {
        if (appmain *router = mainWindow()) {
            // A failure reported as ServerFailed gets the busy text; the other failed outcomes
            // count as a broken reply.
            router->displayError(result.outcome == QXReplyCheck::Outcome::ServerFailed
                                     ? LoadState::ServerBusyText
                                     : LoadState::BrokenReplyText);
        }
        return;
    }
    // Going through QVariant accepts the id as a string or a number: 42 becomes "42", where
    // QJsonValue::toString would give an empty text.
    const QString sceneId = result.reply.value(QLatin1String("scId")).toVariant().toString();
    // The display name is changed before the practice is announced. Without a main window this
    // step is skipped and the signal is still raised.
    if (appmain *router = mainWindow()) {
        router->setCurrentDisplayName(QXConstants::QXHOME_SCENE_NAME);
    }
    emit start_practice_scene(sceneId, m_sceneType);
}

void ContentSelector::releaseBack()
{
    leaveTo(QXConstants::QXHOME_SCENE_NAME);
}

bool ContentSelector::handleBack()
{
    releaseBack();
    return true;
}

void ContentSelector::releaseCamera()
{
    // The host is looked up at each press and not kept, so one registered after this screen was
    // created is found too.
    AppPlugin *host = AppPluginRegistry::lookup();
    if (!host) {
        qCCritical(lcPhoto) << "###AppPlugin is unavailable";
        return;
    }
    host->getImagesByCamera();
}

void ContentSelector::setNoticeVisible(bool visible)
{
    // The signal is raised only for a real change, so a press while the notice is already up does
    // not announce it again.
    if (m_noticeVisible == visible) {
        return;
    }
    m_noticeVisible = visible;
    emit noticeVisibleChanged();
}
