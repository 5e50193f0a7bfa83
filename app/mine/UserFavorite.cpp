#include "UserFavorite.h"

#include "SceneCard.h"
#include "ScenePager.h"
#include "appmain.h"

UserFavorite::UserFavorite(QObject *parent, QXClientConf *conf, QXConstants *constants)
    : SceneListScreen(QStringLiteral("/logic/content/getFavoriteScene"),
                      QStringLiteral("getFavoriteScene"), QStringLiteral("system"), false, parent,
                      conf, constants)
{
    setName(SceneName);
    setTitle(QStringLiteral("我的收藏"));
    setViewUrl(QUrl(ViewPath));
}

UserFavorite *UserFavorite::open(appmain *mainWindow)
{
    if (!mainWindow) {
        return nullptr;
    }
    auto *screen = new UserFavorite(mainWindow);
    mainWindow->appendScreen(screen);
    mainWindow->display(screen->name());
    return screen;
}

void UserFavorite::onCardTapped(const QString &scId, const QString &sceneType)
{
    if (appmain *main = mainWindow()) {
        main->_on_start_practice_scene(scId, sceneType);
    }
}

void UserFavorite::connectCard(SceneCard *card)
{
    SceneListScreen::connectCard(card);
    // An unfavorited card stays (only its heart changes) until the screen is
    // opened again, so a mistaken tap can be taken back at once.
    connect(card, &SceneCard::favorite_state_saved, this,
            [this](const QString &, bool isFavorite) { pager()->sceneLeftList(!isFavorite); });
}
