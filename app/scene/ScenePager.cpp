#include "ScenePager.h"

#include "EndPanel.h"
#include "LoadState.h"
#include "QXClientConf.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "SceneCard.h"
#include "SceneCardModel.h"
#include "TextSceneCard.h"
#include "TextSceneCardV1.h"

#include "ScenePictureShare.h"

#include <QJsonArray>
#include <QUrl>
#include <algorithm>

ScenePager::ScenePager(const Setup &setup, QObject *parent)
    : QObject(parent), m_setup(setup), m_request(new QXHttpRequest(this)),
      m_pictures(new ScenePictureShare(this)), m_cards(new SceneCardModel(this)),
      m_endPanel(new EndPanel(this)), m_load(new LoadState(this))
{
    connect(m_load, &LoadState::retry_requested, this, [this] {
        if (!m_request->isBusy()) {
            requestPage();
        }
    });
    m_request->setMaxBodyBytes(QXHttpRequest::MaxListBodyBytes);
    connect(m_request, &QXHttpRequest::completed, this, &ScenePager::onReply);
    connect(m_request, &QXHttpRequest::busyChanged, this, &ScenePager::loadingChanged);
    connect(m_endPanel, &EndPanel::scroll_end_reached, this, &ScenePager::onScrollEndReached);
}

ScenePager::~ScenePager() = default;

void ScenePager::setUser(const QString &userId, const QString &serverUrl)
{
    m_userId = userId;
    m_serverUrl = serverUrl;
}

QString ScenePager::userId() const
{
    return m_conf ? m_conf->QXUserId() : m_userId;
}

QString ScenePager::serverUrl() const
{
    return m_conf ? m_conf->QXLogicServerUrl() : m_serverUrl;
}

void ScenePager::setListEdges(double top, double bottom)
{
    m_listTop = top;
    m_listBottom = bottom;
}

bool ScenePager::isLoading() const
{
    return m_request->isBusy();
}

int ScenePager::requestPage()
{
    m_endPanel->displayWait();
    QJsonObject body = m_extraKeys;
    body.insert(QStringLiteral("userId"), userId());
    body.insert(QStringLiteral("start"), m_currentIndex);
    body.insert(QStringLiteral("count"), PageSize);
    const int started = m_request->postJson(QUrl(serverUrl() + m_setup.path), body);
    if (started != QXHttpRequest::Started) {
        qCCritical(lcScene).noquote()
            << QStringLiteral("##An error occurred in the %1 HTTP request.")
                   .arg(m_setup.requestName);
        if (started != QXHttpRequest::ErrorBusy) {
            m_endPanel->hideWait();
            m_load->failStart();
        }
    } else {
        m_requestGeneration = m_generation;
        m_load->begin();
    }
    return started;
}

void ScenePager::reload()
{
    ++m_generation;
    m_currentIndex = 0;
    m_allFetched = false;
    m_pictures->clear();
    m_cards->clear();
    if (m_request->isBusy()) {
        // The reply under way belongs to the list before this reload: it is
        // dropped when it arrives, and page 1 asked for then.
        m_endPanel->displayWait();
        return;
    }
    requestPage();
}

void ScenePager::sceneLeftList(bool left)
{
    if (left && m_currentIndex > 0) {
        --m_currentIndex;
    } else if (!left) {
        ++m_currentIndex;
    }
}

bool ScenePager::removeScene(const QString &scId, bool goneFromServer)
{
    if (!m_cards->removeScene(scId)) {
        return false;
    }
    if (goneFromServer && m_currentIndex > 0) {
        --m_currentIndex;
    }
    setEmptyPanel(m_cards->cardCount() == 0);
    return true;
}

