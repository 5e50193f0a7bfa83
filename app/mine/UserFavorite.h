#pragma once

#include "SceneListScreen.h"

class appmain;

// The learner's favorite scenes. A tapped card starts its practice, which
// returns here; a card whose favorite is taken back leaves the list.
//
// Opened from the personal screen: UserFavorite::open(mainWindow), or
// mainWindow.createScreen("UserFavorite") and display("UserFavorite").
class UserFavorite : public SceneListScreen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the personal screen")

public:
    static inline const QString SceneName = QStringLiteral("UserFavorite");
    static inline const QString ViewPath = QStringLiteral("qrc:/Koutou/mine/UserFavoriteView.qml");

    explicit UserFavorite(QObject *parent = nullptr, QXClientConf *conf = nullptr,
                          QXConstants *constants = nullptr);

    // Creates a new favorites screen, adds it to the main window and shows it.
    static UserFavorite *open(appmain *mainWindow);

    QString emptyText() const override { return QStringLiteral("还没有收藏的场景"); }

protected:
    void onCardTapped(const QString &scId, const QString &sceneType) override;
    void connectCard(SceneCard *card) override;
};
