/*
 * Runs the home screen: it derives the layout from the screen height and leads from the entries to
 * the topic popup, the camera or free talk. A typed topic goes from the popup through
 * createSceneByText() to the request, and the answer returns to onSceneCreated() or
 * onSceneFailed(). displayWait() and displayContent() are the two ends of that wait and switch the
 * popup, the wait panel, the tab bar and the waiting flag together. The main window can be null
 * and is tested before a call is made on it.
 */
#include "QXHhome.h"

#include "AppPlugin.h"
#include "FreeTalkScene.h"
#include "LoadState.h"
#include "QXAIHuman.h"
#include "QXClientConf.h"
#include "QXLogging.h"
#include "SceneByTextRequest.h"
#include "TextTopicPopup.h"
#include "WaitPanel.h"
#include "WeakSoundCue.h"
#include "appmain.h"

#include <QTextStream>
#include <algorithm>

namespace {

// The teacher's bust (720 units square) stands on the card area, its lower
// edge 40 units behind it, and shrinks when the room above is short.
constexpr double AvatarSize = 720.0;
constexpr double AvatarTuck = 40.0;
// Space kept free above the bust while it can still shrink.
constexpr double AvatarTopMargin = 110.0;
// At this limit the bust is 288 units high; on a still shorter screen it moves up into the top
// margin instead of shrinking further.
constexpr double AvatarMinScale = 0.4;

} // namespace

// The request is handed m_conf, not conf, so it gets the configuration already chosen. This relies
// on m_conf being declared before m_sceneRequest, as members are initialised in declaration order.
QXHhome::QXHhome(QObject *parent, QXClientConf *conf)
    : SceneNode(parent), m_conf(conf ? conf : QXClientConf::instance()),
      m_avatar(new QXAIHuman(this)), m_waitPanel(new WaitPanel(this)),
      m_popup(new TextTopicPopup(this)), m_weakSoundCue(new WeakSoundCue(this)),
      m_sceneRequest(new SceneByTextRequest(m_conf, this))
{
    m_waitPanel->setText(WaitText1, WaitText2);
    m_ownAccountCheck = new LoadState(this);
    connect(m_popup, &TextTopicPopup::createPressed, this, &QXHhome::createSceneByText);
    connect(m_sceneRequest, &SceneByTextRequest::succeeded, this, &QXHhome::onSceneCreated);
    connect(m_sceneRequest, &SceneByTextRequest::failed, this, &QXHhome::onSceneFailed);

    if (m_conf) {
        connect(m_conf, &QXClientConf::QXScreenHeightChanged, this, &QXHhome::followScreenHeight);
        connect(m_conf, &QXClientConf::QXSceleChanged, this,
                [this] { m_popup->updateSize(m_conf->QXScele()); });
        // Read once by hand, because the signals connected above only report later changes.
        m_screenHeight = m_conf->QXScreenHeight();
        m_popup->updateSize(m_conf->QXScele());
    }
    updateNickName();
}

QXHhome::~QXHhome() = default;

void QXHhome::followScreenHeight()
{
    if (!m_conf || m_conf->QXScreenHeight() == m_screenHeight) {
        return;
    }
    m_screenHeight = m_conf->QXScreenHeight();
    emit layoutChanged();
}

double QXHhome::avatarScale() const
{
    // For a screen 1800 high the card area starts at 482, which leaves 482 + 40 - 110 = 412 and a
    // scale of about 0.57. Full size needs a height of 2108; the lower limit is reached at 1676.
    const double room = cardAreaY() + AvatarTuck - AvatarTopMargin;
    return std::clamp(room / AvatarSize, AvatarMinScale, 1.0);
}

double QXHhome::avatarY() const
{
    // Keeps the lower edge 40 units behind the card area at any scale. At height 1800 this gives
    // 522 - 412 = 110, the top margin; at 2134 the bust is full size and its top is at 136.
    return cardAreaY() + AvatarTuck - AvatarSize * avatarScale();
}

