/*
 * Holds the app's settings and the learner's state as properties that signal only when a value
 * really changes. start() derives the layout from the viewport, updateUserInfo() spreads a user
 * record over the single properties, and loadConf() and the save methods move the user name and
 * sign-in flag between memory and the "Login" section on disk. Setting a property writes nothing
 * to disk and saving changes no property, so a caller that needs both does both. The first object
 * built registers itself in s_conf, which instance() and create() hand out.
 */
#include "QXClientConf.h"

#include "AppPlugin.h"
#include "LoginConfigFile.h"
#include "QXConstants.h"
#include "QXLogging.h"
#include "StartupSettings.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>

namespace {
QXClientConf *s_conf = nullptr;
}

QXClientConf::QXClientConf(QObject *parent)
    : QObject(parent), m_logicServerUrl(QString::fromLatin1(StartupSettings::DefaultServerUrl))
{
    // The first object wins: later ones can exist without replacing it, and the destructor clears
    // the pointer only for the registered one.
    if (!s_conf) {
        s_conf = this;
    }
}

QXClientConf::~QXClientConf()
{
    if (s_conf == this) {
        s_conf = nullptr;
    }
}

QXClientConf *QXClientConf::instance()
{
    return s_conf;
}

QXClientConf *QXClientConf::create(QQmlEngine *, QJSEngine *)
{
    if (!s_conf) {
        new QXClientConf; // lives until the process ends
    }
    // Without this the QML engine would own the singleton and delete it along with itself, while
    // C++ callers may still use it.
    QJSEngine::setObjectOwnership(s_conf, QJSEngine::CppOwnership);
    return s_conf;
}

void QXClientConf::start(const QSizeF &viewport, AppPlugin *host, const QString &desktopTestUserId)
{
    updateViewport(viewport);
    if (host) {
        if (QXConstants *constants = QXConstants::instance()) {
            constants->setStatusBarHeight(host->getStatusBarHeight());
        }
    }
#ifndef Q_OS_ANDROID
    if (!desktopTestUserId.isEmpty()) {
        setQXUserId(desktopTestUserId);
    }
#else
    Q_UNUSED(desktopTestUserId)
#endif
}

void QXClientConf::updateViewport(const QSizeF &viewport)
{
    // A zero width would give a scale of 0 and an infinite height below, so an empty viewport
    // keeps the previous layout.
    if (viewport.width() <= 0 || viewport.height() <= 0) {
        return;
    }
    const double columnWidth = std::min(viewport.width(), MaxContentWidth);
    // A 1000 × 900 viewport gives a column of 800, a scale of 800 / 1200 = 0.667, a screen height
    // of 900 / 0.667 = 1350 and a left edge of (1000 - 800) / 2 = 100.
    const double scale = columnWidth / QXBackgroudWidth();
    setQXScele(scale);
    setQXScreenHeight(viewport.height() / scale);
    const double left = (viewport.width() - columnWidth) / 2;
    if (left != m_contentLeft) {
        m_contentLeft = left;
        emit contentLeftChanged();
    }
}

void QXClientConf::updateUserInfo(const QJsonValue &userInfo)
{
    if (!userInfo.isObject()) {
        return; // a null (or non-record) value changes nothing
    }
    const QJsonObject record = userInfo.toObject();
    // The stored record is replaced whole, but a field that is absent or of another type leaves
    // its own property as it was: {"nickName": "A"} changes the nickname and keeps speed and
    // level.
    setQXUserInfo(record);
    const QJsonValue nickName = record.value(QLatin1String("nickName"));
    if (nickName.isString()) {
        setQXNickname(nickName.toString());
    }
    const QJsonValue speed = record.value(QLatin1String("speed"));
    if (speed.isString()) {
        setQXUserSpeed(speed.toString());
    }
    const QJsonValue level = record.value(QLatin1String("level"));
    if (level.isString()) {
        setQXUserLevel(level.toString());
    }
    const QJsonValue isTested = record.value(QLatin1String("isTested"));
    if (isTested.isBool()) {
        setQXUserIsTested(isTested.toBool());
    }
}

