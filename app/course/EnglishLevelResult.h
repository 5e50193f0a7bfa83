#pragma once

#include "SceneNode.h"

#include <QString>

// The end of the level test: the level the test named. Its button leads to
// the course home, whichever screen opened the test.
class EnglishLevelResult : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the level test")

    Q_PROPERTY(QString level READ level NOTIFY levelChanged)

public:
    static inline const QString SceneName = QStringLiteral("EnglishLevelResult");
    static inline const QString ViewPath =
        QStringLiteral("qrc:/Koutou/course/EnglishLevelResultView.qml");

    explicit EnglishLevelResult(QObject *parent = nullptr);

    QString level() const { return m_level; }
    Q_INVOKABLE void setLevel(const QString &level);
    // The button, on release.
    Q_INVOKABLE void releaseButton();
    bool handleBack() override;

signals:
    void levelChanged();

private:
    QString m_level;
    bool m_leaving = false;
};
