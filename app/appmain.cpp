/*
 * Routes between the screens, the host and the signed-in user's record. Screens live in one list,
 * are found by name and, if registered as Kept, are created on first use; display() then hides the
 * others and shows the one asked for. Host events and screen signals arrive as slots that pick a
 * target screen, hand it data through a small interface found by dynamic_cast, and call display().
 * The current name is shared state: the back key and the return from a practice both depend on it.
 * The account check runs beside this and changes the screen only when the server refuses the
 * account.
 */
#include "appmain.h"

#include "AdditionalResourcePackage.h"
#include "AlertPanel.h"
#include "AppPlugin.h"
#include "CommandBar.h"
#include "ContentTarget.h"
#include "LoadState.h"
#include "PhotoCropTarget.h"
#include "PhotoTranslationTarget.h"
#include "PracticeTarget.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "SceneNode.h"
#include "SceneNodeModel.h"
#include "SignInCodeTarget.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString UserInfoPath = QStringLiteral("/logic/user/getUserInfo");
const QString TranslateMode = QStringLiteral("TRANSLATE");
const QString AgreementInMine = QStringLiteral("AGREEMENT_IN_MINE");

// A text value of a host record, or an empty text when the key is missing
// or holds something else.
QString textValue(const QVariantMap &info, const QString &key)
{
    // The type is compared rather than converted, so a phoneNumber delivered as a number gives an
    // empty text, not its digits.
    const QVariant value = info.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

// Members are initialised in the order of their declaration, so m_conf has to stay declared before
// m_commandBar, which is built from it.
appmain::appmain(QXClientConf *conf, AppPlugin *host, ScreenFactory factory, QXConstants *constants,
                 QObject *parent)
    : QObject(parent), m_conf(conf ? conf : QXClientConf::instance()),
      m_constants(constants ? constants : QXConstants::instance()), m_host(host),
      m_factory(std::move(factory)), m_screens(new SceneNodeModel(this)),
      m_commandBar(new CommandBar(m_conf, this)), m_alertPanel(new AlertPanel(this)),
      m_accountCheck(new LoadState(this))
{
    connect(m_commandBar, &CommandBar::tabPressed, this, &appmain::display);
    connect(&m_userInfoRequest, &QXHttpRequest::completed, this, &appmain::onUserInfoCompleted);
    connect(m_accountCheck, &LoadState::retry_requested, this, [this] {
        // A retry during a running request is dropped; the answer already on its way will settle
        // the check.
        if (!m_userInfoRequest.isBusy()) {
            getUserInfo();
        }
    });
    // Installed on the application object so that presses in any window are seen, not just those
    // in one known window.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }
}

bool appmain::eventFilter(QObject *watched, QEvent *event)
{
    // An application-wide filter is called for every receiving object, so a press passed on to an
    // object inside the window could be counted again. Only the window's own event counts.
    if (watched->isWindowType()) {
        const QEvent::Type type = event->type();
        bool press = type == QEvent::MouseButtonPress || type == QEvent::TouchBegin;
        bool release = type == QEvent::MouseButtonRelease || type == QEvent::TouchEnd;
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            // The cast relies on the type test just above: both key types are delivered as
            // QKeyEvent.
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool back = key == Qt::Key_Back || key == Qt::Key_Escape;
            press = back && type == QEvent::KeyPress;
            release = back && type == QEvent::KeyRelease;
        }
        // The filter runs before delivery, so the press is already noted when a screen's handler
        // reacts to it.
        if (press) {
            notePress();
        } else if (release) {
            noteRelease();
        }
        if (press || release) {
            // Runs once the event has been delivered and handled.
            QMetaObject::invokeMethod(this, [this] { inputDelivered(); }, Qt::QueuedConnection);
        }
    }
    // The base implementation returns false, so the event goes on to its receiver; this filter
    // only observes.
    return QObject::eventFilter(watched, event);
}

// A screen's window: declared with the screen (router), defined here so that
// the router does not include the main window.
appmain *SceneNode::mainWindow() const
{
    // Gives nullptr for a screen whose parent is not the main window. appendScreen() sets that
    // parent, so a screen made elsewhere can rely on this only after it has been appended.
    return qobject_cast<appmain *>(parent());
}

