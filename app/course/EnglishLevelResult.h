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
    // What the screen says of the level under it: only what was stored.
    Q_PROPERTY(QString storeText READ storeText NOTIFY storeChanged)

public:
    static inline const QString SceneName = QStringLiteral("EnglishLevelResult");
    static inline const QString ViewPath =
        QStringLiteral("qrc:/Koutou/course/EnglishLevelResultView.qml");

    enum class Store
    {
        Storing,
        Stored,
        Failed
    };
    static inline const QString StoringText = QStringLiteral("正在保存你的等级…");
    static inline const QString StoredText = QStringLiteral("已为你选好这个等级的课程");
    static inline const QString FailedText = QStringLiteral("等级未能保存，可以在设置里选择等级");

    explicit EnglishLevelResult(QObject *parent = nullptr);

    Store store() const { return m_store; }
    void setStore(Store store);
    QString storeText() const;

    QString level() const { return m_level; }
    Q_INVOKABLE void setLevel(const QString &level);
    // The button, on release.
    Q_INVOKABLE void releaseButton();
    bool handleBack() override;

signals:
    void levelChanged();
    void storeChanged();

private:
    QString m_level;
    Store m_store = Store::Storing;
};
