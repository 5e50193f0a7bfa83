/*
 * Turns the JSON content of a data folder into one flat list of drawing jobs. Scenes come first,
 * in file name order, then the units of each course level, in the order in which levels.json lists
 * the levels. The first file that yields no object ends the run with an empty list, so a caller
 * gets either the whole list or nothing.
 */
#include "PictureJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject readObject(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": cannot be read";
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (!doc.isObject()) {
        *error = path + ": " + parse.errorString();
        return {};
    }
    return doc.object();
}

QStringList strings(const QJsonValue &value)
{
    QStringList out;
    // toArray() gives an empty array for a missing key or another type, so such a value simply
    // yields no strings.
    for (const QJsonValue &item : value.toArray())
        out << item.toString();
    return out;
}

} // namespace

QList<PictureJob> PictureJob::fromDataFolder(const QString &dataDir, QString *error)
{
    const QDir dir(dataDir);
    QList<PictureJob> jobs;

    const QStringList scenes =
        QDir(dir.filePath("scenes")).entryList({"*.json"}, QDir::Files, QDir::Name);
    for (const QString &name : scenes) {
        const QJsonObject scene = readObject(dir.filePath("scenes/" + name), error);
        if (scene.isEmpty())
            return {};
        PictureJob job;
        job.kind = Kind::Scene;
        job.output = scene.value("picture").toString();
        job.seedText = name;
        // Only the last suffix is cut: "at.home.json" becomes "at.home".
        job.sceneId = QFileInfo(name).completeBaseName();
        job.topics = strings(scene.value("topics"));
        jobs << job;
    }

    const QJsonObject levels = readObject(dir.filePath("levels.json"), error);
    if (levels.isEmpty())
        return {};
    const QStringList levelNames = strings(levels.value("levels"));
    for (int i = 0; i < levelNames.size(); ++i) {
        const QJsonObject courses =
            readObject(dir.filePath("courses/" + levelNames[i] + ".json"), error);
        if (courses.isEmpty())
            return {};
        for (const QJsonValue &value : courses.value("units").toArray()) {
            const QJsonObject unit = value.toObject();
            PictureJob job;
            job.kind = Kind::Course;
            job.output = unit.value("image").toString();
            // The level name is part of the text, so units with the same id in two levels still
            // get seeds of their own.
            job.seedText = levelNames[i] + "/" + unit.value("id").toString();
            job.topics = strings(unit.value("topics"));
            // The place in the level list, from 0; it decides how many dots the ribbon lights.
            job.levelIndex = i;
            jobs << job;
        }
    }
    return jobs;
}
