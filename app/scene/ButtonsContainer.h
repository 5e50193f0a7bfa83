#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QString>

// The category bar of the scene library: its buttons by node name, with the
// pressed one in the highlighted look (the look laid out for
// "RecommendButton") and every other in the plain look (that of
// "UserdefineButton").
class ButtonsContainer : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the scene library")
    Q_PROPERTY(QString highlighted READ highlighted NOTIFY highlightedChanged)

public:
    static inline const QString RecommendButton = QStringLiteral("RecommendButton");
    static inline const QString ImageButton = QStringLiteral("ImageButton");
    static inline const QString UserdefineButton = QStringLiteral("UserdefineButton");

    enum Role
    {
        NameRole = Qt::UserRole + 1,
        LabelRole,
        HighlightedRole,
    };

    explicit ButtonsContainer(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Highlights the button of that node name, every other one plain.
    Q_INVOKABLE void updateButtonsState(const QString &name);
    QString highlighted() const { return m_highlighted; }
    bool isHighlighted(const QString &name) const { return m_highlighted == name; }

signals:
    void highlightedChanged();

private:
    struct Button
    {
        QString name;
        QString label;
    };
    QList<Button> m_buttons;
    QString m_highlighted;
};
