#pragma once

#include <QString>
#include <optional>

// The scene id of a course practice: "QXCourse_", the level, "_", the unit
// id, "_", the task, "_", the user id. Levels and tasks hold no "_" and the
// user id is a phone number, so the unit id (which keeps its spaces and may
// even hold "_") is whatever lies between: it is read from both ends.
struct CourseSceneId
{
    static inline const QString Prefix = QStringLiteral("QXCourse_");

    QString level;
    QString unitId;
    QString task;
    QString userId;

    QString text() const;
    // None when the text is not a course scene id.
    static std::optional<CourseSceneId> parse(const QString &sceneId);
};
