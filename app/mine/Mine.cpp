/*
 * Drives the personal tab: it fetches the user record, opens the account screens and popups, and
 * signs the learner out. The shown values are not kept here. A fetched record goes into
 * QXClientConf, whose change signals are forwarded as this screen's own, and the getters then read
 * the configuration again. m_load follows each fetch from start to outcome, and m_userInfoRequest
 * allows for one fetch at a time, so its busy state is checked before a new one.
 */
#include "Mine.h"

#include "AppPlugin.h"
#include "CommandBar.h"
#include "DeleteUserPopupPanel.h"
#include "LoadState.h"
#include "MineMenuPanel.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "UserNamePopuppanel.h"
#include "appmain.h"

#include <QJsonObject>
#include <QMetaObject>
#include <QUrl>

Mine::Mine(QObject *parent)
    : SceneNode(parent), m_load(new LoadState(this)), m_menu(new MineMenuPanel(this)),
      m_namePopup(new UserNamePopuppanel(this)), m_deletePopup(new DeleteUserPopupPanel(this))
{
    // A retry during a running fetch is dropped, since the answer on its way will settle the load
    // state anyway.
    connect(m_load, &LoadState::retry_requested, this, [this] {
        if (!m_userInfoRequest.isBusy()) {
            getUserInfo();
        }
    });
    connect(&m_userInfoRequest, &QXHttpRequest::completed, this, &Mine::onUserInfoCompleted);
    connect(&m_userInfoRequest, &QXHttpRequest::busyChanged, this, &Mine::loadingChanged);

    if (QXClientConf *conf = QXClientConf::instance()) {
        connect(conf, &QXClientConf::QXNicknameChanged, this, &Mine::shownNameChanged);
        connect(conf, &QXClientConf::QXUserIdChanged, this, &Mine::shownNameChanged);
        connect(conf, &QXClientConf::QXUserLevelChanged, this, &Mine::levelChanged);
        connect(conf, &QXClientConf::QXUserIsTestedChanged, this, &Mine::testStateChanged);
        connect(conf, &QXClientConf::QXScreenHeightChanged, this, &Mine::listHeightChanged);
        // levelLine is put together from the level, the test state and whether a record is there,
        // so a change of any of the three has to announce it. Leaving one out would keep an old
        // line on the screen.
        connect(conf, &QXClientConf::QXUserLevelChanged, this, &Mine::levelLineChanged);
        connect(conf, &QXClientConf::QXUserIsTestedChanged, this, &Mine::levelLineChanged);
        connect(conf, &QXClientConf::QXUserInfoChanged, this, &Mine::levelLineChanged);
    }

    connect(m_menu, &MineMenuPanel::button_contact_us_clicked, this,
            [this] { openScreen(ContactName); });
    connect(m_menu, &MineMenuPanel::button_about_app_clicked, this,
            [this] { openScreen(AboutName); });
    connect(m_menu, &MineMenuPanel::button_private_agreement_clicked, this,
            &Mine::displayAgreement);
    // The menu row only opens the popup; the deletion is sent from its releaseConfirm.
    connect(m_menu, &MineMenuPanel::button_deleteUser_clicked, m_deletePopup,
            &DeleteUserPopupPanel::open);
    connect(m_menu, &MineMenuPanel::button_english_test_clicked, this, &Mine::openLevelTest);
    connect(m_deletePopup, &DeleteUserPopupPanel::signal_qx_logout, this, &Mine::logout);
    // The new nickname shows at once, from the server's record.
    connect(m_namePopup, &UserNamePopuppanel::nickname_changed, this, &Mine::updateUserInfo);

    // Comes last so that the completion handler is connected and m_load exists before the first
    // request starts or fails to start.
    updateUserInfo();
}

Mine::~Mine() = default;

QString Mine::shownNameOf(const QString &nickname, const QString &userId)
{
    return nickname.isEmpty() ? userId : nickname;
}

QString Mine::shownName() const
{
    const QXClientConf *conf = QXClientConf::instance();
    return conf ? shownNameOf(conf->QXNickname(), conf->QXUserId()) : QString();
}