appmain::~appmain()
{
    // Screens go first, while the tab bar, the banner and the list they may
    // reach from their destructors still exist.
    const QList<SceneNode *> nodes = m_screens->nodes();
    // The loop walks its own copy of the list, so it is not disturbed if the model changes
    // meanwhile. Deleting a child also detaches it from this object, so the QObject destructor
    // does not delete it again.
    for (SceneNode *node : nodes) {
        delete node;
    }
}

void appmain::start()
{
    AdditionalResourcePackage::mount(); // its outcome does not matter
    if (m_host) {
        // The unique connection keeps a second start() from handling each host event twice.
        connect(m_host, &AppPlugin::hostEvent, this, &appmain::onHostEvent, Qt::UniqueConnection);
        if (m_constants) {
            m_constants->setStatusBarHeight(m_host->getStatusBarHeight());
        }
    }
    // Created even when no user id is stored; in that case it is neither displayed here nor is a
    // record requested.
    getSceneNodeByName(QXConstants::QXHOME_SCENE_NAME);
    if (m_conf && !m_conf->QXUserId().isEmpty()) {
        display(QXConstants::QXHOME_SCENE_NAME);
        getUserInfo();
    }
}

// A PerOpening screen must already be in the list, because the lookup below creates Kept screens
// only. For a name that yields no screen, the name still becomes current, the others are hidden
// and currentScreen() returns nullptr.
void appmain::display(const QString &sceneName)
{
    setCurrentDisplayName(sceneName);
    const bool tabBarVisible = QXConstants::isTabScreen(sceneName);
    // Called for its side effect. It has to come before the list is copied, or a screen created
    // just now would be missing from the loops and stay hidden.
    getSceneNodeByName(sceneName);

    m_commandBar->setVisible(tabBarVisible);
    // Hide before showing, so that a screen coming into view finds the one
    // it replaces already stopped.
    const QList<SceneNode *> nodes = m_screens->nodes();
    for (SceneNode *node : nodes) {
        if (node->name() != sceneName) {
            node->setVisible(false);
        }
    }
    // Each change of screen clears the banner, so a message meant for the new screen must be
    // raised after display().
    m_alertPanel->hide();
    for (SceneNode *node : nodes) {
        // Matching is by name, so two listed screens with the same name would both be shown; a
        // replaced screen has to be removed first.
        if (node->name() == sceneName) {
            node->setVisible(true);
        }
    }
}

void appmain::returnMain()
{
    display(CommandBar::sceneNameOf(m_commandBar->activeScene()));
}

SceneNode *appmain::getSceneNodeByName(const QString &strName)
{
    // The list is searched before the factory, so an open PerOpening screen is found here too,
    // although this method would not create one.
    if (SceneNode *existing = m_screens->find(strName)) {
        return existing;
    }
    const ScreenFactory::Entry *entry = m_factory.find(strName);
    if (!entry || entry->lifetime != ScreenFactory::Lifetime::Kept) {
        return nullptr;
    }
    // Creation goes from name to view path and back to a name, so each view path has to belong to
    // a single entry.
    SceneNode *node = getSceneNodeByPath(entry->viewPath);
    // Signals are connected only on this path, once per created screen. A screen obtained straight
    // from createScreen() or getSceneNodeByPath() is not connected to the router.
    if (node) {
        connectScreenEvents(node);
    }
    return node;
}

SceneNode *appmain::getSceneNodeByPath(const QString &strPath)
{
    const ScreenFactory::Entry *entry = m_factory.findByViewPath(strPath);
    if (!entry) {
        qCWarning(lcShell).noquote() << "##no screen is drawn by" << strPath;
        return nullptr;
    }
    return createScreen(entry->name);
}

