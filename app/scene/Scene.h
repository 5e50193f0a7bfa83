#pragma once

#include "SceneNode.h"

#include <QString>

class ButtonsContainer;
class DeleteScenePanel;
class QXClientConf;
class QXConstants;
class SceneCard;
class SceneByTextRequest;
class ScenePager;
class TextTopicPopup;
class WaitPanel;

Q_MOC_INCLUDE("ButtonsContainer.h")
Q_MOC_INCLUDE("DeleteScenePanel.h")
Q_MOC_INCLUDE("ScenePager.h")
Q_MOC_INCLUDE("TextTopicPopup.h")
Q_MOC_INCLUDE("WaitPanel.h")

// The scene library, the second tab: the learner's own scenes or the
// recommended ones as cards in a paged grid, a filter that keeps the cards
// with pictures, the deletion of own scenes, and the ways to make a new
// scene (a typed topic, photos). A tapped card starts its practice.
class Scene : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the main window")
    Q_PROPERTY(ScenePager *pager READ pager CONSTANT)
    Q_PROPERTY(ButtonsContainer *buttons READ buttons CONSTANT)
    Q_PROPERTY(DeleteScenePanel *deleteScenePanel READ deleteScenePanel CONSTANT)
    Q_PROPERTY(WaitPanel *waitPanel READ waitPanel CONSTANT)
    Q_PROPERTY(TextTopicPopup *topicPopup READ topicPopup CONSTANT)
    Q_PROPERTY(QString contentType READ contentType NOTIFY contentTypeChanged)
    Q_PROPERTY(bool working READ isWorking NOTIFY workingChanged)
    Q_PROPERTY(bool headVisible READ isHeadVisible CONSTANT)
    Q_PROPERTY(double headTop READ headTop NOTIFY layoutChanged)
    Q_PROPERTY(double barTop READ barTop NOTIFY layoutChanged)
    Q_PROPERTY(double listTop READ listTop NOTIFY layoutChanged)
    Q_PROPERTY(double listHeight READ listHeight NOTIFY layoutChanged)
    Q_PROPERTY(double waitPanelY READ waitPanelY NOTIFY layoutChanged)

public:
    static inline const QString NoCameraWarning = QStringLiteral("当前设备没有可用的相机");
    static constexpr double StatusBarAllowance = 141;
    static constexpr double HeadHeight = 440;
    static constexpr double BarHeight = 150;
    static constexpr double TabBarHeight = 288;

    // conf and constants default to the process-wide objects.
    explicit Scene(QObject *parent = nullptr, QXClientConf *conf = nullptr,
                   QXConstants *constants = nullptr);
    ~Scene() override;

    // Requests the next page of the current content type.
    Q_INVOKABLE int getRecommendScene();
    // Discards the first card of that scene id.
    Q_INVOKABLE void removeSceneById(const QString &scId);

    // A button of the category bar, by node name.
    Q_INVOKABLE void pressCategory(const QString &name);
    // The camera creation button.
    Q_INVOKABLE void pressCamera();
    // The topic creation button: opens the text-topic popup, emptied, with
    // its top at the list's top.
    Q_INVOKABLE void pressTopic();
    // The popup's create button: asks the server for a scene about the
    // topic; 0 when sent, -1 for an empty topic, else the request's code.
    Q_INVOKABLE int createSceneByText();

    ScenePager *pager() const { return m_pager; }
    ButtonsContainer *buttons() const { return m_buttons; }
    DeleteScenePanel *deleteScenePanel() const { return m_deletePanel; }
    WaitPanel *waitPanel() const { return m_waitPanel; }
    TextTopicPopup *topicPopup() const { return m_topicPopup; }
    SceneByTextRequest *sceneByTextRequest() const { return m_sceneByText; }
    QString contentType() const { return m_contentType; }
    bool isWorking() const { return m_working; }
    bool isHeadVisible() const { return true; }
    double headTop() const { return m_headTop; }
    double barTop() const { return m_barTop; }
    double listTop() const { return m_listTop; }
    double listHeight() const { return m_listHeight; }
    double waitPanelY() const { return m_waitPanelY; }

    // The waiting view (busy overlay, tab bar hidden) and the working view.
    void displayWait();
    void displayContent();

signals:
    void contentTypeChanged();
    void workingChanged();
    void layoutChanged();

protected:
    void onShown() override;

private:
    void updateLayout();
    void connectCard(SceneCard *card);
    void setContentType(const QString &type);
    void onSceneDeleted(const QString &scId, bool deleted);
    void onPageReceived(int count);
    void onSceneCreated(const QString &sceneId);

    QXClientConf *m_conf;
    QXConstants *m_constants;
    ScenePager *m_pager;
    ButtonsContainer *m_buttons;
    DeleteScenePanel *m_deletePanel;
    WaitPanel *m_waitPanel;
    TextTopicPopup *m_topicPopup;
    SceneByTextRequest *m_sceneByText;
    // Whether the popup was open when the waiting view hid it.
    bool m_popupBeforeWait = false;
    QString m_contentType = QStringLiteral("user");
    bool m_working = true;
    bool m_shownBefore = false;
    // Until the first page of own scenes has come.
    bool m_firstLoad = true;
    double m_headTop = StatusBarAllowance;
    double m_barTop = StatusBarAllowance + HeadHeight;
    double m_listTop = StatusBarAllowance + HeadHeight + BarHeight;
    double m_listHeight = 0;
    double m_waitPanelY = 0;
};
