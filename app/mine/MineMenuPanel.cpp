/*
 * Turns pointer input on the menu into one signal per row. A release that the tap rule accepts is
 * passed to tapAt, which finds the row and emits its signal. The drawn rows and the hit test both
 * take their geometry from areaRect, so they cannot drift apart.
 */
#include "MineMenuPanel.h"

#include <QVariantMap>

namespace {

// Indexed by Area, so the order must follow the enum.
const char *const Labels[MineMenuPanel::AreaCount] = {
    "联系我们", "关于口头英语", "用户协议", "注销账号", "英语水平测试",
};

} // namespace

MineMenuPanel::MineMenuPanel(QObject *parent) : QObject(parent) {}

QVariantList MineMenuPanel::entries() const
{
    QVariantList rows;
    for (int area = 0; area < AreaCount; ++area) {
        const QRectF rect = areaRect(static_cast<Area>(area));
        rows.append(QVariantMap{{QStringLiteral("text"), QString::fromUtf8(Labels[area])},
                                {QStringLiteral("y"), rect.y()},
                                {QStringLiteral("height"), rect.height()}});
    }
    return rows;
}

QRectF MineMenuPanel::areaRect(Area area)
{
    // Rows are stacked without gaps: DeleteUser has index 3 and covers y from 390 to 520.
    return {0.0, RowHeight * static_cast<int>(area), Width, RowHeight};
}

int MineMenuPanel::areaAt(const QPointF &point)
{
    for (int area = 0; area < AreaCount; ++area) {
        // QRectF counts its edges as inside, so a point at y = 130 lies in both of the first two
        // rows; the lower index, ContactUs, wins.
        if (areaRect(static_cast<Area>(area)).contains(point)) {
            return area;
        }
    }
    return -1;
}

void MineMenuPanel::pressAt(double x, double y, bool mouse)
{
    m_tapRule.press(QPointF(x, y), mouse ? TapRule::Pointer::LeftMouse : TapRule::Pointer::Touch);
}

void MineMenuPanel::releaseAt(double x, double y)
{
    if (m_tapRule.release(QPointF(x, y))) {
        tapAt(QPointF(x, y));
    }
}

void MineMenuPanel::tapAt(const QPointF &point)
{
    switch (areaAt(point)) {
    case ContactUs:
        emit button_contact_us_clicked();
        break;
    case AboutApp:
        emit button_about_app_clicked();
        break;
    case PrivateAgreement:
        emit button_private_agreement_clicked();
        break;
    case DeleteUser:
        emit button_deleteUser_clicked();
        break;
    case EnglishTest:
        emit button_english_test_clicked();
        break;
    default:
        break;
    }
}
