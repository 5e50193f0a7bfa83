#include "AppLook.h"

#include "QXLogging.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

QStringList AppLook::fontCandidates()
{
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
            QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("Droid Sans Fallback")};
}

QString AppLook::chooseFontFamily(const QStringList &installedFamilies)
{
    for (const QString &candidate : fontCandidates()) {
        if (installedFamilies.contains(candidate, Qt::CaseInsensitive)) {
            return candidate;
        }
    }
    return {};
}

void AppLook::setStyle()
{
    // Through the environment rather than the controls library, which the app
    // then does not load at the start: the first screens do without controls.
    if (!qEnvironmentVariableIsSet("QT_QUICK_CONTROLS_STYLE")) {
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    }
}

void AppLook::applyCandidates()
{
    setStyle();
    // The first installed candidate is the one every text resolves to, as
    // with the family chosen by apply(); the system's fonts need not be
    // listed for that.
    QFont font(fontCandidates().constFirst());
    font.setFamilies(fontCandidates());
    font.setStyleStrategy(QFont::PreferAntialias);
    QGuiApplication::setFont(font);
}

QString AppLook::checkInstalled()
{
    const QString family = chooseFontFamily(QFontDatabase::families());
    if (family.isEmpty()) {
        qCWarning(lcShell) << "##no Chinese font is installed; install fonts-noto-cjk";
    }
    return family;
}

QString AppLook::apply()
{
    applyCandidates();
    return checkInstalled();
}
