#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QString>

// The four buttons of the tab bar, in tab order. Each has a normal and a
// focused image and two labels, a bold one and a normal one. The look of the
// active tab: bold label shown, normal label hidden, the focused image in
// place of the normal one; every other tab: the reverse, with the normal
// image remembered at creation restored.
class CommandBarButtonModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the tab bar")

public:
    enum Role
    {
        LabelRole = Qt::UserRole + 1,
        ImageRole,
        NormalImageRole,
        FocusedImageRole,
        BoldLabelVisibleRole,
        NormalLabelVisibleRole,
        InitialFocusRole,
    };
    Q_ENUM(Role)

    explicit CommandBarButtonModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Applies the look for the tab at activeIndex.
    void updateLook(int activeIndex);

private:
    struct Button
    {
        QString label;
        QString normalImage; // remembered at creation
        QString focusedImage;
        QString image; // what the button shows now
        bool boldLabelVisible = false;
        bool normalLabelVisible = true;
    };
    QList<Button> m_buttons;
};
