/*
 * Supplies the about view with its texts and layout: the version and the footer position are
 * worked out on each read. A change of the configured screen height is passed on as
 * footerTopChanged, so that bindings read footerTop again.
 */
#include "AppInfo.h"

#include "QXClientConf.h"
#include "QXConstants.h"

#include <QCoreApplication>
#include <QUrl>

AppInfo::AppInfo(QObject *parent) : SceneNode(parent)
{
    setName(SceneName);
    setTitle(QStringLiteral("关于口头英语"));
    setViewUrl(QUrl(ViewPath));
    if (QXClientConf *conf = QXClientConf::instance()) {
        connect(conf, &QXClientConf::QXScreenHeightChanged, this, &AppInfo::footerTopChanged);
    }
}

QString AppInfo::version() const
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(KOUTOU_APP_VERSION) : version;
}

double AppInfo::footerTop() const
{
    const QXClientConf *conf = QXClientConf::instance();
    // Without a configuration the height counts as 1800, which puts the footer at 1800 - 250 =
    // 1550.
    return (conf ? conf->QXScreenHeight() : 1800.0) - FooterOffset;
}

void AppInfo::pressBack()
{
    leaveTo(QXConstants::QXMINE_SCENE_NAME);
}

bool AppInfo::handleBack()
{
    if (!isVisible()) {
        return false;
    }
    pressBack();
    return true;
}
