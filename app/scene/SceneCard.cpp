/*
 * Turns a scene summary into card state and handles its picture, favorite flag and taps. The list
 * calls place() for user and server, then updateContent() or fillFrom(), which check the summary
 * before showContent() starts the picture download. With a ScenePictureShare set, the card asks it
 * first and may be given the fetch for other cards too; m_fetchingForShare marks that duty, which
 * ends in arrived() or givenUp(). A favorite press changes m_favorite at once, while the icon
 * waits for the server. Decoded pictures are cached under the card's serial until the destructor
 * forgets them.
 */
#include "SceneCard.h"

#include "QXClientConf.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "RankPanel.h"
#include "ReplyNumber.h"
#include "ScenePicture.h"
#include "ScenePictureShare.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <atomic>

namespace {

// Numbers start at 1 and are not reused when a card is destroyed, so a new card cannot meet cached
// pictures of an old one. The atomic counter keeps them distinct across threads.
quint64 nextSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

// The size the picture area is drawn at (design units; the picture is
// decoded at this size once, then scaled with the whole window).
const QSize PictureSize(540, 338);

// Leaves *value untouched on failure, which readSummary() relies on. An empty string is accepted;
// a missing key or another JSON type is not.
bool readText(const QJsonObject &summary, const char *key, QString *value)
{
    const QJsonValue found = summary.value(QLatin1String(key));
    if (!found.isString()) {
        return false;
    }
    *value = found.toString();
    return true;
}

} // namespace

SceneCard::SceneCard(QObject *parent)
    : QObject(parent), m_serial(nextSerial()), m_favoriteRequest(new QXHttpRequest(this)),
      m_pictureRequest(new QXHttpRequest(this)), m_rank(new RankPanel(this))
{
    // The tap rule reads its time from m_touchMs, so press() and release() must store the time
    // before they call it.
    m_tap.setClock([this] { return m_touchMs; });
    m_pictureRequest->setMaxBodyBytes(ScenePicture::MaxBodyBytes);
    connect(m_favoriteRequest, &QXHttpRequest::completed, this, &SceneCard::onFavoriteReply);
    connect(m_pictureRequest, &QXHttpRequest::completed, this, &SceneCard::onPictureReply);
}

SceneCard::~SceneCard()
{
    // The requests go with the card (a download under way is aborted).
    giveUpSharedFetch();
    ScenePicture::forget(m_serial);
}

// Cancels both requests first and then hands back a shared fetch. The destructor may follow
// safely, since giveUpSharedFetch() acts once per fetch.
void SceneCard::abandon()
{
    m_favoriteRequest->cancel();
    m_pictureRequest->cancel();
    // Another card of the screen waiting for the same picture fetches it.
    giveUpSharedFetch();
}

void SceneCard::updateButtons(const QString &mode)
{
    setButtons(mode == QLatin1String("system"), mode == QLatin1String("user"));
}

void SceneCard::setButtons(bool favoriteButton, bool deleteButton)
{
    if (m_favoriteButton == favoriteButton && m_deleteButton == deleteButton) {
        return;
    }
    m_favoriteButton = favoriteButton;
    m_deleteButton = deleteButton;
    emit buttonsChanged();
}

void SceneCard::place()
{
    place(QXClientConf::instance());
}

// Keeps the pointer, not the values: pressFavorite() reads user and server when it sends, so a
// sign-in after placing is respected. The configuration must therefore outlive its use here.
void SceneCard::place(QXClientConf *conf)
{
    m_conf = conf;
}

void SceneCard::place(const QString &userId, const QString &serverUrl)
{
    // Without a configuration, pressFavorite() falls back to the fixed user and server stored
    // below.
    m_conf = nullptr;
    m_userId = userId;
    m_serverUrl = serverUrl;
}

bool SceneCard::updateContent(const QJsonValue &summary)
{
    if (!fillFrom(summary)) {
        qCCritical(lcScene).noquote()
            << QStringLiteral("##unexcepted scene summary:") +
                   QXReplyCheck::logText(
                       QJsonDocument(summary.toObject()).toJson(QJsonDocument::Compact));
        return false;
    }
    return true;
}

bool SceneCard::fillFrom(const QJsonValue &summary)
{
    if (!summary.isObject() || !readSummary(summary.toObject())) {
        return false;
    }
    // Set before the signals, so that handlers reading the card find it filled. The download
    // starts last, after the new URLs are stored.
    m_filled = true;
    setIconFavorite(m_favorite);
    emit favoriteChanged();
    emit contentChanged();
    showContent();
    return true;
}

