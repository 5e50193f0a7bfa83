/*
 * Downloads one encoded picture, checks it and hands out decoded copies by size. setUrl() only
 * names the picture, request() turns that into at most one load(), and onCompleted() replaces the
 * bytes and raises sourceChanged. Decoded copies live in the ScenePicture cache under this
 * object's serial.
 */
#include "CourseImage.h"

#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "ScenePicture.h"

#include <QUrl>
#include <atomic>

namespace {

// The pictures' keys in the decoded-picture cache, apart from the cards'.
quint64 nextSerial()
{
    // Counting starts at 2^62, so the first serial is 2^62 + 1; the atomic counter gives every
    // image its own.
    static std::atomic<quint64> serial{quint64(1) << 62};
    return ++serial;
}

} // namespace

CourseImage::CourseImage(QObject *parent)
    : QObject(parent), m_request(new QXHttpRequest(this)), m_serial(nextSerial())
{
    m_request->setMaxBodyBytes(ScenePicture::MaxBodyBytes);
    connect(m_request, &QXHttpRequest::completed, this, &CourseImage::onCompleted);
}

CourseImage::~CourseImage()
{
    ScenePicture::forget(m_serial);
}

void CourseImage::setUrl(const QString &url)
{
    if (m_url == url) {
        return;
    }
    // A new URL makes request() fetch again, while the old picture stays until its successor
    // arrives.
    m_url = url;
    m_asked = false;
}

bool CourseImage::load(const QString &url)
{
    m_url = url;
    m_asked = true;
    // Only http and https: the request refuses any other scheme, data: too.
    if (m_request->get(QUrl(url)) != QXHttpRequest::Started) {
        qCCritical(lcCourse, "An error occurred download image.");
        return false;
    }
    return true;
}

void CourseImage::request()
{
    if (m_asked || m_url.isEmpty() || m_request->isBusy()) {
        return;
    }
    load(m_url);
}

QImage CourseImage::picture(const QSize &size) const
{
    // A size with a zero side, such as 0 x 120, also yields a null image.
    if (m_body.isEmpty() || size.isEmpty()) {
        return {};
    }
    return ScenePicture::cached(m_serial, m_body, size);
}

void CourseImage::onCompleted(int transferResult, int httpStatus, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcCourse).noquote()
            << QStringLiteral("HTTP request failed with result: %1").arg(transferResult);
        return;
    }
    if (httpStatus != 200) {
        qCCritical(lcCourse).noquote()
            << QStringLiteral("HTTP request failed with response code: %1").arg(httpStatus);
        return;
    }
    const ScenePicture::Check check = ScenePicture::inspect(body);
    if (!check.ok) {
        qCCritical(lcCourse, "Failed to load image from bytes");
        qCDebug(lcCourse).noquote() << check.error;
        return;
    }
    // The serial stays the same for new bytes, so old decoded copies must go before views redraw
    // on sourceChanged.
    ScenePicture::forget(m_serial);
    m_body = body;
    emit sourceChanged();
}
