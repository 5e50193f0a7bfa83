#pragma once

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QString>

class EndPanel;
class LoadState;
class QXClientConf;
class QXHttpRequest;
class SceneCard;
class SceneCardModel;

Q_MOC_INCLUDE("EndPanel.h")
Q_MOC_INCLUDE("LoadState.h")
Q_MOC_INCLUDE("SceneCardModel.h")

// A paged grid of scene cards: asks the server for 10 scenes at a time,
// makes a card of each summary, and asks for the next page when the
// end-of-list panel comes into view at the bottom of the list. The scene
// library, the favorites and the practice history each hold one.
//
// Every request carries the reload it belongs to: a reply that arrives after
// a reload (a category switch, the screen shown again) is dropped, and the
// first page of the current list is asked for instead. A page that fails
// stays asked for: the list keeps its cards and shows the failure with a
// retry that asks for the same page again.
//
// A refresh (the same list shown again) keeps the cards on screen until the
// fresh first page is in, and then puts that page in their place: a card
// whose scene is still listed, of the same type and picture, stays and takes
// the summary's new details, so a list that did not change is left as drawn.
class ScenePager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a scene list")
    Q_PROPERTY(SceneCardModel *cards READ cards CONSTANT)
    Q_PROPERTY(EndPanel *endPanel READ endPanel CONSTANT)
    Q_PROPERTY(bool emptyPanelVisible READ isEmptyPanelVisible NOTIFY emptyPanelVisibleChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(LoadState *load READ load CONSTANT)

public:
    static constexpr int PageSize = 10;
    // The end panel asks for the next page when its top is this close to the
    // bottom of the list.
    static constexpr double EndMargin = 90.0;

    struct Setup
    {
        QString path;        // "/logic/content/getRecommendScene"
        QString requestName; // "getRecommendScene", in the log texts
        QString buttonMode;  // "system", "user" or "history"
        // Whether a malformed or failed reply shows the empty-list panel.
        bool emptyPanelOnFailure = true;
    };

    explicit ScenePager(const Setup &setup, QObject *parent = nullptr);
    ~ScenePager() override;

    // The user and the server are read from the configuration each time a
    // page is asked for (the learner signed in then) ...
    void setConf(QXClientConf *conf) { m_conf = conf; }
    // ... or fixed, when there is no configuration.
    void setUser(const QString &userId, const QString &serverUrl);
    QString userId() const;
    QString serverUrl() const;
    // Keys sent beside "userId", "start" and "count" (the library's "type").
    void setExtraKeys(const QJsonObject &keys) { m_extraKeys = keys; }
    void setButtonMode(const QString &mode) { m_setup.buttonMode = mode; }
    QString buttonMode() const { return m_setup.buttonMode; }
    // The list's visible rectangle, top and bottom in screen design units.
    void setListEdges(double top, double bottom);

    // Asks for the next page (start = current index); the request's code.
    int requestPage();
    // Current index 0, all-fetched clear, every card discarded, page 1 asked.
    void reload();
    // Page 1 asked again; the cards stay until it is in and then give way to it.
    void refresh();
    // Every card and picture discarded and any reply under way dropped,
    // nothing asked (another learner signed in).
    void clear();
    // A refresh's page is asked for or under way.
    bool isRefreshing() const { return m_refreshing; }
    // Discards the first card of that scene id. When the server's list lost
    // it too, the index moves back by one so that the next page skips nothing.
    bool removeScene(const QString &scId, bool goneFromServer = true);
    // A scene left the server's list (or came back to it) while its card
    // stays: the next page starts one earlier (or later), so no scene is
    // skipped or shown twice.
    void sceneLeftList(bool left);

    SceneCardModel *cards() const { return m_cards; }
    EndPanel *endPanel() const { return m_endPanel; }
    LoadState *load() const { return m_load; }
    bool isEmptyPanelVisible() const { return m_emptyPanel; }
    bool isLoading() const;
    int currentIndex() const { return m_currentIndex; }
    bool isAllFetched() const { return m_allFetched; }
    QXHttpRequest *request() const { return m_request; }

    void onScrollEndReached(double positionY);

signals:
    void emptyPanelVisibleChanged();
    void loadingChanged();
    // A card was made and filled; the screen connects its events.
    void card_added(SceneCard *card);
    // A page was received and its cards added.
    void page_received(int count);

private:
    void onReply(int transferResult, int httpStatus, const QByteArray &body);
    void setEmptyPanel(bool visible);
    SceneCard *makeCard(const QString &type) const;
    // A shown card that can show this summary as it is (same scene, type
    // and picture), taken out of `cards`; null when none can.
    static SceneCard *takeReusable(QList<SceneCard *> &cards, const QJsonObject &summary);
    void startOver();

    Setup m_setup;
    QXHttpRequest *m_request;
    // Made before the cards, so that it goes before them too.
    class ScenePictureShare *m_pictures;
    SceneCardModel *m_cards;
    EndPanel *m_endPanel;
    LoadState *m_load;
    QXClientConf *m_conf = nullptr;
    QString m_userId;
    QString m_serverUrl;
    QJsonObject m_extraKeys;
    double m_listTop = 0.0;
    double m_listBottom = 0.0;
    int m_currentIndex = 0;
    bool m_allFetched = false;
    bool m_emptyPanel = false;
    bool m_refreshing = false;
    // Which reload the list is in, and which one the outstanding request was made in.
    quint64 m_generation = 0;
    quint64 m_requestGeneration = 0;
};
