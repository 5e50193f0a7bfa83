// The pictures of the seed content: every scene shows its own subject, and
// course pictures are drawn for the three sizes the course screens show.
#include "Motif.h"
#include "PictureJob.h"
#include "PictureRenderer.h"

#include <QMap>
#include <QSet>
#include <QtTest>

class SceneDrawingsTest : public QObject
{
    Q_OBJECT

private:
    QList<PictureJob> jobs(PictureJob::Kind kind)
    {
        QString error;
        QList<PictureJob> all = PictureJob::fromDataFolder(QStringLiteral(KOUTOU_SEED_DIR), &error);
        all.removeIf([kind](const PictureJob &job) { return job.kind != kind; });
        return all;
    }

private slots:
    // Two scenes show the same drawing only when they are about one thing.
    void scenesOfDifferentSubjectsNeverShareADrawing()
    {
        const QSet<QString> oneSubject{QStringLiteral("interview-phrases"),
                                       QStringLiteral("job-interview")};
        QMap<QString, QStringList> byMotif;
        const QList<PictureJob> scenes = jobs(PictureJob::Kind::Scene);
        QCOMPARE(scenes.size(), 54);
        for (const PictureJob &job : scenes) {
            const Motif &motif = motifForScene(job.sceneId, job.topics);
            QVERIFY2(QString::fromUtf8(motif.name) != QLatin1String("conversation") ||
                         job.sceneId == QLatin1String("greetings"),
                     qPrintable(job.sceneId + " has no subject of its own"));
            byMotif[QString::fromUtf8(motif.name)] << job.sceneId;
        }
        for (auto it = byMotif.cbegin(); it != byMotif.cend(); ++it) {
            if (it->size() > 1) {
                QVERIFY2(QSet<QString>(it->begin(), it->end()) == oneSubject,
                         qPrintable(it.key() + " is drawn for " + it->join(", ")));
            }
        }
    }

    void courseUnitsOfDifferentSubjectsNeverShareADrawing()
    {
        QMap<QString, QString> byMotif;
        for (const PictureJob &job : jobs(PictureJob::Kind::Course)) {
            const QString motif = QString::fromUtf8(motifForCourse(job.seedText, job.topics).name);
            QVERIFY2(!byMotif.contains(motif), qPrintable(motif + " is drawn for " +
                                                          byMotif[motif] + " and " + job.seedText));
            byMotif[motif] = job.seedText;
        }
    }

    // Drawn at the largest size shown (the task screen's 1104 x 520), with the
    // motif and the ribbon inside the part that both the course home's banner
    // (1032 x 300) and a list item (384 x 288) keep when they fill and crop:
    // outside it every pixel is the sky and hills alone.
    void coursePicturesFitEveryShownSize()
    {
        const QRectF safe = PictureRenderer::courseSafeArea();
        const QSizeF full = PictureRenderer::kCourseSize;
        QCOMPARE(full.width() / full.height(), 1104.0 / 520.0);
        QVERIFY(qAbs(safe.height() - full.width() * 300.0 / 1032.0) < 1.0);
        QVERIFY(qAbs(safe.width() - full.height() * 384.0 / 288.0) < 1.0);
        QCOMPARE(safe.center(), QRectF(QPointF(0, 0), full).center());

        const PictureRenderer renderer;
        const QList<PictureJob> courses = jobs(PictureJob::Kind::Course);
        QCOMPARE(courses.size(), 28);
        const QRect kept = safe.toAlignedRect();
        for (const PictureJob &job : courses) {
            const QImage picture = renderer.render(job);
            QCOMPARE(picture.size(), PictureRenderer::kCourseSize);
            const QImage backdrop = renderer.renderBackdrop(job);
            int changedInside = 0;
            for (int y = 0; y < picture.height(); y += 2) {
                for (int x = 0; x < picture.width(); x += 2) {
                    const bool same = picture.pixel(x, y) == backdrop.pixel(x, y);
                    if (!kept.contains(x, y)) {
                        QVERIFY2(same,
                                 qPrintable(QStringLiteral("%1: motif at %2, %3 is cropped away")
                                                .arg(job.seedText)
                                                .arg(x)
                                                .arg(y)));
                    } else if (!same) {
                        ++changedInside;
                    }
                }
            }
            // and the motif is large there: a good part of the kept area
            QVERIFY2(changedInside * 4 * 8 > kept.width() * kept.height(),
                     qPrintable(job.seedText));
        }
    }
};

QTEST_MAIN(SceneDrawingsTest)
#include "tst_scene_pictures.moc"
