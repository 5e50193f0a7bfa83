#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// The reply checks every owner of a logic-server request applies, in order:
// the body is one JSON object; the keys that must always be there are there
// ("retCode" among them); "retCode" is 0; the keys a success must carry are
// there (the parsed reply is held to the bounds of ReplyText first). Each
// failure is logged at error level with the caller's own wording,
// "{0}" standing for the reply text or the server's error text.
class QXReplyCheck
{
public:
    enum class Outcome
    {
        Ok,
        NotJson,      // not a JSON object
        MissingKey,   // a required key is missing, or "retCode" is not a number
        ServerFailed, // "retCode" is not 0
    };

    struct Wording
    {
        // "##unexcepted response in getUserInfo request:{0}", with the reply text.
        QString notJson;
        // Used for a missing key; empty = the same text as notJson.
        QString missingKey;
        // "##server failed to getUserInfo request,error: {0}".
        QString serverFailed;
        // Key of the server's error text put into serverFailed's {0}
        // ("errorMsg" or "ErrorMsg"); empty = the whole reply text goes there.
        QString errorKey;
    };

    struct Result
    {
        Outcome outcome = Outcome::NotJson;
        QJsonObject reply; // the parsed object (also on ServerFailed)
        int retCode = -1;  // the server's code on ServerFailed and Ok, else -1
        QString errorText; // the server's error text on ServerFailed
        bool ok() const { return outcome == Outcome::Ok; }
    };

    // requiredKeys: checked before "retCode" is read (the AI replies check
    // their success keys first, so a failure lacking them reads as unexpected).
    // successKeys: checked only once "retCode" is 0.
    static Result check(const QByteArray &body, const Wording &wording,
                        const QLoggingCategory &category, const QStringList &requiredKeys = {},
                        const QStringList &successKeys = {});

    // "{0}" replaced by the argument, cut to LogTextBytes (see logText).
    static QString fill(const QString &pattern, const QString &argument);
    static QString fill(const QString &pattern, const QByteArray &replyBody);

    // What a log line may carry of a reply: its first 2 KB of UTF-8 (cut
    // between characters), and when it is longer, its full length noted
    // after "…", so one broken reply never writes megabytes into the log.
    static constexpr qsizetype LogTextBytes = 2048;
    static QString logText(const QByteArray &utf8);
    static QString logText(const QString &text);
};
