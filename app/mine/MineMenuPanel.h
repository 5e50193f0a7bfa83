#pragma once

#include "TapRule.h"

#include <QObject>
#include <QQmlEngine>
#include <QRectF>
#include <QVariantList>

// The menu of the personal screen: five rows, contact us, about the app,
// user agreement, delete account and level test, one under the other. A tap
// is tested against the five areas in that order and raises the event of
// the first area that holds it; a tap outside all five does nothing.
//
// On a touch screen a tap is a touch released less than 200 ms after it was
// pressed and less than 10 units from where it began (a drag of the list is
// none); on the desktop build a left mouse press is a tap at once.
class MineMenuPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the personal screen")

    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
    Q_PROPERTY(double width READ width CONSTANT)
    Q_PROPERTY(double height READ height CONSTANT)

public:
    enum Area
    {
        ContactUs,
        AboutApp,
        PrivateAgreement,
        DeleteUser,
        EnglishTest,
        AreaCount
    };
    Q_ENUM(Area)

    static constexpr double Width = 1104.0;
    static constexpr double RowHeight = 130.0;

    explicit MineMenuPanel(QObject *parent = nullptr);

    // Each row: "text" (its label), "y" and "height" in the panel's units.
    QVariantList entries() const;
    double width() const { return Width; }
    double height() const { return RowHeight * static_cast<int>(AreaCount); }
    static QRectF areaRect(Area area);
    // The first area holding the point, or -1.
    static int areaAt(const QPointF &point);

    TapRule &tapRule() { return m_tapRule; }

    // Pointer input in the panel's units; mouse: a real mouse's button.
    Q_INVOKABLE void pressAt(double x, double y, bool mouse = false);
    Q_INVOKABLE void releaseAt(double x, double y);
    Q_INVOKABLE void cancelPress() { m_tapRule.cancel(); }

signals:
    void button_contact_us_clicked();
    void button_about_app_clicked();
    void button_private_agreement_clicked();
    void button_deleteUser_clicked();
    void button_english_test_clicked();

private:
    void tapAt(const QPointF &point);

    TapRule m_tapRule{true};
};
