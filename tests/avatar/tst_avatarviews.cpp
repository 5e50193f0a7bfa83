#include "ClockAudioOutput.h"
#include "ManualAudioClock.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"
#include "ViewRenderer.h"

#include <QImage>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

// The avatar views load without a QML warning and draw their controllers:
// the teacher's layers where the art puts them (her mouth following the
// lips' frame), the robot at its size.
class TestAvatarViews : public QObject
{
    Q_OBJECT

    QXClientConf m_conf;
    QQmlEngine m_engine;
    QList<QQmlError> m_warnings;

    QImage render(const QString &view, QObject *controller, const QSize &size)
    {
        return renderView(m_engine, view, controller, size);
    }

    static bool isLip(QRgb c) { return qRed(c) > 150 && qGreen(c) < 140 && qBlue(c) < 150; }
    static bool isMouthInside(QRgb c) { return qRed(c) < 130 && qGreen(c) < 60 && qBlue(c) < 70; }
    static bool isSkin(QRgb c)
    {
        return qRed(c) > 220 && qGreen(c) > 180 && qBlue(c) > 150 && qBlue(c) < 220;
    }

    // Pixels of a kind in a box of the image.
    static int count(const QImage &image, const QRect &box, bool (*kind)(QRgb))
    {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                n += kind(image.pixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    }

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        connect(&m_engine, &QQmlEngine::warnings, this,
                [this](const QList<QQmlError> &warnings) { m_warnings += warnings; });
    }

    void cleanup()
    {
        const QString first = m_warnings.isEmpty() ? QString() : m_warnings.first().toString();
        m_warnings.clear();
        QVERIFY2(first.isEmpty(), qPrintable(first));
    }

    void teacherDrawsHerLayers()
    {
        ManualAudioClock clock;
        QXAIHuman teacher;
        teacher.setActive(false);
        teacher.player()->setOutput(new ClockAudioOutput(&clock));
        const QImage silent =
            render("qrc:/Koutou/component/QXAIHumain/QXAIHumanView.qml", &teacher, QSize(720, 720));
        QVERIFY(!silent.isNull());
        // The middle of the mouth's box, clear of the hair beside the jaw.
        const QRect mouth =
            QRectF(teacher.lips()->position() + QPointF(40, 16), QSizeF(80, 52)).toRect();
        // The face, the resting smile, no open mouth.
        QVERIFY(count(silent, mouth, isSkin) > mouth.width() * mouth.height() / 2);
        QVERIFY(count(silent, mouth, isLip) > 150);
        QCOMPARE(count(silent, mouth, isMouthInside), 0);

        // Wide open on "ɑ" at the top of its movement: the inside of the mouth shows.
        QVERIFY(teacher.playSpeech(AudioClip::pcm16(QByteArray(32000, '\0')),
                                   QJsonArray{QJsonArray{"2", 260}}, "open"));
        clock.advanceMs(120);
        teacher.refreshFrames();
        QCOMPARE(teacher.currentFrameId(), QString("2_5"));
        const QImage speaking =
            render("qrc:/Koutou/component/QXAIHumain/QXAIHumanView.qml", &teacher, QSize(720, 720));
        QVERIFY(count(speaking, mouth, isMouthInside) > 200);
    }

    void robotFillsItsSize()
    {
        QXAIRobot robot;
        robot.QXResize(QSizeF(300, 300));
        robot.setPosition(QPointF(50, 20));
        const QImage image =
            render("qrc:/Koutou/component/QXAIRobot/QXAIRobotView.qml", &robot, QSize(400, 400));
        QVERIFY(!image.isNull());
        auto isGreen = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 60; };
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                if (isGreen(image.pixel(x, y))) {
                    (QRect(50, 20, 300, 300).contains(x, y) ? inside : outside) += 1;
                }
            }
        }
        QVERIFY(inside > 1000);
        QCOMPARE(outside, 0);
    }
};

QTEST_MAIN(TestAvatarViews)
#include "tst_avatarviews.moc"
