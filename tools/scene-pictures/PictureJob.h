#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One picture to draw: a scene's PNG or a course unit's JPEG.
struct PictureJob
{
    enum class Kind
    {
        Scene,
        Course
    };
    Kind kind = Kind::Scene;
    QString output;   // path below the pictures folder
    QString seedText; // scene file name, or level and unit id
    QString sceneId;  // scenes: the file name without ".json"
    QStringList topics;
    int levelIndex = 0; // courses: 0 for the easiest level

    // Every picture the content of a data folder names. Fails (empty list
    // and a message) when a file cannot be read.
    static QList<PictureJob> fromDataFolder(const QString &dataDir, QString *error);
};
