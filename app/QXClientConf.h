#pragma once

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QString>

class AppPlugin;

// The client configuration and the signed-in learner's state. One exists per
// process, created before the main window; everything reaches it through
// instance() (C++) or the QXClientConf singleton (QML).
class QXClientConf : public QObject
{
    Q_OBJECT
    // Seen from QML as the singleton QXClientConfForeign names.

    Q_PROPERTY(QString QXLogicServerUrl READ QXLogicServerUrl WRITE setQXLogicServerUrl NOTIFY
                   QXLogicServerUrlChanged)
    Q_PROPERTY(QString QXVisemeResource READ QXVisemeResource WRITE setQXVisemeResource NOTIFY
                   QXVisemeResourceChanged)
    Q_PROPERTY(int QXAIHumanFrameRate READ QXAIHumanFrameRate WRITE setQXAIHumanFrameRate NOTIFY
                   QXAIHumanFrameRateChanged)
    Q_PROPERTY(QString QXAIHuamenSpeakerId READ QXAIHuamenSpeakerId WRITE setQXAIHuamenSpeakerId
                   NOTIFY QXAIHuamenSpeakerIdChanged)
    Q_PROPERTY(QString QXAIRobotSpeakerId READ QXAIRobotSpeakerId WRITE setQXAIRobotSpeakerId NOTIFY
                   QXAIRobotSpeakerIdChanged)
    Q_PROPERTY(double QXSelectImageScaleFactor READ QXSelectImageScaleFactor WRITE
                   setQXSelectImageScaleFactor NOTIFY QXSelectImageScaleFactorChanged)
    Q_PROPERTY(QString QXUserId READ QXUserId WRITE setQXUserId NOTIFY QXUserIdChanged)
    Q_PROPERTY(QString QXUserLevel READ QXUserLevel WRITE setQXUserLevel NOTIFY QXUserLevelChanged)
    Q_PROPERTY(QString QXUserSpeed READ QXUserSpeed WRITE setQXUserSpeed NOTIFY QXUserSpeedChanged)
    Q_PROPERTY(bool isLoginNeed READ isLoginNeed WRITE setIsLoginNeed NOTIFY isLoginNeedChanged)
    Q_PROPERTY(QString QXNickname READ QXNickname WRITE setQXNickname NOTIFY QXNicknameChanged)
    Q_PROPERTY(bool QXUserIsTested READ QXUserIsTested WRITE setQXUserIsTested NOTIFY
                   QXUserIsTestedChanged)
    Q_PROPERTY(QJsonObject QXUserInfo READ QXUserInfo NOTIFY QXUserInfoChanged)
    Q_PROPERTY(bool hasUserInfo READ hasUserInfo NOTIFY QXUserInfoChanged)
    Q_PROPERTY(double QXScele READ QXScele WRITE setQXScele NOTIFY QXSceleChanged)
    Q_PROPERTY(double QXStateBarHeight READ QXStateBarHeight CONSTANT)
    Q_PROPERTY(double QXScreenHeight READ QXScreenHeight WRITE setQXScreenHeight NOTIFY
                   QXScreenHeightChanged)
    Q_PROPERTY(double QXBackgroudWidth READ QXBackgroudWidth CONSTANT)
    Q_PROPERTY(double contentLeft READ contentLeft NOTIFY contentLeftChanged)
    Q_PROPERTY(QString supportContactId READ supportContactId WRITE setSupportContactId NOTIFY
                   supportContactIdChanged)

public:
    static constexpr const char *LoginConfigFileName = "qxlogin.cfg";
    static constexpr const char *LoginSection = "Login";
    static constexpr const char *DefaultVisemeResource = ":/Koutou/assets/viseme";

    explicit QXClientConf(QObject *parent = nullptr);
    ~QXClientConf() override;

    // The process-wide object (the first one created), or nullptr.
    static QXClientConf *instance();
    static QXClientConf *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Start-up, before the main window exists: the layout scale from the
    // viewport, the status bar height from the host when there is one, and
    // on the desktop build the desktop test user id when it is not empty.
    void start(const QSizeF &viewport, AppPlugin *host, const QString &desktopTestUserId);
    // The layout follows the window's width up to MaxContentWidth pixels:
    // QXScele = min(width, MaxContentWidth) / QXBackgroudWidth, QXScreenHeight
    // = height / QXScele, and a wider window centres the 1200 design units,
    // contentLeft pixels from its left edge. Every screen, the tab bar and
    // the popups follow this one rule, so a large window shows a phone's
    // layout at a reading size instead of stretching it.
    static constexpr double MaxContentWidth = 800.0;
    void updateViewport(const QSizeF &viewport);
    double contentLeft() const { return m_contentLeft; }