QString Mine::level() const
{
    const QXClientConf *conf = QXClientConf::instance();
    return conf ? conf->QXUserLevel() : QString();
}

QString Mine::testState() const
{
    const QXClientConf *conf = QXClientConf::instance();
    return conf && conf->QXUserIsTested() ? QStringLiteral("已完成水平测试")
                                          : QStringLiteral("尚未进行水平测试");
}

QString Mine::levelLine() const
{
    const QXClientConf *conf = QXClientConf::instance();
    if (!conf || !conf->hasUserInfo()) {
        return UnknownLevelLine;
    }
    return QStringLiteral("练习等级 ") + level() + QStringLiteral("　·　") + testState();
}

double Mine::listHeight() const
{
    const QXClientConf *conf = QXClientConf::instance();
    return (conf ? conf->QXScreenHeight() : 1800.0) - CommandBar::Height;
}

void Mine::updateUserInfo()
{
    getUserInfo();
}

bool Mine::getUserInfo()
{
    const QXClientConf *conf = QXClientConf::instance();
    const QString baseUrl = conf ? conf->QXLogicServerUrl() : QString();
    const QString userId = conf ? conf->QXUserId() : QString();
    const int started = m_userInfoRequest.postJson(QUrl(baseUrl + UserInfoPath),
                                                   QJsonObject{{QStringLiteral("userId"), userId}});
    // Two cases end here. If an earlier request is still running, the load state is left to that
    // request's answer; marking a failure now would be wrong while the record may yet arrive. If
    // nothing is running, no completion will follow, so the failure has to be recorded at once.
    if (started != QXHttpRequest::Started) {
        qCCritical(lcMine) << "An error occurred in the getUserInfo HTTP request.";
        if (!m_userInfoRequest.isBusy()) {
            m_load->failStart();
        }
        return false;
    }
    m_load->begin();
    return true;
}

void Mine::onHidden()
{
    m_namePopup->releaseClose();
    m_deletePopup->releaseCancel(); // a deletion on its way still decides
}

void Mine::onShown()
{
    // A fetch already on its way brings the record all the same.
    if (!m_userInfoRequest.isBusy()) {
        updateUserInfo();
    }
}

void Mine::onUserInfoCompleted(int transferResult, int /*httpStatus*/, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        // The screen keeps what it shows, and says the record did not come.
        m_load->failTransfer();
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getUserInfo request:{0}"), QString(),
        QStringLiteral("##server failed to getUserInfo request,error: {0}"),
        QStringLiteral("errorMsg")};
    const QXReplyCheck::Result result = QXReplyCheck::check(body, wording, lcMine());
    // A completed transfer can still carry a reply that fails the check. The configuration is then
    // left untouched, so the values shown so far stay, and the load state receives the check's
    // result.
    if (!result.ok()) {
        m_load->failReply(result);
        return;
    }
    m_load->succeed();
    const QJsonValue userInfo = result.reply.value(QLatin1String("userInfo"));
    if (QXClientConf *conf = QXClientConf::instance()) {
        // Takes the nickname with the other values, each only when present.
        conf->updateUserInfo(userInfo);
    }
}

void Mine::releaseName()
{
    m_namePopup->open();
}

void Mine::pressEntry(int entry, bool mouse)
{
    // The entry is remembered because the release must name the same one. No position is handed to
    // the tap rule here or on release, so a drag of the list has to be reported through
    // cancelEntry.
    m_pressedEntry = entry;
    m_entryTapRule.press({}, mouse ? TapRule::Pointer::LeftMouse : TapRule::Pointer::Touch);
}

void Mine::releaseEntry(int entry)
{
    // release() stands first in the condition so that the rule's press is ended even when the
    // entries differ. Pressing HistoryEntry (1) and releasing on FavoritesEntry (2) gives 2 != 1,
    // and nothing opens.
    const bool tap = m_entryTapRule.release() && entry == m_pressedEntry;
    m_pressedEntry = -1;
    if (tap) {
        openEntry(entry);
    }
}

