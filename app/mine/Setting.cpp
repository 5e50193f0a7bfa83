#include "Setting.h"

#include "LoadState.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "SettingButtonModel.h"
#include "appmain.h"

#include <QJsonObject>
#include <QUrl>

namespace {

QString baseUrl()
{
    const QXClientConf *conf = QXClientConf::instance();
    return conf ? conf->QXLogicServerUrl() : QString();
}

QString userId()
{
    const QXClientConf *conf = QXClientConf::instance();
    return conf ? conf->QXUserId() : QString();
}

// A text value of the record, or an empty text when it is missing or not a text.
QString textOf(const QJsonObject &record, const char *key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

} // namespace

const QStringList &Setting::levelNames()
{
    static const QStringList names{
        QStringLiteral("PreA"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
        QStringLiteral("B2"),   QStringLiteral("C1"), QStringLiteral("C2"),
    };
    return names;
}

const QStringList &Setting::speedNames()
{
    static const QStringList names{QStringLiteral("慢速"), QStringLiteral("正常"),
                                   QStringLiteral("快速")};
    return names;
}

Setting::Setting(QObject *parent)
    : SceneNode(parent), m_levelButtons(new SettingButtonModel(levelNames(), this)),
      m_speedButtons(new SettingButtonModel(speedNames(), this)), m_load(new LoadState(this))
{
    // "Mine" unless the opener sets another.
    setBackNodeName(QXConstants::QXMINE_SCENE_NAME);
    setName(SceneName);
    setTitle(QStringLiteral("练习设置"));
    setViewUrl(QUrl(ViewPath));
    connect(&m_readRequest, &QXHttpRequest::completed, this, &Setting::onReadCompleted);
    connect(&m_storeRequest, &QXHttpRequest::completed, this, &Setting::onStoreCompleted);
    connect(&m_readRequest, &QXHttpRequest::busyChanged, this, &Setting::busyTextChanged);
    connect(&m_storeRequest, &QXHttpRequest::busyChanged, this, &Setting::busyTextChanged);
    connect(m_load, &LoadState::retry_requested, this, &Setting::getSettingInfo);

    // The configured values until the server's record arrives.
    const QXClientConf *conf = QXClientConf::instance();
    setSelected(conf ? conf->QXUserLevel() : QStringLiteral("PreA"),
                conf ? conf->QXUserSpeed() : QStringLiteral("正常"));
    m_storedLevel = selectedLevel();
    m_storedSpeed = selectedSpeed();
    getSettingInfo();
}

Setting::~Setting() = default;

QString Setting::selectedLevel() const
{
    return m_levelButtons->selected();
}

QString Setting::selectedSpeed() const
{
    return m_speedButtons->selected();
}

QString Setting::busyText() const
{
    if (m_storeRequest.isBusy()) {
        return QStringLiteral("正在保存…");
    }
    if (m_readRequest.isBusy()) {
        return QStringLiteral("正在读取…");
    }
    return {};
}

void Setting::setSelected(const QString &level, const QString &speed)
{
    if (level != selectedLevel()) {
        m_levelButtons->setSelected(level);
        emit selectedLevelChanged();
    }
    if (speed != selectedSpeed()) {
        m_speedButtons->setSelected(speed);
        emit selectedSpeedChanged();
    }
}

bool Setting::getSettingInfo()
{
    const int started = m_readRequest.postJson(QUrl(baseUrl() + ReadPath),
                                               QJsonObject{{QStringLiteral("userId"), userId()}});
    if (started != QXHttpRequest::Started) {
        qCCritical(lcMine) << "##An error occurred in the getSettingInfo HTTP request.";
        if (!m_readRequest.isBusy()) {
            m_load->failStart();
        }
        return false;
    }
    m_load->begin();
    return true;
}

bool Setting::submitSettingInfo()
{
    if (m_storeRequest.isBusy()) {
        // Sent as soon as the store on its way is answered.
        m_storePending = true;
        return true;
    }
    m_storePending = false;
    m_sentLevel = selectedLevel();
    m_sentSpeed = selectedSpeed();
    const int started = m_storeRequest.postJson(
        QUrl(baseUrl() + StorePath), QJsonObject{{QStringLiteral("userId"), userId()},
                                                 {QStringLiteral("level"), m_sentLevel},
                                                 {QStringLiteral("speed"), m_sentSpeed}});
    if (started != QXHttpRequest::Started) {
        qCCritical(lcMine) << "##An error occurred in the submitSettingInfo HTTP request.";
        return false;
    }
    return true;
}

void Setting::onReadCompleted(int transferResult, int /*httpStatus*/, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcMine) << "##failed to get settingInfo";
        m_load->failTransfer();
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getSettingInfo request:{0}"), QString(),
        QStringLiteral("##server failed to handle getSettingInfo request,error: {0}"),
        QStringLiteral("ErrorMsg")};
    const QXReplyCheck::Result result =
        QXReplyCheck::check(body, wording, lcMine(), {QStringLiteral("settingInfo")});
    if (!result.ok()) {
        m_load->failReply(result);
        return;
    }
    m_load->succeed();
    const QJsonObject record = result.reply.value(QLatin1String("settingInfo")).toObject();
    const QString level = textOf(record, "level");
    const QString speed = textOf(record, "speed");
    if (!level.isEmpty()) {
        m_storedLevel = level;
    }
    if (!speed.isEmpty()) {
        m_storedSpeed = speed;
    }
    if (m_chosen) {
        return;
    }
    // A value the record lacks keeps the one shown, so the next store sends both.
    setSelected(level.isEmpty() ? selectedLevel() : level,
                speed.isEmpty() ? selectedSpeed() : speed);
}