    // Takes "nickName", "speed", "level" and "isTested", each only when
    // present, and keeps the whole record. A null record changes nothing.
    Q_INVOKABLE void updateUserInfo(const QJsonValue &userInfo);
    void updateUserInfo(const QJsonObject &userInfo) { updateUserInfo(QJsonValue(userInfo)); }

    // Load "qxlogin.cfg" (a missing or unreadable file counts as empty), set
    // one key of section "Login" and write the whole file back.
    Q_INVOKABLE bool saveUserName(const QString &strUserName);
    Q_INVOKABLE bool saveIsLoginNeed(bool isLoginNeed);
    // QXUserId = "username" (default ""), isLoginNeed = "isLoginNeed" (default
    // true); a file that does not load changes nothing.
    Q_INVOKABLE bool loadConf();
    // Whether "qxlogin.cfg" says a sign-in is needed ("isLoginNeed" written
    // true by a sign-out); a missing file or key says no.
    bool signedOutOnThisDevice() const;

    // Folder of "qxlogin.cfg": the per-user data folder unless set.
    QString dataDirectory() const;
    void setDataDirectory(const QString &directory);
    QString loginConfigPath() const;

    QString QXLogicServerUrl() const { return m_logicServerUrl; }
    void setQXLogicServerUrl(const QString &value);
    QString QXVisemeResource() const { return m_visemeResource; }
    void setQXVisemeResource(const QString &value);
    int QXAIHumanFrameRate() const { return m_frameRate; }
    void setQXAIHumanFrameRate(int value);
    QString QXAIHuamenSpeakerId() const { return m_humanSpeakerId; }
    void setQXAIHuamenSpeakerId(const QString &value);
    QString QXAIRobotSpeakerId() const { return m_robotSpeakerId; }
    void setQXAIRobotSpeakerId(const QString &value);
    double QXSelectImageScaleFactor() const { return m_selectImageScaleFactor; }
    void setQXSelectImageScaleFactor(double value);
    QString QXUserId() const { return m_userId; }
    void setQXUserId(const QString &value);
    QString QXUserLevel() const { return m_userLevel; }
    void setQXUserLevel(const QString &value);
    QString QXUserSpeed() const { return m_userSpeed; }
    void setQXUserSpeed(const QString &value);
    bool isLoginNeed() const { return m_isLoginNeed; }
    void setIsLoginNeed(bool value);
    QString QXNickname() const { return m_nickname; }
    void setQXNickname(const QString &value);
    bool QXUserIsTested() const { return m_userIsTested; }
    void setQXUserIsTested(bool value);
    QJsonObject QXUserInfo() const { return m_userInfo; }
    bool hasUserInfo() const { return m_hasUserInfo; }
    // Replaces the stored record as a whole (the code screen sets it directly).
    void setQXUserInfo(const QJsonObject &value);
    double QXScele() const { return m_scale; }
    void setQXScele(double value);
    double QXStateBarHeight() const { return 141.0; }
    double QXScreenHeight() const { return m_screenHeight; }
    void setQXScreenHeight(double value);
    double QXBackgroudWidth() const { return 1200.0; }
    // The support contact's account id, which the contact screen copies;
    // a setting of the app, empty unless configured.
    QString supportContactId() const { return m_supportContactId; }
    void setSupportContactId(const QString &value);

signals:
    void QXLogicServerUrlChanged();
    void QXVisemeResourceChanged();
    void QXAIHumanFrameRateChanged();
    void QXAIHuamenSpeakerIdChanged();
    void QXAIRobotSpeakerIdChanged();
    void QXSelectImageScaleFactorChanged();
    void QXUserIdChanged();
    void QXUserLevelChanged();
    void QXUserSpeedChanged();
    void isLoginNeedChanged();
    void QXNicknameChanged();
    void QXUserIsTestedChanged();
    void QXUserInfoChanged();
    void QXSceleChanged();
    void QXScreenHeightChanged();
    void contentLeftChanged();
    void supportContactIdChanged();

private:
    bool saveLoginValue(const QString &key, const QVariant &value);

    QString m_logicServerUrl;
    QString m_visemeResource = QString::fromLatin1(DefaultVisemeResource);
    int m_frameRate = 20;
    QString m_humanSpeakerId = QStringLiteral("1");
    QString m_robotSpeakerId = QStringLiteral("2");
    double m_selectImageScaleFactor = 1.0;
    QString m_userId;
    QString m_userLevel = QStringLiteral("PreA");
    QString m_userSpeed = QStringLiteral("正常");
    bool m_isLoginNeed = false;
    QString m_nickname;
    bool m_userIsTested = false;
    QJsonObject m_userInfo;
    bool m_hasUserInfo = false;
    double m_scale = 1.0;
    double m_screenHeight = 1800.0;
    double m_contentLeft = 0;
    QString m_dataDirectory;
    QString m_supportContactId;
};
