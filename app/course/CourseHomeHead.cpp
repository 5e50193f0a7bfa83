/*
 * Chooses the panel of the course home's head and fills in the recommended course. updateView()
 * either settles on the test panel at once or posts a request, whose reply reaches onCompleted();
 * that picks the finish or the course panel and stores the course releaseStart() later reports.
 * The LoadState is told of the start, failure or success of a load, and a failed one leaves the
 * panel and the last course as they were.
 */
#include "CourseHomeHead.h"

#include "CourseImage.h"
#include "CourseText.h"
#include "LoadState.h"
#include "QXClientConf.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "RichTextMarkup.h"

CourseHomeHead::CourseHomeHead(QObject *parent)
    : QObject(parent), m_request(new QXHttpRequest(this)), m_image(new CourseImage(this)),
      m_load(new LoadState(this))
{
    connect(m_request, &QXHttpRequest::completed, this, &CourseHomeHead::onCompleted);
}

CourseHomeHead::~CourseHomeHead() = default;

// Converted from m_unitText on each read, so courseChanged covers both forms of the text.
QString CourseHomeHead::unitStyledText() const
{
    return RichTextMarkup::toStyledText(m_unitText);
}

void CourseHomeHead::setPanel(Panel panel)
{
    if (m_panel == panel) {
        return;
    }
    m_panel = panel;
    emit panelChanged();
}

void CourseHomeHead::updateView()
{
    QXClientConf *conf = QXClientConf::instance();
    // Without a client configuration the learner counts as untested. No request is needed here, so
    // the load is marked as done.
    if (!conf || !conf->QXUserIsTested()) {
        m_load->succeed();
        setPanel(TestPanel);
        return;
    }
    const QJsonObject body{{QStringLiteral("userId"), conf->QXUserId()},
                           {QStringLiteral("rankId"), conf->QXUserLevel()}};
    // The same question already on its way (the tab was created and shown
    // at once) gets the same answer.
    if (m_request->isBusy() && body == m_pendingBody) {
        return;
    }
    m_pendingBody = body;
    if (m_request->postJson(QUrl(conf->QXLogicServerUrl() + QLatin1String(Path)), body) !=
        QXHttpRequest::Started) {
        qCCritical(lcCourse, "##An error occurred in the getRecommendCourse HTTP request.");
        m_load->failStart();
        return;
    }
    m_load->begin();
}

void CourseHomeHead::onCompleted(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        m_load->failTransfer();
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getRecommendCourse request:{0}"),
        {},
        QStringLiteral("##server failed to handle getRecommendCourse request,error: {0}"),
        QStringLiteral("ErrorMsg")};
    const QXReplyCheck::Result result =
        QXReplyCheck::check(body, wording, lcCourse(), {}, {QStringLiteral("courses")});
    if (!result.ok()) {
        m_load->failReply(result);
        return;
    }
    m_load->succeed();
    const QJsonValue courses = result.reply.value(QLatin1String("courses"));
    // An explicit null means there is no course left to recommend. A missing key is not null and
    // falls to the object check below.
    if (courses.isNull()) {
        setPanel(FinishPanel);
        return;
    }
    if (!courses.isObject()) {
        qCCritical(lcCourse).noquote()
            << QXReplyCheck::fill(wording.notJson, QString::fromUtf8(body));
        return;
    }
    m_course = courses.toObject();
    const QString id = m_course.value(QLatin1String("id")).toString();
    m_unitText = QStringLiteral("[color=#694729]Unit ") + CourseText::courseNumber(id) +
                 QStringLiteral(":[/color] ") + m_course.value(QLatin1String("title")).toString();
    m_buttonText =
        CourseText::integer(m_course.value(QLatin1String("studyState"))).value_or(-1) == 0
            ? StartText
            : ContinueText;
    // Falls back to the titleTran key when titleTrans is absent or not a string; with neither, the
    // text is empty.
    m_titleTrans = m_course.value(QLatin1String("titleTrans"))
                       .toString(m_course.value(QLatin1String("titleTran")).toString());
    // The texts are announced before the panel changes, so the course panel never appears with the
    // previous course's words.
    emit courseChanged();
    setPanel(CoursePanel);
    const QString image = m_course.value(QLatin1String("image")).toString();
    // The same picture is not fetched again on every refresh.
    if (!image.isEmpty() && (image != m_imageUrl || !m_image->isLoaded())) {
        m_imageUrl = image;
        m_image->load(image);
    }
}

void CourseHomeHead::releaseStart()
{
    if (m_panel != CoursePanel || m_course.isEmpty()) {
        return;
    }
    emit start_learn_course(m_course.value(QLatin1String("rank")).toString(),
                            m_course.value(QLatin1String("id")).toString());
}
