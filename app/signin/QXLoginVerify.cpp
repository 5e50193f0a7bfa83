/*
 * Collects a four-digit code box by box and signs the learner in with it. editBox() spreads the
 * typed digits over m_boxes and, once the last box is filled, calls submit(); onLoginReply() then
 * either stores the user, tells the host and goes home, or calls fail(), which empties the boxes
 * for another try. updatePhoneNumber() has to come before a code is submitted, because the stored
 * number goes into the request and becomes the user id.
 */
#include "QXLoginVerify.h"

#include "AppPlugin.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "appmain.h"

#include <QJsonObject>

QXLoginVerify::QXLoginVerify(QObject *parent, QXClientConf *conf)
    : SceneNode(parent), m_conf(conf ? conf : QXClientConf::instance()),
      m_loginRequest(new QXHttpRequest(this)), m_boxes(BoxCount), m_hintText(Hint)
{
    setBackNodeName(QXConstants::QXLOGIN_SCENE_NAME);
    connect(m_loginRequest, &QXHttpRequest::completed, this, &QXLoginVerify::onLoginReply);
    connect(m_loginRequest, &QXHttpRequest::busyChanged, this, &QXLoginVerify::busyChanged);
    m_errorTimer.setSingleShot(true);
    m_errorTimer.setInterval(ErrorPanelMs);
    connect(&m_errorTimer, &QTimer::timeout, this, [this] {
        m_errorVisible = false;
        emit errorChanged();
    });
}

QXLoginVerify::~QXLoginVerify() = default;

bool QXLoginVerify::isBusy() const
{
    return m_loginRequest->isBusy();
}

void QXLoginVerify::updatePhoneNumber(const QString &phoneNumber)
{
    if (m_phoneNumber != phoneNumber) {
        m_phoneNumber = phoneNumber;
        emit phoneNumberChanged();
    }
    // Done for an unchanged number too, so the hint ends up naming it whatever it said before.
    setHintText(Hint + phoneNumber);
}

void QXLoginVerify::editBox(int index, const QString &text)
{
    // The boxes are locked while a code is being checked, so what they show stays the code that
    // was sent.
    if (index < 0 || index >= BoxCount || isBusy()) {
        emit boxesChanged(); // the view shows the boxes as they are
        return;
    }
    QString digits;
    for (const QChar c : text) {
        // Compares with ASCII 0 to 9 on purpose: QChar::isDigit() would also let through the
        // digits of other scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        }
    }
    // A box that already held a digit and gets one more (before or after
    // it) keeps the new one.
    const QString held = m_boxes.at(index);
    // With "5" held, both "57" and "75" leave "7", and "55" leaves "5". Two digits that neither
    // start nor end with the held one count as a paste and fill two boxes.
    if (digits.size() == 2 && !held.isEmpty()) {
        if (digits.startsWith(held)) {
            digits.remove(0, 1);
        } else if (digits.endsWith(held)) {
            digits.chop(1);
        }
    }
    if (digits.isEmpty()) {
        // Emptied by the learner (or only letters typed): not a change that
        // moves on.
        m_boxes[index].clear();
        // The focus and the later boxes stay as they are, so a gap can arise in the middle of the
        // code.
        emit boxesChanged();
        return;
    }
    // Each digit goes into the next box; the boxes after the last one filled
    // are emptied, and the focus moves on.
    int box = index;
    // For example, "4" typed into box 1 of 1-2-3 gives 1-4, empties boxes 2 and 3 and moves the
    // focus to box 2. "789" pasted into box 2 fills boxes 2 and 3, and the 9 is dropped.
    for (const QChar c : std::as_const(digits)) {
        if (box >= BoxCount) {
            break;
        }
        m_boxes[box] = QString(c);
        ++box;
    }
    for (int i = box; i < BoxCount; ++i) {
        m_boxes[i].clear();
    }
    emit boxesChanged();
    if (box < BoxCount) {
        setFocusedBox(box);
        return;
    }
    // Here box equals BoxCount, one past the end, so the focus is held on the last box.
    setFocusedBox(BoxCount - 1);
    submit();
}

