/*
 * Builds and parses course scene ids.
 */
#include "CourseSceneId.h"

QString CourseSceneId::text() const
{
    return Prefix + level + QLatin1Char('_') + unitId + QLatin1Char('_') + task + QLatin1Char('_') +
           userId;
}

std::optional<CourseSceneId> CourseSceneId::parse(const QString &sceneId)
{
    if (!sceneId.startsWith(Prefix)) {
        return std::nullopt;
    }
    const QString rest = sceneId.mid(Prefix.size());
    const qsizetype levelEnd = rest.indexOf(QLatin1Char('_'));
    const qsizetype userStart = rest.lastIndexOf(QLatin1Char('_'));
    if (levelEnd <= 0 || userStart <= levelEnd) {
        return std::nullopt;
    }
    // For "A1_unit_2_talk_138" after the prefix, levelEnd is 2, userStart 14 and taskStart 9,
    // which gives the unit "unit_2" and the task "talk".
    const qsizetype taskStart = rest.lastIndexOf(QLatin1Char('_'), userStart - 1);
    // With only two separators this search lands on the level's own, so a part is missing.
    if (taskStart <= levelEnd) {
        return std::nullopt;
    }
    CourseSceneId id;
    id.level = rest.left(levelEnd);
    id.unitId = rest.mid(levelEnd + 1, taskStart - levelEnd - 1);
    id.task = rest.mid(taskStart + 1, userStart - taskStart - 1);
    id.userId = rest.mid(userStart + 1);
    // The level needs no check, since levelEnd is above 0.
    if (id.unitId.isEmpty() || id.task.isEmpty() || id.userId.isEmpty()) {
        return std::nullopt;
    }
    return id;
}