QString QXClientConf::dataDirectory() const
{
    if (!m_dataDirectory.isEmpty()) {
        return m_dataDirectory;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void QXClientConf::setDataDirectory(const QString &directory)
{
    m_dataDirectory = directory;
}

QString QXClientConf::loginConfigPath() const
{
    return QDir(dataDirectory()).filePath(QString::fromLatin1(LoginConfigFileName));
}

bool QXClientConf::saveLoginValue(const QString &key, const QVariant &value)
{
    const QString path = loginConfigPath();
    LoginConfigFile file;
    if (!file.load(path)) {
        // The fresh object makes sure nothing from the failed load is written back.
        file = LoginConfigFile(); // a missing or unreadable file counts as empty
    }
    file.setValue(QString::fromLatin1(LoginSection), key, value);
    // mkpath() also succeeds when the folder already exists; when it fails, save() is not tried.
    if (!QDir().mkpath(dataDirectory()) || !file.save(path)) {
        qCCritical(lcConf).noquote() << "##failed to save config file" << path;
        return false;
    }
    return true;
}

bool QXClientConf::saveUserName(const QString &strUserName)
{
    return saveLoginValue(QStringLiteral("username"), strUserName);
}

bool QXClientConf::saveIsLoginNeed(bool isLoginNeed)
{
    return saveLoginValue(QStringLiteral("isLoginNeed"), isLoginNeed);
}

bool QXClientConf::loadConf()
{
    LoginConfigFile file;
    if (!file.load(loginConfigPath())) {
        qInfo("##failed to load config file");
        return false;
    }
    const QString section = QString::fromLatin1(LoginSection);
    const QVariant userName = file.value(section, QStringLiteral("username"));
    // A file without a user name clears the id instead of keeping the one in memory.
    setQXUserId(userName.isValid() ? userName.toString() : QString());
    const QVariant loginNeed = file.value(section, QStringLiteral("isLoginNeed"));
    // Anything but a stored bool, such as a missing key or text, counts as sign-in needed.
    setIsLoginNeed(loginNeed.typeId() == QMetaType::Bool ? loginNeed.toBool() : true);
    return true;
}

bool QXClientConf::signedOutOnThisDevice() const
{
    LoginConfigFile file;
    if (!file.load(loginConfigPath())) {
        return false;
    }
    const QVariant loginNeed =
        file.value(QString::fromLatin1(LoginSection), QStringLiteral("isLoginNeed"));
    // Unlike in loadConf(), a missing or non-bool value means no here, and no property is touched:
    // only an explicit true reports a sign-out.
    return loginNeed.typeId() == QMetaType::Bool && loginNeed.toBool();
}

// Defines a setter that returns early on an equal value, so a handler that writes the same value
// back ends there rather than looping. Doubles are compared exactly. The member is assigned before
// the signal, so handlers read the new value.
#define KOUTOU_SETTER(Type, setter, member, signal)                                                \
    void QXClientConf::setter(Type value)                                                          \
    {                                                                                              \
        if (member == value) {                                                                     \
            return;                                                                                \
        }                                                                                          \
        member = value;                                                                            \
        emit signal();                                                                             \
    }

KOUTOU_SETTER(const QString &, setQXLogicServerUrl, m_logicServerUrl, QXLogicServerUrlChanged)
KOUTOU_SETTER(const QString &, setQXVisemeResource, m_visemeResource, QXVisemeResourceChanged)
KOUTOU_SETTER(int, setQXAIHumanFrameRate, m_frameRate, QXAIHumanFrameRateChanged)
KOUTOU_SETTER(const QString &, setQXAIHuamenSpeakerId, m_humanSpeakerId, QXAIHuamenSpeakerIdChanged)
KOUTOU_SETTER(const QString &, setQXAIRobotSpeakerId, m_robotSpeakerId, QXAIRobotSpeakerIdChanged)
KOUTOU_SETTER(double, setQXSelectImageScaleFactor, m_selectImageScaleFactor,
              QXSelectImageScaleFactorChanged)
KOUTOU_SETTER(const QString &, setQXUserId, m_userId, QXUserIdChanged)
KOUTOU_SETTER(const QString &, setQXUserLevel, m_userLevel, QXUserLevelChanged)
KOUTOU_SETTER(const QString &, setQXUserSpeed, m_userSpeed, QXUserSpeedChanged)
KOUTOU_SETTER(bool, setIsLoginNeed, m_isLoginNeed, isLoginNeedChanged)
KOUTOU_SETTER(const QString &, setQXNickname, m_nickname, QXNicknameChanged)
KOUTOU_SETTER(bool, setQXUserIsTested, m_userIsTested, QXUserIsTestedChanged)
KOUTOU_SETTER(double, setQXScele, m_scale, QXSceleChanged)
KOUTOU_SETTER(double, setQXScreenHeight, m_screenHeight, QXScreenHeightChanged)

#undef KOUTOU_SETTER

void QXClientConf::setQXUserInfo(const QJsonObject &value)
{
    // An empty record equals the default m_userInfo, so the flag is needed for a first empty
    // record to count and turn hasUserInfo true.
    if (m_hasUserInfo && m_userInfo == value) {
        return;
    }
    m_userInfo = value;
    m_hasUserInfo = true;
    emit QXUserInfoChanged();
}

void QXClientConf::setSupportContactId(const QString &value)
{
    if (m_supportContactId == value) {
        return;
    }
    m_supportContactId = value;
    emit supportContactIdChanged();
}