SceneNode *appmain::createScreen(const QString &name)
{
    const ScreenFactory::Entry *entry = m_factory.find(name);
    if (!entry || !entry->create) {
        qCWarning(lcShell).noquote() << "##no screen is named" << name;
        return nullptr;
    }
    SceneNode *node = entry->create(*this);
    if (!node) {
        return nullptr;
    }
    // A name set by the screen's constructor wins over the entry's. display() searches by the
    // screen's name, so callers should pass node->name(), as onLoginVerify() does.
    if (node->name().isEmpty()) {
        node->setName(entry->name);
    }
    if (node->viewUrl().isEmpty()) {
        node->setViewUrl(QUrl(entry->viewPath));
    }
    // Appended last, so that whoever reacts to the list's growth finds the name and the view
    // already set.
    appendScreen(node);
    return node;
}

void appmain::appendScreen(SceneNode *node)
{
    if (!node) {
        return;
    }
    // The parent gives this window ownership and lets SceneNode::mainWindow() find it.
    if (node->parent() != this) {
        node->setParent(this);
    }
    m_screens->append(node);
}

void appmain::removeScreen(SceneNode *node)
{
    // remove() doubles as the membership test: a screen not in the list, such as one already
    // removed, is left alone.
    if (!node || !m_screens->remove(node)) {
        return;
    }
    node->setVisible(false);
    // Deletion is deferred because the call may come from one of the screen's own methods, which
    // still has to return.
    node->deleteLater();
}

void appmain::connectScreenEvents(SceneNode *node)
{
    const QString &name = node->name();
    if (name == QXConstants::QXHOME_SCENE_NAME || name == QXConstants::QXSCENE_SCENE_NAME ||
        name == QXConstants::QXCONTENTSELECTOR_SCENE_NAME) {
        connect(node, &SceneNode::start_practice_scene, this, &appmain::_on_start_practice_scene);
    } else if (name == QXConstants::QXIMAGETRIM_SCENE_NAME) {
        connect(node, &SceneNode::content_items_generated, this, &appmain::onContentItemsGenerated);
    }
}

void appmain::displayWarning(const QString &strWarn)
{
    m_alertPanel->displayWarning(strWarn);
}

void appmain::displayError(const QString &strError)
{
    m_alertPanel->displayError(strError);
}

void appmain::displayCommandBar()
{
    m_commandBar->setVisible(true);
}

void appmain::hideCommandBar()
{
    m_commandBar->setVisible(false);
}

void appmain::_on_start_practice_scene(const QString &sceneId, const QString &sceneType)
{
    if (m_host) {
        // The result is not used: the practice opens whatever the host answers.
        m_host->checkRecordPermission();
    }
    const bool onDialogScreen =
        sceneType == QLatin1String("DIALOG") || sceneType == QLatin1String("TEXT");
    const QString name = onDialogScreen ? QXConstants::QXDIALOG_SCENE_NAME
                                        : QXConstants::QXREADAFTERSCENE_SCENE_NAME;
    // PracticeTarget is reached by a cast from SceneNode, so nullptr means either that no screen
    // was created or that it does not implement the interface.
    auto *practice = dynamic_cast<PracticeTarget *>(getSceneNodeByName(name));
    if (!practice) {
        qCCritical(lcShell).noquote() << "##no practice screen" << name;
        return;
    }
    // Must precede display(name), which overwrites m_currentDisplayName; set afterwards, the
    // practice would name itself as the screen to return to.
    practice->setBackNodeName(m_currentDisplayName);
    practice->startScene(sceneId);
    display(name);
}

int appmain::getUserInfo()
{
    const QString baseUrl = m_conf ? m_conf->QXLogicServerUrl() : QString();
    const QString userId = m_conf ? m_conf->QXUserId() : QString();
    const int started = m_userInfoRequest.postJson(QUrl(baseUrl + UserInfoPath),
                                                   QJsonObject{{QStringLiteral("userId"), userId}});
    if (started != QXHttpRequest::Started) {
        qCCritical(lcShell) << "An error occurred in the getUserInfo HTTP request.";
        // Busy means an earlier request is still running and will report its own outcome, so the
        // check keeps its state. Any other error means no answer will come, and the check fails at
        // once.
        if (started != QXHttpRequest::ErrorBusy) {
            m_accountCheck->failStart();
        }
    } else {
        m_accountCheck->begin();
    }
    return started;
}