void QXHhome::updateNickName()
{
    const QString nickname = m_conf ? m_conf->QXNickname() : QString();
    // Without a nickname the greeting shown so far stays, at first the default one.
    if (nickname.isEmpty()) {
        return;
    }
    const QString text =
        QStringLiteral("Hi ") + nickname + QStringLiteral("\n快来开启今天的练习吧");
    if (text == m_welcomeText) {
        return;
    }
    m_welcomeText = text;
    emit welcomeTextChanged();
}

LoadState *QXHhome::accountCheck() const
{
    if (appmain *main = mainWindow()) {
        return main->accountCheck();
    }
    // A home without a main window has nothing to check.
    return m_ownAccountCheck;
}

void QXHhome::pressTopicEntry()
{
    // While a scene is being written the popup stays shut, so no second topic is entered over the
    // first.
    if (m_waiting) {
        return;
    }
    appmain *main = mainWindow();
    if (AppPlugin *host = main ? main->host() : nullptr) {
        host->checkRecordPermission();
    }
    m_popup->clearText();
    m_popup->setTop(PopupTop);
    m_popup->open();
}

void QXHhome::pressCameraEntry()
{
    // The host is reached through the main window, so without a window the camera counts as
    // unavailable too, and only the line on stdout tells of it.
    appmain *main = mainWindow();
    if (AppPlugin *host = main ? main->host() : nullptr) {
        host->getImagesByCamera();
        return;
    }
    QTextStream(stdout) << "###AppPlugin is unavailable" << Qt::endl;
    if (main) {
        main->displayWarning(NoCameraWarning);
    }
}

void QXHhome::releaseFreeTalkEntry()
{
    if (m_waiting) {
        return;
    }
    FreeTalkScene::open(mainWindow());
}

int QXHhome::createSceneByText()
{
    appmain *main = mainWindow();
    const QString text = m_popup->getText();
    // Handled before displayWait(), so the popup is not closed and the learner can type at once.
    if (text.isEmpty()) {
        m_sceneRequest->createSceneByText(text); // logs the empty text
        if (main) {
            main->displayError(SceneByTextRequest::EmptyTextError);
        }
        return SceneByTextRequest::EmptyText;
    }
    // The wait state is set before sending, so whichever way the request ends, displayContent()
    // has a complete state to undo.
    displayWait();
    const int started = m_sceneRequest->createSceneByText(text);
    if (started != 0) {
        displayContent();
        if (main) {
            main->displayError(SceneByTextRequest::NotSentError);
        }
    }
    return started;
}

void QXHhome::onSceneCreated(const QString &sceneId)
{
    // Ends the wait before the signal goes out, so a listener that leaves home finds waiting
    // already false.
    displayContent();
    emit start_practice_scene(sceneId, SceneByTextRequest::SceneType);
    m_popup->close();
}

void QXHhome::onSceneFailed(const QString &message)
{
    // Has to come before open() below, because it closes the popup itself.
    displayContent();
    // The topic the learner typed is still there to try again.
    m_popup->open();
    if (appmain *main = mainWindow()) {
        main->displayError(message);
    }
}

void QXHhome::displayWait()
{
    // Closing keeps the typed text, which onSceneFailed() relies on when it opens the popup again.
    m_popup->close();
    if (appmain *main = mainWindow(); main && isVisible()) {
        main->hideCommandBar();
    }
    m_waitPanel->setVisible(true);
    setWaiting(true);
}

void QXHhome::displayContent()
{
    m_popup->close();
    m_waitPanel->setVisible(false);
    // The tab bar belongs to the tab screens: it comes back only while home
    // is the screen shown.
    if (appmain *main = mainWindow(); main && isVisible()) {
        main->displayCommandBar();
    }
    setWaiting(false);
}

void QXHhome::onHidden()
{
    m_popup->close();
}

void QXHhome::onShown()
{
    m_weakSoundCue->refresh();
}

void QXHhome::releaseWeakSoundCue()
{
    // Passes this screen's own name as the place to return to.
    m_weakSoundCue->open(mainWindow(), name());
}

void QXHhome::setWaiting(bool waiting)
{
    if (m_waiting == waiting) {
        return;
    }
    m_waiting = waiting;
    emit waitingChanged();
}
