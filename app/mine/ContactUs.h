#pragma once

#include "SceneNode.h"

#include <QString>

// The contact screen: a title, the support contact and a copy button that
// puts the support contact id on the clipboard. Made for each opening from
// the personal screen; leaving it shows "Mine" and discards it.
class ContactUs : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the main window")

    Q_PROPERTY(QString supportContactId READ supportContactId CONSTANT)
    Q_PROPERTY(bool copyEnabled READ copyEnabled CONSTANT)

public:
    static inline const QString SceneName = QStringLiteral("ContactUs");
    static inline const QString ViewPath = QStringLiteral("qrc:/Koutou/mine/ContactUsView.qml");

    explicit ContactUs(QObject *parent = nullptr);

    // The configured support contact id (empty when none is set).
    QString supportContactId() const;

    // The copy button works only when there is an id to copy (the screen
    // reads "暂未设置" otherwise).
    bool copyEnabled() const { return !supportContactId().isEmpty(); }
    // Copy button (on press): the id goes on the clipboard; without one the
    // clipboard keeps what it held.
    Q_INVOKABLE void pressCopy();
    // Back button (on press) and the system back key.
    Q_INVOKABLE void pressBack();
    bool handleBack() override;
};
