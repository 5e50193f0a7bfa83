#pragma once

#include "SceneNode.h"

#include <QString>

// The about screen: what the app is, its version, and a footer panel whose
// top edge lies 250 units above the bottom of the display. Made for each
// opening from the personal screen; leaving it shows "Mine" and discards it.
class AppInfo : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the main window")

    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(double footerTop READ footerTop NOTIFY footerTopChanged)

public:
    static inline const QString SceneName = QStringLiteral("AppInfo");
    static inline const QString ViewPath = QStringLiteral("qrc:/Koutou/mine/AppInfoView.qml");
    static constexpr double FooterOffset = 250.0;

    explicit AppInfo(QObject *parent = nullptr);

    QString version() const;
    // The visible height less 250 units.
    double footerTop() const;

    Q_INVOKABLE void pressBack();
    bool handleBack() override;

signals:
    void footerTopChanged();
};