void ScenePager::onScrollEndReached(double positionY)
{
    // A page under way: its arrival re-arms the panel, which then asks again
    // if it is still in view.
    if (m_allFetched || m_request->isBusy()) {
        return;
    }
    // The panel's top near the bottom of the list, or the whole panel inside
    // it (a list shorter than the screen, or a fling that carried it past
    // the last 90 units in one frame).
    const bool atBottom = positionY + EndMargin > m_listBottom;
    const bool inside = positionY >= m_listTop && positionY < m_listBottom;
    if (atBottom || inside) {
        requestPage();
    }
}

void ScenePager::onReply(int transferResult, int, const QByteArray &body)
{
    if (m_requestGeneration != m_generation) {
        // A reply of another category or of an earlier reload.
        requestPage();
        return;
    }
    const QString name = m_setup.requestName;
    m_endPanel->hideWait();
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcScene).noquote()
            << QStringLiteral("##server failed to handle %1 request,error").arg(name);
        m_load->failTransfer(transferResult);
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in %1 request:{0}").arg(name), QString(),
        QStringLiteral("##server failed to handle %1 request,error: {0}").arg(name),
        QStringLiteral("ErrorMsg")};
    const auto result =
        QXReplyCheck::check(body, wording, lcScene(), {QStringLiteral("SceneInfoItems")});
    if (result.outcome == QXReplyCheck::Outcome::NotJson) {
        m_load->failReply(result);
        return;
    }
    const QJsonValue items = result.reply.value(QLatin1String("SceneInfoItems"));
    if (!result.ok() || !items.isArray()) {
        if (result.ok()) {
            qCCritical(lcScene).noquote() << QXReplyCheck::fill(wording.notJson, body);
            m_load->failReply({QXReplyCheck::Outcome::MissingKey, {}, -1, {}});
        } else {
            m_load->failReply(result);
        }
        if (m_setup.emptyPanelOnFailure) {
            setEmptyPanel(true);
        }
        return;
    }
    m_load->succeed();
    const QJsonArray summaries = items.toArray();
    // A page longer than asked for is cut to the page asked for; the next
    // page starts after what was shown.
    const qsizetype taken = std::min<qsizetype>(summaries.size(), PageSize);
    if (summaries.size() > PageSize) {
        qCWarning(lcScene).noquote()
            << QStringLiteral("##page of %1 scenes cut to the %2 asked for")
                   .arg(summaries.size())
                   .arg(PageSize);
    }
    m_currentIndex += int(taken);
    if (summaries.size() < PageSize) {
        m_allFetched = true;
    }
    int skipped = 0;
    for (qsizetype i = 0; i < taken; ++i) {
        const QJsonValue summary = summaries.at(i);
        SceneCard *card = makeCard(summary.toObject().value(QLatin1String("type")).toString());
        card->updateButtons(m_setup.buttonMode);
        if (m_conf) {
            card->place(m_conf);
        } else {
            card->place(m_userId, m_serverUrl);
        }
        card->sharePictures(m_pictures);
        // A summary of the wrong shape would be a blank card with working
        // buttons: it is left out.
        if (!card->fillFrom(summary)) {
            delete card;
            ++skipped;
            continue;
        }
        m_cards->append(card);
        emit card_added(card);
    }
    if (skipped > 0) {
        qCCritical(lcScene).noquote()
            << QStringLiteral("##%1 of %2 scene summaries of the wrong shape skipped")
                   .arg(skipped)
                   .arg(taken);
    }
    setEmptyPanel(m_cards->cardCount() == 0);
    m_endPanel->rearm();
    emit page_received(int(taken));
}

SceneCard *ScenePager::makeCard(const QString &type) const
{
    if (type != QLatin1String("TEXT")) {
        return new SceneCard;
    }
    // The lists of favorite buttons show a text scene in full detail.
    if (m_setup.buttonMode == QLatin1String("system")) {
        return new TextSceneCardV1;
    }
    return new TextSceneCard;
}

void ScenePager::setEmptyPanel(bool visible)
{
    if (m_emptyPanel != visible) {
        m_emptyPanel = visible;
        emit emptyPanelVisibleChanged();
    }
}