void Mine::cancelEntry()
{
    m_pressedEntry = -1;
    m_entryTapRule.cancel();
}

void Mine::openEntry(int entry)
{
    // The entry arrives from the view as a plain int, so a value outside the enum is possible and
    // is ignored.
    switch (entry) {
    case SettingsEntry:
        openScreen(SettingName);
        break;
    case HistoryEntry:
        openScreen(HistoryName);
        break;
    case FavoritesEntry:
        openScreen(FavoriteName);
        break;
    case WeakSoundsEntry:
        openScreen(WeakSoundsName);
        break;
    default:
        break;
    }
}

bool Mine::handleBack()
{
    // One key press deals with one popup, the name popup first. While a deletion is on its way its
    // popup cannot be cancelled, so the key is reported as not handled.
    if (m_namePopup->isOpened()) {
        m_namePopup->releaseClose();
        return true;
    }
    if (m_deletePopup->isOpened() && !m_deletePopup->isBusy()) {
        m_deletePopup->releaseCancel();
        return true;
    }
    return false;
}

void Mine::releaseLogout()
{
    logout();
}

void Mine::logout()
{
    // Reached both from the sign-out button and after a confirmed account deletion. Each step
    // checks only what it needs itself, so a missing host or configuration does not keep the login
    // screen from being shown.
    appmain *main = mainWindow();
    if (main && main->host()) {
        main->host()->userLogout();
    }
    if (QXClientConf *conf = QXClientConf::instance()) {
        conf->setIsLoginNeed(true);
        // A failed save is logged but does not stop the sign-out: the flag is already set in
        // memory.
        if (!conf->saveIsLoginNeed(true)) {
            qCCritical(lcMine) << "##failed to save the sign-out in" << conf->loginConfigPath();
        }
    }
    if (main) {
        // The next learner starts on home, as at start.
        main->commandBar()->showTabOf(QXConstants::QXHOME_SCENE_NAME);
        main->display(QXConstants::QXLOGIN_SCENE_NAME);
    }
}

SceneNode *Mine::openScreen(const QString &name)
{
    appmain *main = mainWindow();
    if (!main) {
        return nullptr;
    }
    // Looking the name up first means an unknown screen is logged and the learner stays where they
    // are.
    if (!main->screenFactory().find(name)) {
        qCWarning(lcMine).noquote() << "##this build has no screen" << name;
        return nullptr;
    }
    SceneNode *node = main->createScreen(name);
    if (!node) {
        return nullptr;
    }
    // Screens that can be left to more than one place return here.
    if (node->metaObject()->indexOfProperty("backNodeName") >= 0) {
        node->setProperty("backNodeName", QXConstants::QXMINE_SCENE_NAME);
    }
    // Shown last, so that the back target is in place before the screen appears.
    main->display(node->name());
    return node;
}

// Takes the same steps as openScreen but cannot use it, because openScreen displays the screen at
// once and the first test item has to be asked for before that.
void Mine::openLevelTest()
{
    appmain *main = mainWindow();
    if (!main || !main->screenFactory().find(LevelTestName)) {
        qCWarning(lcMine).noquote() << "##this build has no screen" << LevelTestName;
        return;
    }
    SceneNode *test = main->createScreen(LevelTestName);
    if (!test) {
        return;
    }
    if (test->metaObject()->indexOfProperty("backNodeName") >= 0) {
        test->setProperty("backNodeName", QXConstants::QXMINE_SCENE_NAME);
    }
    // Called by name, so this class needs no knowledge of the test screen's type, and a screen
    // without the method is still shown. The lookup needs the full signature with parentheses,
    // while invokeMethod takes the bare name.
    if (test->metaObject()->indexOfMethod("getFirstTestItem()") >= 0) {
        QMetaObject::invokeMethod(test, "getFirstTestItem");
    }
    main->display(test->name());
}

void Mine::displayAgreement()
{
    appmain *main = mainWindow();
    if (main && main->host()) {
        main->host()->displayAgreementDocInMine();
    }
}
