/*
 * Gives the contact view its support id, read from the configuration on each call, and copies that
 * id to the clipboard on request.
 */
#include "ContactUs.h"

#include "QXClientConf.h"
#include "QXConstants.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

ContactUs::ContactUs(QObject *parent) : SceneNode(parent)
{
    setName(SceneName);
    setTitle(QStringLiteral("联系我们"));
    setViewUrl(QUrl(ViewPath));
}

QString ContactUs::supportContactId() const
{
    const QXClientConf *conf = QXClientConf::instance();
    return conf ? conf->supportContactId() : QString();
}

void ContactUs::pressCopy()
{
    if (!copyEnabled()) {
        return;
    }
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(supportContactId());
    }
}

void ContactUs::pressBack()
{
    leaveTo(QXConstants::QXMINE_SCENE_NAME);
}

bool ContactUs::handleBack()
{
    // A hidden screen does not act on the key and reports it as not handled.
    if (!isVisible()) {
        return false;
    }
    pressBack();
    return true;
}
