#include "SceneListScreen.h"

#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHttpRequest.h"
#include "SceneCard.h"
#include "ScenePager.h"

SceneListScreen::SceneListScreen(const QString &path, const QString &requestName,
                                 const QString &buttonMode, bool emptyPanelOnFailure,
                                 QObject *parent, QXClientConf *conf, QXConstants *constants)
    : SceneNode(parent), m_conf(conf ? conf : QXClientConf::instance()),
      m_constants(constants ? constants : QXConstants::instance()),
      m_pager(new ScenePager({path, requestName, buttonMode, emptyPanelOnFailure}, this))
{
    if (m_conf) {
        connect(m_conf, &QXClientConf::QXScreenHeightChanged, this, &SceneListScreen::updateLayout);
        connect(m_conf, &QXClientConf::QXSceleChanged, this, &SceneListScreen::updateLayout);
    }
    m_pager->setConf(m_conf);
    connect(m_pager, &ScenePager::card_added, this, &SceneListScreen::connectCard);
    updateLayout();
    m_pager->requestPage();
}

SceneListScreen::~SceneListScreen() = default;

QString SceneListScreen::userId() const
{
    return m_conf ? m_conf->QXUserId() : QString();
}

QString SceneListScreen::serverUrl() const
{
    return m_conf ? m_conf->QXLogicServerUrl() : QString();
}

void SceneListScreen::updateLayout()
{
    const double scale = m_conf && m_conf->QXScele() > 0 ? m_conf->QXScele() : 1.0;
    const double screenHeight = m_conf ? m_conf->QXScreenHeight() : 2134.0;
    double offset = 0;
    if (m_constants && m_constants->statusBarHeight() > 0) {
        offset = m_constants->statusBarHeight() / scale - StatusBarAllowance;
    }
    m_titleTop = StatusBarAllowance + offset;
    m_listTop = m_titleTop + TitleHeight;
    m_listHeight = qMax(0.0, screenHeight - m_listTop);
    m_pager->setListEdges(m_listTop, m_listTop + m_listHeight);
    emit layoutChanged();
}

void SceneListScreen::connectCard(SceneCard *card)
{
    connect(card, &SceneCard::scene_card_clicked, this, &SceneListScreen::onCardTapped);
}

void SceneListScreen::stopRequests()
{
    m_pager->request()->cancel();
}

void SceneListScreen::releaseBack()
{
    if (leaveTo(QXConstants::QXMINE_SCENE_NAME)) {
        stopRequests();
    }
}

bool SceneListScreen::handleBack()
{
    releaseBack();
    return true;
}
