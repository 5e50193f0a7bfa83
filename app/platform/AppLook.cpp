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

QString AppLook::apply()
{
    // Through the environment rather than the controls library, which the app
    // then does not load at the start: the first screens do without controls.
    if (!qEnvironmentVariableIsSet("QT_QUICK_CONTROLS_STYLE")) {
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    }
    const QString family = chooseFontFamily(QFontDatabase::families());
    if (family.isEmpty()) {
        qCWarning(lcShell) << "##no Chinese font is installed; install fonts-noto-cjk";
        return {};
    }
    QFont font(family);
    // Latin text in the same family, Chinese from the rest of the list.
    font.setFamilies(QStringList{family} + fontCandidates());
    font.setStyleStrategy(QFont::PreferAntialias);
    QGuiApplication::setFont(font);
    return family;
}
