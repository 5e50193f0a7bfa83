#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// Screen names by which the router finds and creates its own screens, each
// with the packaged view (layout) it is drawn with, and the status bar
// height the host reported.
class QXConstants : public QObject
{
    Q_OBJECT
    // Seen from QML as the singleton QXConstantsForeign names.

    Q_PROPERTY(int STATUS_BAR_HEIGHT READ statusBarHeight NOTIFY statusBarHeightChanged)

public:
    static inline const QString QXHOME_SCENE_NAME = QStringLiteral("QxHome");
    static inline const QString QXSCENE_SCENE_NAME = QStringLiteral("Scene");
    static inline const QString QXCOURSE_SCENE_NAME = QStringLiteral("CourseHome");
    static inline const QString QXMINE_SCENE_NAME = QStringLiteral("Mine");
    static inline const QString QXIMAGETRIM_SCENE_NAME = QStringLiteral("ImageTrim");
    static inline const QString QXCONTENTSELECTOR_SCENE_NAME = QStringLiteral("ContentSelector");
    static inline const QString QXIMAGETRANS_SCENE_NAME = QStringLiteral("ImageTrans");
    static inline const QString QXDIALOG_SCENE_NAME = QStringLiteral("DialogScene");
    static inline const QString QXREADAFTERSCENE_SCENE_NAME = QStringLiteral("ReadAfterScene");
    static inline const QString QXLOGIN_SCENE_NAME = QStringLiteral("QXLogin");
    // The code-entry screen, created for each sign-in rather than kept.
    static inline const QString QXLOGINVERIFY_SCENE_NAME = QStringLiteral("QXLoginVerify");

    static inline const QString QXHOME_SCENE_PATH =
        QStringLiteral("qrc:/Koutou/home/QXHhomeView.qml");
    static inline const QString QXSCENE_SCENE_PATH =
        QStringLiteral("qrc:/Koutou/scene/SceneView.qml");
    static inline const QString QXCOURSE_SCENE_PATH =
        QStringLiteral("qrc:/Koutou/course/CourseHomeView.qml");
    static inline const QString QXMINE_SCENE_PATH = QStringLiteral("qrc:/Koutou/mine/MineView.qml");
    static inline const QString QXIMAGETRIM_SCENE_PATH =
        QStringLiteral("qrc:/Koutou/photo/ImageTrimView.qml");
    static inline const QString QXCONTENTSELECTOR_SCENE_PATH =
        QStringLiteral("qrc:/Koutou/photo/ContentSelectorView.qml");
    static inline const QString QXIMAGETRANS_SCENE_PATH =
        QStringLiteral("qrc:/Koutou/photo/ImageTransView.qml");
    static inline const QString QXDIALOG_SCENE_PATH =
        QStringLiteral("qrc:/Koutou/practice/DialogSceneView.qml");
    static inline const QString QXREADAFTERSCENE_SCENE_PATH =
        QStringLiteral("qrc:/Koutou/practice/ReadAfterSceneView.qml");
    static inline const QString QXLOGIN_SCENE_PATH =
        QStringLiteral("qrc:/Koutou/signin/QXLoginView.qml");
    static inline const QString QXLOGINVERIFY_SCENE_PATH =
        QStringLiteral("qrc:/Koutou/signin/QXLoginVerifyView.qml");

    // The four tab screens, in tab order.
    static bool isTabScreen(const QString &sceneName);

    explicit QXConstants(QObject *parent = nullptr);
    ~QXConstants() override;

    static QXConstants *instance();
    static QXConstants *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Pixels; -1 until the host reports it, and for good without a host.
    int statusBarHeight() const { return m_statusBarHeight; }
    void setStatusBarHeight(int pixels);

signals:
    void statusBarHeightChanged();

private:
    int m_statusBarHeight = -1;
};
