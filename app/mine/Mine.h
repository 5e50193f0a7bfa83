#pragma once

#include "QXHttpRequest.h"
#include "SceneNode.h"
#include "TapRule.h"

#include <QString>

class DeleteUserPopupPanel;
class LoadState;
class MineMenuPanel;
class UserNamePopuppanel;

Q_MOC_INCLUDE("DeleteUserPopupPanel.h")
Q_MOC_INCLUDE("LoadState.h")
Q_MOC_INCLUDE("MineMenuPanel.h")
Q_MOC_INCLUDE("UserNamePopuppanel.h")

// The personal tab: who is signed in (the nickname, else the phone number),
// the level and whether the level test is done, and the way to everything
// about the account: nickname, practice settings, practice history,
// favorites, the level test, the user agreement, the contact and about
// screens, account deletion and sign-out.
//
// The user record is fetched when the screen is made and each time it comes
// into view. The entries of the scroll list act on a short press only (a
// drag of the list opens nothing); the menu has its own tap rule.
class Mine : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the main window")

    Q_PROPERTY(QString shownName READ shownName NOTIFY shownNameChanged)
    Q_PROPERTY(QString level READ level NOTIFY levelChanged)
    Q_PROPERTY(QString testState READ testState NOTIFY testStateChanged)
    Q_PROPERTY(QString levelLine READ levelLine NOTIFY levelLineChanged)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(MineMenuPanel *menu READ menu CONSTANT)
    Q_PROPERTY(UserNamePopuppanel *namePopup READ namePopup CONSTANT)
    Q_PROPERTY(DeleteUserPopupPanel *deletePopup READ deletePopup CONSTANT)
    Q_PROPERTY(double listHeight READ listHeight NOTIFY listHeightChanged)

public:
    static inline const QString UserInfoPath = QStringLiteral("/logic/user/getUserInfo");
    // Screens opened from here, each made fresh for one opening.
    static inline const QString SettingName = QStringLiteral("Setting");
    static inline const QString HistoryName = QStringLiteral("UserHistory");
    static inline const QString FavoriteName = QStringLiteral("UserFavorite");
    static inline const QString LevelTestName = QStringLiteral("QXLevelTest");
    static inline const QString ContactName = QStringLiteral("ContactUs");
    static inline const QString AboutName = QStringLiteral("AppInfo");
    static inline const QString WeakSoundsName = QStringLiteral("WeakSounds");

    // The entries of the scroll list that act on a short press.
    enum Entry
    {
        SettingsEntry,
        HistoryEntry,
        FavoritesEntry,
        WeakSoundsEntry,
    };
    Q_ENUM(Entry)

    explicit Mine(QObject *parent = nullptr);
    ~Mine() override;

    // The nickname when there is one, else the signed-in phone number.
    static QString shownNameOf(const QString &nickname, const QString &userId);

    // Fetches the user record and redraws when it arrives.
    Q_INVOKABLE void updateUserInfo();
    // Sends the user-record request; false when it could not start.
    Q_INVOKABLE bool getUserInfo();

    // The learner's input.
    Q_INVOKABLE void releaseName();
    // mouse: a real mouse's button, not a touch.
    Q_INVOKABLE void pressEntry(int entry, bool mouse = false);
    Q_INVOKABLE void releaseEntry(int entry);
    Q_INVOKABLE void cancelEntry();
    Q_INVOKABLE void releaseLogout();

    // Signs out: the host's sign-out, the sign-in marked as needed in
    // "qxlogin.cfg", then the phone-number screen.
    void logout();

    // Without a host the system back key closes an open popup.
    bool handleBack() override;

    QString shownName() const;
    QString level() const;
    QString testState() const;
    // "练习等级 <level>　·　<test state>" once the learner's record is in;
    // until then a placeholder, not a level nobody told the app.
    QString levelLine() const;
    static inline const QString UnknownLevelLine =
        QStringLiteral("练习等级　·　水平测试情况暂未获取");
    LoadState *load() const { return m_load; }
    bool isLoading() const { return m_userInfoRequest.isBusy(); }
    MineMenuPanel *menu() const { return m_menu; }
    UserNamePopuppanel *namePopup() const { return m_namePopup; }
    DeleteUserPopupPanel *deletePopup() const { return m_deletePopup; }
    // The scroll list's height: the visible height above the tab bar.
    double listHeight() const;
    TapRule &entryTapRule() { return m_entryTapRule; }

signals:
    void shownNameChanged();
    void levelChanged();
    void testStateChanged();
    void levelLineChanged();
    void loadingChanged();
    void listHeightChanged();

protected:
    void onShown() override;
    // Leaving the tab closes its popups: they belong to this screen.
    void onHidden() override;

private:
    void onUserInfoCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void openEntry(int entry);
    // A new screen of that name, appended and shown; its back target set
    // when it has one. nullptr when this build has no such screen.
    SceneNode *openScreen(const QString &name);
    void openLevelTest();
    void displayAgreement();

    QXHttpRequest m_userInfoRequest;
    LoadState *m_load;
    MineMenuPanel *m_menu;
    UserNamePopuppanel *m_namePopup;
    DeleteUserPopupPanel *m_deletePopup;
    TapRule m_entryTapRule{false};
    int m_pressedEntry = -1;
};