void Setting::onStoreCompleted(int transferResult, int /*httpStatus*/, const QByteArray &body)
{
    bool stored = false;
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcMine) << "##failed to submit settingInfo";
    } else {
        const QXReplyCheck::Wording wording{
            QStringLiteral("##unexcepted response in submitSettingInfo request:{0}"), QString(),
            QStringLiteral("##server failed to handle submitSettingInfo request,error: {0}"),
            QStringLiteral("ErrorMsg")};
        stored = QXReplyCheck::check(body, wording, lcMine()).ok();
    }
    if (stored) {
        m_storedLevel = m_sentLevel;
        m_storedSpeed = m_sentSpeed;
        // The values the server has just stored, not the ones chosen since.
        if (QXClientConf *conf = QXClientConf::instance()) {
            conf->setQXUserLevel(m_sentLevel);
            conf->setQXUserSpeed(m_sentSpeed);
        }
    }
    if (m_storePending) {
        submitSettingInfo();
        return;
    }
    if (isLeaving()) {
        removeFromWindow();
        return;
    }
    if (!stored) {
        // The selection shows what is stored, not the choice that was not.
        setSelected(m_storedLevel, m_storedSpeed);
        if (appmain *main = mainWindow()) {
            main->displayError(QStringLiteral("设置没有保存，请重试"));
        }
    }
}

bool Setting::levelActsOnRelease(int index)
{
    return index == 1 || index == 2;
}

void Setting::pressLevel(int index)
{
    if (!levelActsOnRelease(index)) {
        chooseLevel(index);
    }
}

void Setting::releaseLevel(int index)
{
    if (levelActsOnRelease(index)) {
        chooseLevel(index);
    }
}

void Setting::pressSpeed(int index)
{
    chooseSpeed(index);
}

void Setting::chooseLevel(int index)
{
    if (index < 0 || index >= levelNames().size()) {
        return;
    }
    m_chosen = true;
    setSelected(levelNames().at(index), selectedSpeed());
    submitSettingInfo();
}

void Setting::chooseSpeed(int index)
{
    if (index < 0 || index >= speedNames().size()) {
        return;
    }
    m_chosen = true;
    setSelected(selectedLevel(), speedNames().at(index));
    submitSettingInfo();
}

void Setting::pressBack()
{
    leaveSettings();
}

bool Setting::handleBack()
{
    if (!isVisible()) {
        return false;
    }
    leaveSettings();
    return true;
}

void Setting::leaveSettings()
{
    // A store on its way is kept: the configuration takes its values when
    // the server has answered, and the screen goes then.
    if (leaveTo(backNodeName(), m_storeRequest.isBusy() ? Removal::WhenDone : Removal::Now)) {
        m_readRequest.cancel();
    }
}
