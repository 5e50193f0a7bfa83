/*
 * Manages the one registered QXConstants object, answers which screen names belong to tabs and
 * signals changes of the status bar height. The first object constructed registers itself, and
 * create() builds one only when none is registered.
 */
#include "QXConstants.h"

namespace {
QXConstants *s_constants = nullptr;
}

QXConstants::QXConstants(QObject *parent) : QObject(parent)
{
    if (!s_constants) {
        s_constants = this;
    }
}

QXConstants::~QXConstants()
{
    if (s_constants == this) {
        s_constants = nullptr;
    }
}

QXConstants *QXConstants::instance()
{
    return s_constants;
}

QXConstants *QXConstants::create(QQmlEngine *, QJSEngine *)
{
    if (!s_constants) {
        // The constructor puts the new object into s_constants, so the lines below do not work on
        // null.
        new QXConstants; // lives until the process ends
    }
    QJSEngine::setObjectOwnership(s_constants, QJSEngine::CppOwnership);
    return s_constants;
}

bool QXConstants::isTabScreen(const QString &sceneName)
{
    return sceneName == QXHOME_SCENE_NAME || sceneName == QXSCENE_SCENE_NAME ||
           sceneName == QXMINE_SCENE_NAME || sceneName == QXCOURSE_SCENE_NAME;
}

void QXConstants::setStatusBarHeight(int pixels)
{
    if (m_statusBarHeight == pixels) {
        return;
    }
    m_statusBarHeight = pixels;
    emit statusBarHeightChanged();
}
