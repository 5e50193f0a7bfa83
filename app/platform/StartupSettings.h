#pragma once

#include <QString>
#include <QStringList>

// The settings of a build that are not compiled in. Each is taken from the
// first of: a command-line option, an environment variable, the settings file
// ("koutou.conf" in the user's config folder, or the file named by
// KOUTOU_SETTINGS), and finally the default.
//
//   logic server base URL   --server URL     KOUTOU_SERVER_URL   server/url
//   desktop test user id    --user ID        KOUTOU_TEST_USER    desktop/testUserId
//   host plug-in            --host NAME      KOUTOU_HOST         host/name ("desktop" or "")
//   recordings folder       --recordings DIR KOUTOU_RECORDINGS   desktop/recordingsDir
//   support contact id      --support-id ID  KOUTOU_SUPPORT_ID   contact/supportId
class StartupSettings
{
public:
    static constexpr const char *DefaultServerUrl = "http://127.0.0.1:8765";

    // Resolves every setting from the arguments (argv without the program
    // name is fine; unknown arguments are ignored), the environment and the file.
    static StartupSettings resolve(const QStringList &arguments);

    QString serverUrl;
    QString desktopTestUserId;
    QString hostName;
    QString recordingsDir;
    QString supportContactId;

    // Path of the settings file that was (or would have been) read.
    QString settingsFile;
};
