#pragma once

#include <QObject>
#include <QQmlEngine>

// The sentence panel of the read-after practice: an English line above a
// Chinese line, both replaced at once.
class ReadAfterContentItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the read-after practice")
    Q_PROPERTY(QString englishText READ englishText NOTIFY textChanged)
    Q_PROPERTY(QString chineseText READ chineseText NOTIFY textChanged)

public:
    using QObject::QObject;

    Q_INVOKABLE void setText(const QString &strEn, const QString &strCn)
    {
        if (m_english == strEn && m_chinese == strCn) {
            return;
        }
        m_english = strEn;
        m_chinese = strCn;
        emit textChanged();
    }

    QString englishText() const { return m_english; }
    QString chineseText() const { return m_chinese; }

signals:
    void textChanged();

private:
    QString m_english;
    QString m_chinese;
};
