#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// One exchange of free talk as the server sends it: [[role, text], [role, text]],
// the teacher's line first, then the answer suggested to the learner.
struct FreeTalkExchange
{
    QString teacherRole;
    QString teacherText;
    QString learnerRole;
    QString learnerText;

    // None unless the value is exactly two [role, text] pairs of texts, with
    // a teacher line that is not empty.
    static std::optional<FreeTalkExchange> fromJson(const QJsonValue &value);
};