void appmain::onUserInfoCompleted(int transferResult, int /*httpStatus*/, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        // No server to ask: the stored sign-in stands, and home says so.
        qCCritical(lcShell).noquote()
            << QStringLiteral("##getUserInfo request failed with result: %1").arg(transferResult);
        m_accountCheck->failTransfer();
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getUserInfo request:{0}"), QString(),
        QStringLiteral("##server failed to getUserInfo request,error: {0}"),
        QStringLiteral("errorMsg")};
    const QXReplyCheck::Result result = QXReplyCheck::check(body, wording, lcShell());
    if (result.outcome == QXReplyCheck::Outcome::ServerFailed) {
        // The server answered that it does not know the account.
        m_accountCheck->succeed();
        // The only outcome that leads to the login screen. Transfer failures and unreadable
        // replies return without changing screens.
        display(QXConstants::QXLOGIN_SCENE_NAME);
        return;
    }
    if (!result.ok()) {
        // An answer that is not the server's says nothing about the account.
        m_accountCheck->failReply(result);
        return;
    }
    m_accountCheck->succeed();
    if (m_conf) {
        m_conf->updateUserInfo(result.reply.value(QLatin1String("userInfo")));
    }
}

void appmain::handleBack()
{
    // With the tab bar showing, Back belongs to the host. Without a host, even a tab screen
    // handles the key itself.
    if (m_host && m_commandBar->isVisible()) {
        m_host->QXOnBack();
        return;
    }
    if (SceneNode *node = currentScreen()) {
        node->handleBack();
    }
}

void appmain::setCurrentDisplayName(const QString &name)
{
    if (m_currentDisplayName == name) {
        return;
    }
    m_currentDisplayName = name;
    emit currentDisplayNameChanged();
}

SceneNode *appmain::currentScreen() const
{
    // The name alone is not enough: it can be set without display(), so the screen it names may
    // exist but be hidden.
    SceneNode *node = m_screens->find(m_currentDisplayName);
    return node && node->isVisible() ? node : nullptr;
}

void appmain::onHostEvent(const QString &eventName, const QVariantMap &info)
{
    if (eventName == QLatin1String(AppPlugin::GetImageDone)) {
        onGetImageDone(info);
    } else if (eventName == QLatin1String(AppPlugin::GetImageCancel)) {
        returnMain();
    } else if (eventName == QLatin1String(AppPlugin::DisplayPrivateFinish)) {
        onDisplayPrivateFinish(info);
    } else if (eventName == QLatin1String(AppPlugin::LoginVerify)) {
        onLoginVerify(info);
    } else if (eventName == QLatin1String(AppPlugin::LoginPassed)) {
        onLoginPassed(info);
    } else {
        qCWarning(lcShell).noquote() << "##unknown host event" << eventName;
    }
}

void appmain::onLoginPassed(const QVariantMap &loginInfo)
{
    const QString phoneNumber = textValue(loginInfo, QStringLiteral("phoneNumber"));
    if (phoneNumber.isEmpty()) {
        // Keeps whoever is signed in rather than signing in nobody.
        qCCritical(lcShell) << "##invalid logininfo";
        return;
    }
    if (m_conf) {
        // Stored before getUserInfo(), which reads the id back from the configuration to build its
        // request.
        m_conf->setQXUserId(phoneNumber);
    }
    getUserInfo();
    // Home appears without waiting for the reply; a refusal arriving later switches to the login
    // screen.
    display(QXConstants::QXHOME_SCENE_NAME);
}

