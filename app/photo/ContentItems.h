#pragma once

#include "ContentItemView.h"

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QQmlEngine>
#include <QString>

// The scroll list of the content selector: group titles, one per photo,
// each followed by its item rows. Groups keep the order in which they were
// created; makeImageTop changes only the order in which they are shown.
class ContentItems : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the content selector")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles
    {
        IsTitleRole = Qt::UserRole + 1,
        TitleRole,   // the group's title (on title rows and item rows)
        LabelRole,   // styled text of an item row
        CheckedRole, // the check box
    };
    Q_ENUM(Roles)

    static inline const QString AllTitle = QStringLiteral("全部");

    explicit ContentItems(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Adds an empty group under a title (a title already there is kept).
    void addTitle(const QString &title);
    // Adds a checked row to a group; false when there is no such group.
    bool addRow(const QString &title, const QString &text, const QString &role);
    // Ticks or unticks every row of a group, or of every group for "全部".
    Q_INVOKABLE void selectGroup(const QString &title, bool state);
    // The learner ticked or unticked the row shown at index.
    Q_INVOKABLE void setRowChecked(int index, bool state);
    bool isAnyChecked(const QString &title) const;
    bool isTitleChecked(const QString &title) const;
    // Shows that group first, the others after it in creation order; an
    // unknown or empty title changes nothing.
    Q_INVOKABLE void makeImageTop(const QString &title);
    void clear();
    void setContentType(const QString &type) { m_contentType = type; }
    QString contentType() const { return m_contentType; }
    // {"contentItems": every checked row, group by group in creation order,
    //  as {"role", "en", "cn": null}; "type": the content type}.
    QJsonObject getSelectItems() const;

    QStringList titles() const;
    // The group title and the text of every row as shown, titles marked "#".
    QStringList shownOrder() const;

signals:
    void countChanged();

private:
    struct Group
    {
        QString title;
        bool titleChecked = true;
        QList<ContentItemView> rows;
    };
    // A shown row: its group and its row in the group (-1 for the title).
    struct Shown
    {
        int group = 0;
        int row = -1;
    };

    int groupIndex(const QString &title) const;
    void rebuildShown();
    void updateTitles();

    QList<Group> m_groups;
    QList<int> m_order; // groups in the order shown
    QList<Shown> m_shown;
    QString m_contentType = QStringLiteral("WORD");
};
