/*
 * Supplies the request paths and ready-made reply bodies that let a test script the course part of
 * the server in a line or two. A test builds courses with course(), wraps them with list() or
 * recommend() and sets the result as the reply for a path before the screen asks for it.
 */
#pragma once

#include "PracticeRig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The course screens' world: the practice rig's main window, scripted server
// (speech and scoring included) and fake host, with the course paths and
// JSON helpers.
struct CourseRig : PracticeRig
{
    static inline const QByteArray ListPath = "/logic/course/getCourseList";
    static inline const QByteArray RecommendPath = "/logic/course/getRecommendCourse";
    static inline const QByteArray ContentPath = "/logic/course/getCourseContent";
    static inline const QByteArray StatePath = "/logic/course/submitStudyState";
    static inline const QByteArray FirstPath = "/logic/course/getFirstTestItem";
    static inline const QByteArray NextPath = "/logic/course/getNextTestItem";
    static inline const QByteArray StorePath = "/logic/user/submitSettingInfo";

    static QByteArray json(const QJsonObject &object)
    {
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

    // The summary has two sentences on purpose, so a test can tell whether a card shows only the
    // first.
    static QJsonObject course(const QString &id, int state, const QString &title = "Hello!")
    {
        return QJsonObject{{"id", id},
                           {"title", title},
                           {"titleTrans", "你好"},
                           {"summary", "学习打招呼。能说第一句话。"},
                           {"image", ""},
                           {"studyState", state},
                           {"rank", "PreA"}};
    }

    static ScriptedHttpServer::Reply list(const QJsonArray &courses)
    {
        return ScriptedHttpServer::Reply::json(json({{"retCode", 0}, {"courses", courses}}));
    }

    // The single course goes under the same "courses" key that list() fills with an array. A null
    // value stands for nothing left to recommend.
    static ScriptedHttpServer::Reply recommend(const QJsonValue &course)
    {
        return ScriptedHttpServer::Reply::json(json({{"retCode", 0}, {"courses", course}}));
    }

    // The reply itself is well-formed JSON; only the non-zero retCode marks it as failed.
    static ScriptedHttpServer::Reply failure()
    {
        return ScriptedHttpServer::Reply::json(R"({"retCode":7,"ErrorMsg":"忙"})");
    }
};
