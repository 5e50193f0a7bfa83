#pragma once

#include "QXHttpRequest.h"
#include "SceneNode.h"

#include <QString>
#include <QStringList>

class LoadState;
class SettingButtonModel;
Q_MOC_INCLUDE("LoadState.h")
Q_MOC_INCLUDE("SettingButtonModel.h")

// The practice settings: the level (seven buttons) and the speech speed
// (three buttons). Both live on the server: the screen reads them when it
// opens (a failed read says so, with "重试"; the configured values stay
// shown) and stores both whenever the learner picks one. The configuration
// takes the values of a store only once the server has accepted it.
//
// Made fresh for each opening, from the personal screen or the course home;
// leaving it shows the back target and discards the screen.
class Setting : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the main window")

    Q_PROPERTY(SettingButtonModel *levelButtons READ levelButtons CONSTANT)
    Q_PROPERTY(SettingButtonModel *speedButtons READ speedButtons CONSTANT)
    Q_PROPERTY(QString selectedLevel READ selectedLevel NOTIFY selectedLevelChanged)
    Q_PROPERTY(QString selectedSpeed READ selectedSpeed NOTIFY selectedSpeedChanged)
    Q_PROPERTY(QString busyText READ busyText NOTIFY busyTextChanged)
    Q_PROPERTY(LoadState *load READ load CONSTANT)

public:
    static inline const QString SceneName = QStringLiteral("Setting");
    static inline const QString ViewPath = QStringLiteral("qrc:/Koutou/mine/SettingView.qml");
    static inline const QString ReadPath = QStringLiteral("/logic/user/getSettingInfo");
    static inline const QString StorePath = QStringLiteral("/logic/user/submitSettingInfo");

    // The names on the buttons are the values the server stores.
    static const QStringList &levelNames();
    static const QStringList &speedNames();

    explicit Setting(QObject *parent = nullptr);
    ~Setting() override;

    // Send the requests; false when one could not start.
    Q_INVOKABLE bool getSettingInfo();
    Q_INVOKABLE bool submitSettingInfo();

    // Buttons, by index in their row. Level buttons 2 and 3 act when
    // released, the other level buttons and every speed button when pressed.
    Q_INVOKABLE void pressLevel(int index);
    Q_INVOKABLE void releaseLevel(int index);
    Q_INVOKABLE void pressSpeed(int index);
    // The back button acts when pressed; the system back key does the same.
    Q_INVOKABLE void pressBack();
    bool handleBack() override;

    SettingButtonModel *levelButtons() const { return m_levelButtons; }
    SettingButtonModel *speedButtons() const { return m_speedButtons; }
    QString selectedLevel() const;
    QString selectedSpeed() const;
    // What the screen is waiting for, or empty.
    QString busyText() const;
    // Where the read of the stored values stands.
    LoadState *load() const { return m_load; }

signals:
    void selectedLevelChanged();
    void selectedSpeedChanged();
    void busyTextChanged();

private:
    static bool levelActsOnRelease(int index);
    void chooseLevel(int index);
    void chooseSpeed(int index);
    void setSelected(const QString &level, const QString &speed);
    void onReadCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void onStoreCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void leaveSettings();

    QXHttpRequest m_readRequest;
    QXHttpRequest m_storeRequest;
    SettingButtonModel *m_levelButtons;
    SettingButtonModel *m_speedButtons;
    LoadState *m_load;
    // Once the learner has chosen, a late read reply changes nothing.
    bool m_chosen = false;
    // A choice made while a store was on its way, sent when it is answered.
    bool m_storePending = false;
    QString m_sentLevel;
    QString m_sentSpeed;
    // What the server holds as far as the screen knows: the selection goes
    // back to it when a store fails.
    QString m_storedLevel;
    QString m_storedSpeed;
};
