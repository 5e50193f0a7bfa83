#pragma once

#include "SceneNode.h"

class QXClientConf;
class QXConstants;
class SceneCard;
class ScenePager;

Q_MOC_INCLUDE("ScenePager.h")

// A screen of the personal area that lists scenes as cards in a paged grid
// under a title row (the favorites and the practice history). It is made
// for one opening: it loads from the first page when created, and leaving it
// shows the personal screen and discards it.
class SceneListScreen : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the personal screen")
    Q_PROPERTY(ScenePager *pager READ pager CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(double titleTop READ titleTop NOTIFY layoutChanged)
    Q_PROPERTY(double listTop READ listTop NOTIFY layoutChanged)
    Q_PROPERTY(double listHeight READ listHeight NOTIFY layoutChanged)

public:
    static constexpr double StatusBarAllowance = 141;
    static constexpr double TitleHeight = 160;

    ~SceneListScreen() override;

    ScenePager *pager() const { return m_pager; }
    virtual QString emptyText() const = 0;
    double titleTop() const { return m_titleTop; }
    double listTop() const { return m_listTop; }
    double listHeight() const { return m_listHeight; }

    // The back button; the system back key does the same.
    Q_INVOKABLE void releaseBack();
    bool handleBack() override;

signals:
    void layoutChanged();

protected:
    SceneListScreen(const QString &path, const QString &requestName, const QString &buttonMode,
                    bool emptyPanelOnFailure, QObject *parent, QXClientConf *conf,
                    QXConstants *constants);
    virtual void onCardTapped(const QString &scId, const QString &sceneType) = 0;
    virtual void connectCard(SceneCard *card);
    // Drops the requests under way, so that no reply reaches a screen that was left.
    virtual void stopRequests();
    // The configuration's values now.
    QString userId() const;
    QString serverUrl() const;

private:
    void updateLayout();

    QXClientConf *m_conf;
    QXConstants *m_constants;
    ScenePager *m_pager;
    double m_titleTop = StatusBarAllowance;
    double m_listTop = StatusBarAllowance + TitleHeight;
    double m_listHeight = 0;
};