// Checks everything before storing, so a refused summary leaves the card's earlier values in
// place. m_text can be written directly because it is the last check and readText() writes only on
// success.
bool SceneCard::readSummary(const QJsonObject &summary)
{
    QString scId;
    QString title;
    QString type;
    if (!readText(summary, "scId", &scId) || !readText(summary, "title", &title) ||
        !readText(summary, "type", &type)) {
        return false;
    }
    const QJsonValue favorite = summary.value(QLatin1String("isFavorite"));
    if (!favorite.isBool()) {
        return false;
    }
    QStringList urls;
    // kind() is virtual: the image kind needs a non-empty array of URL strings, any other kind
    // needs a text and ends with no URLs, so no picture is requested for it.
    if (kind() == QLatin1String("image")) {
        const QJsonValue images = summary.value(QLatin1String("imageURLs"));
        if (!images.isArray() || images.toArray().isEmpty()) {
            return false;
        }
        for (const QJsonValue &url : images.toArray()) {
            if (!url.isString()) {
                return false;
            }
            urls.append(url.toString());
        }
    } else if (!readText(summary, "text", &m_text)) {
        return false;
    }
    m_scId = scId;
    m_title = title;
    m_type = type;
    m_favorite = favorite.toBool();
    m_imageUrls = urls;
    // Optional: a missing report id becomes an empty string, and tapId() then hands on the scene
    // id.
    m_reportId = summary.value(QLatin1String("reportId")).toString();
    readDetails(summary, false);
    return true;
}

// Difficulty, times and roles count only together; if one is missing, nothing is changed and the
// result depends on required. A difficulty outside 1 to 5 is ignored by updateRank(), which keeps
// the earlier rank. With fewer than two roles, both labels stay as they were.
bool SceneCard::readDetails(const QJsonObject &summary, bool required)
{
    const std::optional<int> difficult =
        ReplyNumber::readInt(summary.value(QLatin1String("difficult")));
    const std::optional<int> times = ReplyNumber::readInt(summary.value(QLatin1String("times")));
    const QJsonValue roles = summary.value(QLatin1String("roles"));
    const bool present = difficult && times && roles.isArray();
    if (!present) {
        return !required;
    }
    m_hasDetails = true;
    m_rank->updateRank(*difficult);
    m_times = *times;
    const QJsonArray names = roles.toArray();
    if (names.size() >= 2) {
        m_role1 = names.at(0).toString();
        m_role2 = names.at(1).toString();
    }
    return true;
}

void SceneCard::showContent()
{
    startPictureDownload();
}

QString SceneCard::timesText() const
{
    return QStringLiteral("%1次练习").arg(m_times);
}

// Uses the first URL only. When the share answers anything but Fetch, this card starts no download
// of its own; a picture fetched by another card arrives through takePicture().
void SceneCard::startPictureDownload()
{
    if (m_imageUrls.isEmpty()) {
        return;
    }
    if (m_share && m_share->ask(m_imageUrls.constFirst(), this) !=
                       ScenePictureShare::Answer::Fetch) {
        return;
    }
    fetchPicture();
}

void SceneCard::fetchPicture()
{
    m_fetchingForShare = m_share != nullptr;
    if (m_pictureRequest->get(QUrl(m_imageUrls.constFirst())) != QXHttpRequest::Started) {
        qCCritical(lcScene, "An error occurred download image.");
        if (m_share) {
            // No reply will follow a request that did not start, so the share is told at once,
            // with empty bytes meaning failure.
            m_fetchingForShare = false;
            m_share->arrived(m_imageUrls.constFirst(), {});
        }
    }
}

void SceneCard::giveUpSharedFetch()
{
    if (m_fetchingForShare && m_share && !m_imageUrls.isEmpty()) {
        // Cleared before the call so the same fetch cannot be given up twice, for instance by
        // abandon() and then the destructor.
        m_fetchingForShare = false;
        m_share->givenUp(m_imageUrls.constFirst(), this);
    }
}

// Call before filling the card: the download started by filling looks for the share at that
// moment.
void SceneCard::sharePictures(ScenePictureShare *share)
{
    m_share = share;
}

void SceneCard::takePicture(const QByteArray &body)
{
    // Decodes under this card's own serial, which also prepares the first drawing. Bytes that give
    // no image are dropped and the current picture stays.
    if (body.isEmpty() || ScenePicture::cached(m_serial, body, PictureSize).isNull()) {
        return;
    }
    m_pictureBytes = body;
    emit pictureChanged();
}

void SceneCard::onPictureReply(int transferResult, int httpStatus, const QByteArray &body)
{
    // The other cards of the screen showing this picture get it too (or
    // hear that it failed).
    const QString url = m_imageUrls.isEmpty() ? QString() : m_imageUrls.constFirst();
    const bool taken = takeFetchedPicture(transferResult, httpStatus, body);
    // The fetch has ended, so a later abandon() must not report it as given up. The share gets the
    // bytes only if they passed the checks here; otherwise an empty array tells it of the failure.
    m_fetchingForShare = false;
    if (m_share && !url.isEmpty()) {
        m_share->arrived(url, taken ? body : QByteArray());
    }
}

