/*
 * Turns a course summary into the texts, state and picture of one card, and its presses into
 * course_card_clicked. The picture is only named here and may be swapped for one shared with other
 * cards.
 */
#include "CourseItem.h"

#include "CourseImage.h"
#include "CourseText.h"

CourseItem::CourseItem(const QString &rankId, QObject *parent)
    : QObject(parent), m_rankId(rankId), m_image(new CourseImage(this))
{
}

CourseItem::~CourseItem() = default;

void CourseItem::updateContent(const QJsonObject &summary)
{
    m_unitId = summary.value(QLatin1String("id")).toString();
    m_courseNumber = CourseText::courseNumber(m_unitId);
    m_title = summary.value(QLatin1String("title")).toString();
    // The key's presence decides, not its value: an empty titleTrans stays empty, and the
    // placeholder appears only when both keys are absent.
    if (summary.contains(QLatin1String("titleTrans"))) {
        m_titleTrans = summary.value(QLatin1String("titleTrans")).toString();
    } else if (summary.contains(QLatin1String("titleTran"))) {
        m_titleTrans = summary.value(QLatin1String("titleTran")).toString();
    } else {
        m_titleTrans = MissingTitleTrans;
    }
    m_detail = CourseText::firstSentence(summary.value(QLatin1String("summary")).toString());
    emit contentChanged();
    // A missing state becomes -1, which updateStudyState() ignores, so the card keeps the state it
    // had.
    updateStudyState(CourseText::integer(summary.value(QLatin1String("studyState"))).value_or(-1));
    // Fetched when a view first shows it.
    m_image->setUrl(summary.value(QLatin1String("image")).toString());
}

void CourseItem::shareImage(CourseImage *image)
{
    if (!image || image == m_image) {
        return;
    }
    // Only an image this card owns is deleted; a borrowed one belongs to another object. The image
    // property is constant and no signal follows, so share before a view reads it.
    if (m_image->parent() == this) {
        delete m_image;
    }
    m_image = image;
}

void CourseItem::updateStudyState(int state)
{
    if (state < 0 || state > 2 || state == m_studyState) {
        return;
    }
    m_studyState = state;
    emit studyStateChanged();
}

void CourseItem::press(const QPointF &position, bool mouse)
{
    m_tap.press(position, mouse ? TapRule::Pointer::LeftMouse : TapRule::Pointer::Touch);
}

void CourseItem::release(const QPointF &position)
{
    if (m_tap.release(position)) {
        emit course_card_clicked(m_rankId, m_unitId);
    }
}