void QXLoginVerify::submit()
{
    const QString code = m_boxes.join(QString());
    // An earlier box may be empty although the last was just filled: 1, nothing, 3, 4 joins to
    // three characters and is not sent.
    if (code.size() != BoxCount) {
        return;
    }
    setHintText(CheckingHint);
    const QString baseUrl = m_conf ? m_conf->QXLogicServerUrl() : QString();
    // The four digits go as a decimal integer: "0123" is sent as 123.
    const int started = m_loginRequest->postJson(
        QUrl(baseUrl + LoginPath), QJsonObject{{QStringLiteral("phoneNumber"), phoneNumber()},
                                               {QStringLiteral("code"), code.toInt()}});
    if (started != QXHttpRequest::Started) {
        qCCritical(lcLogin) << "An error occurred in the loginByPhone HTTP request.";
    }
}

void QXLoginVerify::onLoginReply(int transferResult, int /*httpStatus*/, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcLogin) << "##server failed to handle loginByPhone request,error";
        fail(NetworkError);
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in loginByPhone request:{0}"), QString(),
        QStringLiteral("##server failed to loginByPhone request,error: {0}"),
        QStringLiteral("errorMsg")};
    const QXReplyCheck::Result result = QXReplyCheck::check(body, wording, lcLogin());
    if (!result.ok()) {
        // A refusal by the server is taken to mean a wrong code; other bad replies get the general
        // server error.
        fail(result.outcome == QXReplyCheck::Outcome::ServerFailed ? WrongCodeError : ServerError);
        return;
    }
    // Nothing is stored unless the reply carries a user record.
    const QJsonValue userInfo = result.reply.value(QLatin1String("userInfo"));
    if (!userInfo.isObject()) {
        qCCritical(lcLogin).noquote()
            << QXReplyCheck::fill(wording.notJson, QString::fromUtf8(body));
        fail(ServerError);
        return;
    }
    const QString number = phoneNumber();
    if (m_conf) {
        m_conf->setQXUserInfo(userInfo.toObject());
        m_conf->setQXUserId(number);
        m_conf->setIsLoginNeed(false);
    }
    appmain *main = mainWindow();
    if (AppPlugin *host = main ? main->host() : nullptr) {
        host->saveLoginInfo(
            {{QStringLiteral("userId"), number}, {QStringLiteral("isLoggedIn"), true}});
    }
    // Tested again after the host call: m_conf is a QPointer and turns null if the configuration
    // is destroyed.
    if (m_conf) {
        m_conf->saveIsLoginNeed(false);
        m_conf->saveUserName(number);
        m_conf->updateUserInfo(userInfo);
    }
    leaveTo(QXConstants::QXHOME_SCENE_NAME);
}

void QXLoginVerify::fail(const QString &text)
{
    m_errorText = text;
    m_errorVisible = true;
    emit errorChanged();
    m_errorTimer.start();
    // Clears the texts but keeps the list's BoxCount entries, which editBox() indexes without a
    // further check.
    for (QString &box : m_boxes) {
        box.clear();
    }
    emit boxesChanged();
    setFocusedBox(0);
    // The hint names the number again: nothing is being checked any more.
    setHintText(Hint + phoneNumber());
}

void QXLoginVerify::pressBack()
{
    leave();
}

bool QXLoginVerify::handleBack()
{
    leave();
    return true;
}

void QXLoginVerify::setFocusedBox(int index)
{
    if (m_focusedBox != index) {
        m_focusedBox = index;
        emit focusedBoxChanged();
    }
    // A box the learner taps does not change m_focusedBox, as only this method writes it. The
    // signal therefore goes out even for an equal index, to bring the keyboard focus back.
    emit focusMoved(index);
}

void QXLoginVerify::setHintText(const QString &text)
{
    if (m_hintText == text) {
        return;
    }
    m_hintText = text;
    emit hintTextChanged();
}
