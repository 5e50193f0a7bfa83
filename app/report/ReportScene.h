#pragma once

#include "SceneNode.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QVariantList>

class QXAudioPlayer;
class RecordContentItems;
class RecordHead;

Q_MOC_INCLUDE("RecordContentItems.h")
Q_MOC_INCLUDE("RecordHead.h")

// The report shown when a practice is finished: the scores, a robot pose,
// one row per sentence with stars and the learner's own recording. Created
// for each finished practice; it removes itself when left.
class ReportScene : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by a practice screen")
    Q_PROPERTY(RecordHead *head READ head CONSTANT)
    Q_PROPERTY(RecordContentItems *items READ items CONSTANT)
    Q_PROPERTY(QString scId READ scId WRITE setScId NOTIFY scIdChanged)

public:
    static inline const QString SceneName = QStringLiteral("ReportScene");
    static inline const QString ViewPath = QStringLiteral("qrc:/Koutou/report/ReportSceneView.qml");

    explicit ReportScene(QObject *parent = nullptr);
    ~ReportScene() override;

    // The pair the practice screen hands over: the report scores record and
    // the learner's recordings by voice id.
    static QVariantList practiceInfo(const QJsonObject &reportScores,
                                     const QHash<QString, QByteArray> &recordings);

    // Creates a report screen, appends it to the main window, fills it and
    // displays it; nullptr without a main window.
    static ReportScene *open(class appmain *mainWindow, const QJsonObject &reportScores,
                             const QHash<QString, QByteArray> &recordings,
                             const QString &backSceneName, const QString &scId);

    // practiceInfo: [report scores record, recordings]. Anything else is
    // logged and shows nothing.
    Q_INVOKABLE void updateContent(const QVariantList &practiceInfo);

    // The learner's buttons: finish (on release) and back (on release; also
    // the system back key).
    Q_INVOKABLE void releaseFinish();
    Q_INVOKABLE void releaseBack();
    bool handleBack() override;

    RecordHead *head() const { return m_head; }
    RecordContentItems *items() const { return m_items; }
    QXAudioPlayer *player() const { return m_player; }
    QString scId() const { return m_scId; }
    void setScId(const QString &scId);

signals:
    void scIdChanged();
    void back_button_down();
    void repractice_button_down(const QString &scId);

protected:
    void onHidden() override;

private:
    void playRow(const QString &voiceId);

    RecordHead *m_head;
    RecordContentItems *m_items;
    QXAudioPlayer *m_player;
    QHash<QString, QByteArray> m_recordings;
    QString m_scId;
};
