// koutou-scene-pictures: draws the picture of every scene (PNG) and every
// course unit (JPEG) that the content of a data folder names, into its
// pictures folder; with --sheet, draws them all on one contact sheet instead,
// each under its name, for looking them over.
//
//   koutou-scene-pictures <data folder>
//   koutou-scene-pictures --sheet <sheet.png> <data folder>

#include "Motif.h"
#include "PictureJob.h"
#include "PictureRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

namespace {

// Renders each job at full size and shrinks it into a grid of eight columns, with a strip for the
// name under each tile.
QImage contactSheet(const QList<PictureJob> &jobs, const PictureRenderer &renderer)
{
    constexpr int columns = 8;
    constexpr QSize tile(320, 200);
    constexpr int label = 26;
    // Rounds up, so that a last row that is not full still gets its space: 17 jobs give 24 / 8 = 3
    // rows.
    const int rows = int((jobs.size() + columns - 1) / columns);
    QImage sheet(columns * tile.width(), rows * (tile.height() + label), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font = p.font();
    font.setPixelSize(15);
    p.setFont(font);
    for (int i = 0; i < jobs.size(); ++i) {
        const PictureJob &job = jobs[i];
        const QRect cell((i % columns) * tile.width(), (i / columns) * (tile.height() + label),
                         tile.width(), tile.height());
        const QImage picture = renderer.render(job);
        // A 640 x 400 scene fills the tile exactly; a 1104 x 520 course picture fills its width
        // but only about 150 of its 200 rows, and the rest stays white.
        const QImage fitted = picture.scaled(tile, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage(cell.topLeft() + QPoint((tile.width() - fitted.width()) / 2, 0), fitted);
        const bool course = job.kind == PictureJob::Kind::Course;
        // The same choice by kind as the renderer makes, repeated here for the motif's name; the
        // two must agree or the label names another motif than the one drawn.
        const Motif &motif = course ? motifForCourse(job.seedText, job.topics)
                                    : motifForScene(job.sceneId, job.topics);
        p.setPen(Qt::black);
        p.drawText(QRect(cell.left() + 4, cell.bottom(), tile.width() - 8, label),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   (course ? job.seedText : job.sceneId) + " · " + QString::fromUtf8(motif.name));
    }
    return sheet;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QGuiApplication, which loads the platform plugin as it is built. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // no window: pictures only
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    QString sheetPath;
    if (args.size() == 4 && args[1] == QLatin1String("--sheet")) {
        sheetPath = args[2];
        // Takes out the option and its value, so that the program name and the data folder remain
        // and one length check serves both forms.
        args.remove(1, 2);
    }
    if (args.size() != 2) {
        err << "usage: koutou-scene-pictures [--sheet <sheet.png>] <data folder>\n";
        return 2;
    }
    QString error;
    const QList<PictureJob> jobs = PictureJob::fromDataFolder(args[1], &error);
    if (jobs.isEmpty()) {
        // An empty list without a message means that the files were read but hold neither scenes
        // nor units.
        err << (error.isEmpty() ? QStringLiteral("no pictures named") : error) << "\n";
        return 1;
    }

    const PictureRenderer renderer;
    if (!sheetPath.isEmpty()) {
        if (!contactSheet(jobs, renderer).save(sheetPath, "PNG")) {
            err << sheetPath << ": cannot be written\n";
            return 1;
        }
        return 0;
    }
    const QDir pictures(QDir(args[1]).filePath("pictures"));
    qint64 bytes = 0;
    for (const PictureJob &job : jobs) {
        const QString path = pictures.filePath(job.output);
        // The output may name subfolders. The result is not looked at here, because a folder that
        // could not be made shows up as a failed save below.
        QDir().mkpath(QFileInfo(path).absolutePath());
        const bool course = job.kind == PictureJob::Kind::Course;
        // scenes as PNG, course title images as JPEG
        const bool saved =
            renderer.render(job).save(path, course ? "JPEG" : "PNG", course ? 82 : 0);
        // Stops at the first failure; the pictures written before it stay on disk.
        if (!saved) {
            err << path << ": cannot be written\n";
            return 1;
        }
        bytes += QFileInfo(path).size();
    }
    QTextStream(stdout) << jobs.size() << " pictures, " << bytes / 1024 << " KiB\n";
    return 0;
}
