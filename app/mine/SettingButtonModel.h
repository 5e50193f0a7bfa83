#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QStringList>

// One row of choice buttons of the settings screen: each button's text and
// whether it is drawn highlighted (its text equals the selected value). A
// selected value that no button shows leaves every button normal.
class SettingButtonModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the settings screen")

public:
    enum Roles
    {
        TextRole = Qt::UserRole + 1,
        HighlightedRole,
    };

    explicit SettingButtonModel(const QStringList &texts, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QStringList texts() const { return m_texts; }
    QString textAt(int row) const { return m_texts.value(row); }
    QString selected() const { return m_selected; }
    void setSelected(const QString &text);
    bool isHighlighted(int row) const;

private:
    QStringList m_texts;
    QString m_selected;
};
