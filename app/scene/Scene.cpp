/*
 * Runs the scene library by wiring a pager, category buttons, panels and a topic request together.
 * A category press hands the content type to the pager and reloads it; card_added then connects
 * the new cards, and page_received reports how many came. Creating a scene by topic goes from the
 * popup through displayWait() to the request, and success, refusal and failure all come back
 * through displayContent(). Those two methods share m_working and m_popupBeforeWait, so a wait has
 * to be ended by displayContent(). Positions are recomputed together from screen height, scale and
 * status bar height.
 */
#include "Scene.h"

#include "AppPlugin.h"
#include "ButtonsContainer.h"
#include "DeleteScenePanel.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "SceneByTextRequest.h"
#include "SceneCard.h"
#include "SceneCardModel.h"
#include "ScenePager.h"
#include "TextTopicPopup.h"
#include "WaitPanel.h"
#include "appmain.h"

#include <QJsonObject>
#include <cstdio>

Scene::Scene(QObject *parent, QXClientConf *conf, QXConstants *constants)
    : SceneNode(parent), m_conf(conf ? conf : QXClientConf::instance()),
      m_constants(constants ? constants : QXConstants::instance()),
      m_pager(new ScenePager({QStringLiteral("/logic/content/getRecommendScene"),
                              QStringLiteral("getRecommendScene"), QStringLiteral("user"), true},
                             this)),
      m_buttons(new ButtonsContainer(this)), m_deletePanel(new DeleteScenePanel(this)),
      m_waitPanel(new WaitPanel(this)), m_topicPopup(new TextTopicPopup(this)),
      m_sceneByText(new SceneByTextRequest(m_conf, this))
{
    setTitle(QStringLiteral("场景"));
    if (m_conf) {
        connect(m_conf, &QXClientConf::QXScreenHeightChanged, this, &Scene::updateLayout);
        // Another learner signed in: the library starts over for them, on
        // their own scenes (the recommended ones when they have none).
        connect(m_conf, &QXClientConf::QXUserIdChanged, this, [this] {
            // Arms the fallback in onPageReceived() again, so a new learner without scenes is also
            // moved to the recommended ones.
            m_firstLoad = true;
            m_buttons->updateButtonsState(ButtonsContainer::UserdefineButton);
            setContentType(QStringLiteral("user"));
            // A page of the learner before, still under way, is dropped too.
            m_pager->clear();
        });
        connect(m_conf, &QXClientConf::QXSceleChanged, this, &Scene::updateLayout);
    }
    if (m_constants) {
        connect(m_constants, &QXConstants::statusBarHeightChanged, this, &Scene::updateLayout);
    }
    m_waitPanel->setText(QStringLiteral("正在生成场景…"), QStringLiteral("请稍候，马上就好"));
    // Read when each request is built: the learner signed in then.
    m_pager->setConf(m_conf);
    m_deletePanel->setConf(m_conf);
    connect(m_pager, &ScenePager::card_added, this, &Scene::connectCard);
    connect(m_deletePanel, &DeleteScenePanel::scene_deleted, this, &Scene::onSceneDeleted);
    connect(m_pager, &ScenePager::page_received, this, &Scene::onPageReceived);
    connect(m_topicPopup, &TextTopicPopup::createPressed, this, &Scene::createSceneByText);
    m_sceneByText->setRefusalQuiet(true);
    connect(m_sceneByText, &SceneByTextRequest::succeeded, this, &Scene::onSceneCreated);
    // A refusal just brings the working view back, while a failure also shows its message in the
    // main window.
    connect(m_sceneByText, &SceneByTextRequest::refused, this, &Scene::displayContent);
    connect(m_sceneByText, &SceneByTextRequest::failed, this, [this](const QString &message) {
        displayContent();
        if (appmain *main = mainWindow()) {
            main->displayError(message);
        }
    });
    updateLayout();

    m_buttons->updateButtonsState(ButtonsContainer::UserdefineButton);
    m_pager->setExtraKeys({{QStringLiteral("type"), m_contentType}});
    // The first request goes out last, when the configuration, the type key and the signal
    // connections it depends on are in place.
    m_pager->requestPage();
}

Scene::~Scene() = default;

// Computes the vertical positions from top to bottom, each from the one above, then passes the
// list edges to the pager and the scale to the popup. layoutChanged comes last so that bindings
// read a complete set of values.
void Scene::updateLayout()
{
    // A missing or non-positive scale counts as 1, which keeps the division below defined.
    const double scale = m_conf && m_conf->QXScele() > 0 ? m_conf->QXScele() : 1.0;
    const double screenHeight = m_conf ? m_conf->QXScreenHeight() : 2134.0;
    double offset = 0;
    if (m_constants && m_constants->statusBarHeight() > 0) {
        // The allowance is taken off here and added back for m_headTop, so a known status bar puts
        // the head exactly at its scaled height: 90 at scale 0.5 is 180, offset 39, head top 180.
        // Without a status bar height the head stays at 141.
        offset = m_constants->statusBarHeight() / scale - StatusBarAllowance;
    }
    m_headTop = StatusBarAllowance + offset;
    m_barTop = m_headTop + (isHeadVisible() ? HeadHeight : 0);
    m_listTop = m_barTop + BarHeight;
    // With a height of 2134 and no status bar height, the list starts at 141 + 440 + 150 = 731 and
    // gets 2134 - 288 - 731 = 1115. A screen too short for the bars gives 0, not a negative
    // height.
    m_listHeight = qMax(0.0, screenHeight - TabBarHeight - m_listTop);
    m_waitPanelY = (screenHeight - WaitPanel::Height) / 2;
    m_pager->setListEdges(m_listTop, m_listTop + m_listHeight);
    m_topicPopup->updateSize(scale);
    emit layoutChanged();
}

