#include "CourseImage.h"

#include "QXHttpRequest.h"
#include "QXLogging.h"

#include <QBuffer>
#include <QImageReader>

CourseImage::CourseImage(QObject *parent) : QObject(parent), m_request(new QXHttpRequest(this))
{
    connect(m_request, &QXHttpRequest::completed, this, &CourseImage::onCompleted);
}

CourseImage::~CourseImage() = default;

bool CourseImage::load(const QString &url)
{
    if (m_request->get(QUrl(url)) != QXHttpRequest::Started) {
        qCCritical(lcCourse, "An error occurred download image.");
        return false;
    }
    return true;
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
    QByteArray bytes = body;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "jpeg");
    if (reader.read().isNull()) {
        qCCritical(lcCourse, "Failed to load image from bytes");
        return;
    }
    m_source =
        QUrl(QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(body.toBase64()));
    emit sourceChanged();
}
