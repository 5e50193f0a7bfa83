// koutou-scene-pictures: draws the picture of every scene (PNG) and every
// course unit (JPEG) that the content of a data folder names, into its
// pictures folder.
//
//   koutou-scene-pictures <data folder>

#include "PictureJob.h"
#include "PictureRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: koutou-scene-pictures <data folder>\n";
        return 2;
    }
    QString error;
    const QList<PictureJob> jobs = PictureJob::fromDataFolder(args[1], &error);
    if (jobs.isEmpty()) {
        err << (error.isEmpty() ? QStringLiteral("no pictures named") : error) << "\n";
        return 1;
    }

    const QDir pictures(QDir(args[1]).filePath("pictures"));
    const PictureRenderer renderer;
    qint64 bytes = 0;
    for (const PictureJob &job : jobs) {
        const QString path = pictures.filePath(job.output);
        QDir().mkpath(QFileInfo(path).absolutePath());
        const bool course = job.kind == PictureJob::Kind::Course;
        // scenes as PNG, course title images as JPEG
        const bool saved =
            renderer.render(job).save(path, course ? "JPEG" : "PNG", course ? 82 : 0);
        if (!saved) {
            err << path << ": cannot be written\n";
            return 1;
        }
        bytes += QFileInfo(path).size();
    }
    QTextStream(stdout) << jobs.size() << " pictures, " << bytes / 1024 << " KiB\n";
    return 0;
}