bool SceneCard::takeFetchedPicture(int transferResult, int httpStatus, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcScene).noquote()
            << QStringLiteral("HTTP request failed with result: %1").arg(transferResult);
        return false;
    }
    if (httpStatus != 200) {
        qCCritical(lcScene).noquote()
            << QStringLiteral("HTTP request failed with response code: %1").arg(httpStatus);
        return false;
    }
    const ScenePicture::Check check = ScenePicture::inspect(body);
    // Decoding once here also puts the picture into the cache for its first drawing.
    if (!check.ok || ScenePicture::cached(m_serial, body, PictureSize).isNull()) {
        qCCritical(lcScene, "Failed to load image from bytes");
        if (!check.ok) {
            qCDebug(lcScene).noquote() << check.error;
        }
        return false;
    }
    m_pictureBytes = body;
    emit pictureChanged();
    return true;
}

// Takes the size wanted for drawing, which may differ from PictureSize. No bytes or an empty size
// gives a null image.
QImage SceneCard::picture(const QSize &size) const
{
    if (m_pictureBytes.isEmpty() || size.isEmpty()) {
        return {};
    }
    return ScenePicture::cached(m_serial, m_pictureBytes, size);
}

bool SceneCard::isFavoriteBusy() const
{
    return m_favoriteRequest->isBusy();
}

void SceneCard::pressFavorite()
{
    // One change at a time: a press while the last one is under way would
    // otherwise leave the server and the icon on different sides.
    if (!m_filled || m_favoriteRequest->isBusy()) {
        return;
    }
    // From false, a press makes m_favorite true while the icon still shows false. An accepted
    // reply brings the icon along; a refused one turns m_favorite back to false.
    m_favorite = !m_favorite;
    emit favoriteChanged();
    const QString name =
        m_favorite ? QStringLiteral("favoriteScene") : QStringLiteral("unfavoriteScene");
    const QString userId = m_conf ? m_conf->QXUserId() : m_userId;
    const QString serverUrl = m_conf ? m_conf->QXLogicServerUrl() : m_serverUrl;
    const int started = m_favoriteRequest->postJson(
        QUrl(serverUrl + QStringLiteral("/logic/content/") + name),
        QJsonObject{{QStringLiteral("userId"), userId}, {QStringLiteral("scId"), m_scId}});
    if (started != QXHttpRequest::Started) {
        qCCritical(lcScene).noquote()
            << QStringLiteral("##An error occurred in the %1 HTTP request.").arg(name);
        // The request never started, so onFavoriteReply() will not run to restore the flag.
        m_favorite = !m_favorite;
        emit favoriteChanged();
    }
}

void SceneCard::onFavoriteReply(int transferResult, int httpStatus, const QByteArray &body)
{
    bool taken =
        transferResult == QXHttpRequest::TransferOk && httpStatus >= 200 && httpStatus < 300;
    if (taken) {
        const QJsonDocument reply = QJsonDocument::fromJson(body);
        const QJsonValue retCode = reply.object().value(QLatin1String("retCode"));
        // On a 2xx status, a body without a numeric retCode counts as accepted, as does retCode 0;
        // a retCode of 5 counts as refused.
        taken = !retCode.isDouble() || retCode.toInt() == 0;
    }
    if (!taken) {
        qCCritical(lcScene, "##Failed to report favorite state.");
        // The server kept the old state: so does the card.
        m_favorite = !m_favorite;
        emit favoriteChanged();
        return;
    }
    setIconFavorite(m_favorite);
    emit favorite_state_saved(m_scId, m_favorite);
}

void SceneCard::setIconFavorite(bool favorite)
{
    if (m_iconFavorite == favorite) {
        return;
    }
    m_iconFavorite = favorite;
    emit favoriteIconChanged();
}

// Deletes nothing itself: it passes the scene id on, and the card stays until its list removes it.
void SceneCard::releaseDelete()
{
    if (m_filled && m_deleteButton) {
        emit scene_delete_clicked(m_scId);
    }
}

void SceneCard::pressAt(double x, double y, bool mouse)
{
    press(QPointF(x, y), TapRule::monotonicMs(),
          mouse ? TapRule::Pointer::LeftMouse : TapRule::Pointer::Touch);
}

void SceneCard::releaseAt(double x, double y)
{
    release(QPointF(x, y), TapRule::monotonicMs());
}

void SceneCard::press(const QPointF &position, qint64 ms, TapRule::Pointer pointer)
{
    m_touchMs = ms;
    m_tap.press(position, pointer);
}

void SceneCard::release(const QPointF &position, qint64 ms)
{
    m_touchMs = ms;
    // The tap rule is asked first, so it sees the release even on an unfilled card, which then
    // emits nothing.
    if (m_tap.release(position) && m_filled) {
        emit scene_card_clicked(tapId(), m_type);
    }
}