int Scene::getRecommendScene()
{
    return m_pager->requestPage();
}

void Scene::removeSceneById(const QString &scId)
{
    m_pager->removeScene(scId);
}

void Scene::onSceneDeleted(const QString &scId, bool deleted)
{
    // The card goes whatever the server said; the paging index only moves
    // back when the server's list lost the scene too.
    m_pager->removeScene(scId, deleted);
}

void Scene::onPageReceived(int count)
{
    // A learner who has made no scene yet starts on the recommended ones.
    const bool noOwnScenes = m_firstLoad && count == 0 && m_pager->cards()->cardCount() == 0 &&
                             m_contentType == QLatin1String("user");
    // Cleared on the first page whatever it held, so an own list that becomes empty later does not
    // switch the category by itself.
    m_firstLoad = false;
    if (noOwnScenes) {
        pressCategory(ButtonsContainer::RecommendButton);
    }
}

// Runs for each card the pager adds. A delete click goes straight to the delete panel, whose
// scene_deleted signal leads back to onSceneDeleted(), so the card stays in the list until then.
void Scene::connectCard(SceneCard *card)
{
    connect(card, &SceneCard::scene_card_clicked, this, &Scene::start_practice_scene);
    connect(card, &SceneCard::scene_delete_clicked, m_deletePanel, &DeleteScenePanel::deleteScene);
}

// Gives the pager its button mode and request key even when the type is unchanged;
// contentTypeChanged is kept for real changes. It requests nothing, so pressCategory() calls
// reload() afterwards.
void Scene::setContentType(const QString &type)
{
    m_pager->setButtonMode(type);
    m_pager->setExtraKeys({{QStringLiteral("type"), type}});
    if (m_contentType != type) {
        m_contentType = type;
        emit contentTypeChanged();
    }
}

void Scene::pressCategory(const QString &name)
{
    // A press is the learner's own choice, so an empty page arriving later must not override it
    // with the recommended scenes.
    m_firstLoad = false;
    if (name == ButtonsContainer::ImageButton) {
        m_buttons->updateButtonsState(name);
        // The picture filter works on the cards already in the model: the content type stays and
        // no page is requested from here.
        m_pager->cards()->showOnlyPictures();
        return;
    }
    if (name != ButtonsContainer::RecommendButton && name != ButtonsContainer::UserdefineButton) {
        return;
    }
    m_buttons->updateButtonsState(name);
    setContentType(name == ButtonsContainer::RecommendButton ? QStringLiteral("system")
                                                             : QStringLiteral("user"));
    m_pager->reload();
}

void Scene::pressCamera()
{
    // The main window can be null as well as its host; both cases end in the branch below.
    AppPlugin *host = mainWindow() ? mainWindow()->host() : nullptr;
    if (!host) {
        std::fputs("###AppPlugin is unavailable\n", stdout);
        std::fflush(stdout);
        // As home says it: the press is not lost without a word.
        if (appmain *main = mainWindow()) {
            main->displayWarning(NoCameraWarning);
        }
        return;
    }
    host->getImagesByCamera();
}

void Scene::pressTopic()
{
    // Text is cleared here and not on closing, which lets displayContent() reopen the popup after
    // a failed request with the topic still in it.
    m_topicPopup->clearText();
    m_topicPopup->setTop(m_listTop);
    m_topicPopup->open();
}

int Scene::createSceneByText()
{
    const QString text = m_topicPopup->getText();
    if (text.isEmpty()) {
        // An empty topic still goes to the request object, whose return code is passed on. The
        // waiting view is not entered, so the popup stays as it is.
        const int result = m_sceneByText->createSceneByText(text);
        if (appmain *main = mainWindow()) {
            main->displayError(SceneByTextRequest::EmptyTextError);
        }
        return result;
    }
    displayWait();
    const int started = m_sceneByText->createSceneByText(text);
    if (started != 0) {
        // A request that did not start is ended here: this undoes displayWait() and reopens the
        // popup if it was open.
        displayContent();
        if (appmain *main = mainWindow()) {
            main->displayError(SceneByTextRequest::NotSentError);
        }
    }
    return started;
}

void Scene::onSceneCreated(const QString &sceneId)
{
    // Must come before displayContent(), which would otherwise reopen the popup over the practice
    // that is about to start.
    m_popupBeforeWait = false;
    displayContent();
    m_topicPopup->close();
    emit start_practice_scene(sceneId, SceneByTextRequest::SceneType);
}

void Scene::displayWait()
{
    // Has to be read before close(), or the popup would be remembered as closed and the typed
    // topic would not come back after a failure.
    m_popupBeforeWait = m_topicPopup->isOpened();
    m_topicPopup->close();
    if (m_working) {
        m_working = false;
        emit workingChanged();
    }
    m_waitPanel->setVisible(true);
    if (appmain *main = mainWindow()) {
        main->hideCommandBar();
    }
}

void Scene::displayContent()
{
    // The topic the learner typed is still there to try again.
    if (m_popupBeforeWait) {
        // Cleared before reopening, so a further displayContent() without a new wait leaves the
        // popup alone.
        m_popupBeforeWait = false;
        m_topicPopup->open();
    }
    if (!m_working) {
        m_working = true;
        emit workingChanged();
    }
    m_waitPanel->setVisible(false);
    if (appmain *main = mainWindow()) {
        main->displayCommandBar();
    }
}

// The first showing skips the refresh because the constructor has already requested a page; later
// showings ask for fresh content.
void Scene::onShown()
{
    // The cards shown last time stay until the fresh page replaces them.
    if (m_shownBefore) {
        m_pager->refresh();
    }
    m_shownBefore = true;
}
