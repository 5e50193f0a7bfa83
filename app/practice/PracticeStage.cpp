/*
 * Drives the waiting view and recomputes the layout when the screen height changes. The view is
 * hidden, busy, or shown without its ring, and hasFailed() reads that last state from the panel
 * instead of keeping a flag.
 */
#include "PracticeStage.h"

#include "QXClientConf.h"
#include "SceneNode.h"
#include "WaitPanel.h"
#include "appmain.h"

PracticeStage::PracticeStage(const QString &waitText1, const QString &waitText2, SceneNode *screen)
    : QObject(screen), m_screen(screen), m_waitPanel(new WaitPanel(this)), m_waitText1(waitText1),
      m_waitText2(waitText2)
{
    m_waitPanel->setText(waitText1, waitText2);
    if (QXClientConf *conf = QXClientConf::instance()) {
        m_serverUrl = conf->QXLogicServerUrl();
        m_userId = conf->QXUserId();
        connect(conf, &QXClientConf::QXScreenHeightChanged, this, &PracticeStage::updateLayout);
    }
    updateLayout();
}

QString PracticeStage::userId() const
{
    const QXClientConf *conf = QXClientConf::instance();
    return conf ? conf->QXUserId() : m_userId;
}

void PracticeStage::updateLayout()
{
    // Without a configuration the height is 1800, where the content shrinks: its bottom at 2060 is
    // past 1820, so the scale is 990 / 1300, about 0.76.
    const double screenHeight =
        QXClientConf::instance() ? QXClientConf::instance()->QXScreenHeight() : 1800.0;
    m_layout = PracticeLayout::forScreenHeight(screenHeight);
    emit layoutChanged();
}

void PracticeStage::setWaiting(bool waiting)
{
    // Done even when the view is already up, so that a new wait after a failure gets its own lines
    // and its ring back.
    if (waiting) {
        m_waitPanel->setText(m_waitText1, m_waitText2);
        m_waitPanel->setBusy(true);
    }
    if (m_waiting == waiting) {
        return;
    }
    m_waiting = waiting;
    m_waitPanel->setVisible(waiting);
    emit waitingChanged();
}

bool PracticeStage::hasFailed() const
{
    return m_waiting && !m_waitPanel->isBusy();
}

void PracticeStage::showFailure(const QString &text)
{
    // This comes first because it writes the busy lines and turns the ring on, which would undo
    // the two calls below.
    setWaiting(true);
    m_waitPanel->setText(text, QStringLiteral("请返回后重试"));
    m_waitPanel->setBusy(false);
}

void PracticeStage::showBanner(const QString &message) const
{
    if (appmain *main = m_screen->mainWindow(); main && m_screen->isVisible()) {
        main->displayError(message);
    }
}
