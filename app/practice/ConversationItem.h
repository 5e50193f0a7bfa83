#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// A bubble of a practice conversation. Screens walk their list and pick
// bubbles by kind ("TeacherItem", "RobotItem", "UserItem") and voice id.
class ConversationItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bubbles are created by their practice screen")
    Q_PROPERTY(QString itemType READ itemType CONSTANT)
    Q_PROPERTY(QString voiceId READ voiceId NOTIFY voiceIdChanged)

public:
    explicit ConversationItem(const QString &itemType, QObject *parent = nullptr);

    QString itemType() const { return m_itemType; }
    QString voiceId() const { return m_voiceId; }
    // The Chinese text of the bubble (a translation that arrived later).
    Q_INVOKABLE virtual void updateCnText(const QString &text) = 0;

signals:
    void voiceIdChanged();

protected:
    void setVoiceId(const QString &voiceId);

private:
    const QString m_itemType;
    QString m_voiceId;
};