void appmain::onLoginVerify(const QVariantMap &loginInfo)
{
    const QString phoneNumber = textValue(loginInfo, QStringLiteral("phoneNumber"));
    if (phoneNumber.isEmpty()) {
        qCCritical(lcShell) << "##invalid logininfo";
        return;
    }
    // One code screen at a time: a new code replaces the one shown, so the
    // back key always reaches the current one.
    if (SceneNode *old = m_screens->find(QXConstants::QXLOGINVERIFY_SCENE_NAME)) {
        // The old screen leaves the list at once, though it is deleted later, so the new one is
        // the only match for this name.
        removeScreen(old);
    }
    // getSceneNodeByName() would return nullptr here, because the catalogue registers this screen
    // as PerOpening.
    SceneNode *node = createScreen(QXConstants::QXLOGINVERIFY_SCENE_NAME);
    if (!node) {
        return;
    }
    if (auto *verify = dynamic_cast<SignInCodeTarget *>(node)) {
        verify->updatePhoneNumber(phoneNumber);
    }
    display(node->name());
}

void appmain::onDisplayPrivateFinish(const QVariantMap &actionInfo)
{
    if (textValue(actionInfo, QStringLiteral("docType")) == AgreementInMine) {
        display(QXConstants::QXMINE_SCENE_NAME);
    }
}

void appmain::onGetImageDone(const QVariantMap &imageInfo)
{
    const QVariant cameraMode = imageInfo.value(QStringLiteral("CameraMode"));
    if (cameraMode.typeId() != QMetaType::QString) {
        qCCritical(lcShell) << "##invalid imageinfo";
        return;
    }
    if (cameraMode.toString() == TranslateMode) {
        // Looked up first, which creates the screen if needed, then displayed, and only then given
        // the photo, so transImage() starts on a visible screen.
        auto *trans = dynamic_cast<PhotoTranslationTarget *>(
            getSceneNodeByName(QXConstants::QXIMAGETRANS_SCENE_NAME));
        display(QXConstants::QXIMAGETRANS_SCENE_NAME);
        if (trans) {
            trans->transImage(imageInfo);
        }
        return;
    }
    // Every mode other than TRANSLATE ends up here, and the crop screen reads the mode from the
    // record itself.
    auto *trim =
        dynamic_cast<PhotoCropTarget *>(getSceneNodeByName(QXConstants::QXIMAGETRIM_SCENE_NAME));
    display(QXConstants::QXIMAGETRIM_SCENE_NAME);
    if (trim) {
        trim->_editImage(imageInfo);
    }
}

void appmain::onContentItemsGenerated(const QJsonValue &contentInfo, const QString &contentType)
{
    if (contentInfo.isNull() || contentInfo.isUndefined()) {
        // Return first, warn second: display() hides the banner and would wipe out a warning
        // raised before it.
        returnMain();
        displayWarning(QStringLiteral("服务器繁忙"));
        return;
    }
    const QJsonObject content = contentInfo.toObject();
    QVariantMap record;
    record.insert(QStringLiteral("Content"), QVariant::fromValue(content));
    record.insert(QStringLiteral("CameraMode"), contentType);
    const QJsonValue items = content.value(QLatin1String("contentItems"));
    // Photos in which nothing was recognised come back as empty lists.
    const QJsonArray photos = items.toArray();
    // [[], []] counts as nothing found, while [[], [x]] goes on to the selector. A missing list
    // gives an empty array, for which all_of is also true, and an element that is not an array
    // counts as empty.
    const bool nothingFound =
        std::all_of(photos.begin(), photos.end(),
                    [](const QJsonValue &photo) { return photo.toArray().isEmpty(); });
    if (!items.isArray() || nothingFound) {
        returnMain();
        displayWarning(QStringLiteral("图片识别失败"));
        return;
    }
    QVariantList imageItems;
    if (auto *trim = dynamic_cast<PhotoCropTarget *>(
            getSceneNodeByName(QXConstants::QXIMAGETRIM_SCENE_NAME))) {
        const QList<QByteArray> photos = trim->imageItems();
        for (const QByteArray &photo : photos) {
            imageItems.append(photo);
        }
    }
    record.insert(QStringLiteral("ImageItems"), imageItems);
    auto *selector = dynamic_cast<ContentTarget *>(
        getSceneNodeByName(QXConstants::QXCONTENTSELECTOR_SCENE_NAME));
    if (selector) {
        // The content is handed over before display(), so the selector comes into view already
        // filled.
        selector->updateContent(record);
    }
    display(QXConstants::QXCONTENTSELECTOR_SCENE_NAME);
}
