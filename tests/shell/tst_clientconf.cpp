/*
 * Drives a client configuration object through its defaults, user record updates, the sign-in file
 * and start-up, and checks what it then reports. Cases with several inputs come in pairs: a
 * function ending in _data fills a table, and its partner runs once per row with fresh objects.
 * File cases point the configuration at a temporary folder first, so its file path leads there,
 * and compare the file byte for byte or load prepared bytes. One case works on the file class
 * directly to see what a failed write leaves behind.
 */
#include "FakeAppPlugin.h"
#include "LoginConfigFile.h"
#include "QXClientConf.h"
#include "QXConstants.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// The client configuration: defaults, the user record, the sign-in file
// "qxlogin.cfg" and the start-up steps.
class TestClientConf : public QObject
{
    Q_OBJECT

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from an empty one, so a comparison
        // with empty bytes cannot pass by mistake.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // QVERIFY leaves the function with a plain return, so this helper has to return void. The file
    // closes when the helper ends, which puts the bytes on disk before the caller loads them.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void defaults()
    {
        QXClientConf conf;
        QCOMPARE(conf.QXUserLevel(), QStringLiteral("PreA"));
        QCOMPARE(conf.QXUserSpeed(), QStringLiteral("正常"));
        QCOMPARE(conf.QXNickname(), QString());
        QCOMPARE(conf.QXUserIsTested(), false);
        QCOMPARE(conf.QXUserId(), QString());
        // False holds only until a file is loaded: a loaded file without this key turns it to
        // true, as the rows of loadConf_data expect.
        QCOMPARE(conf.isLoginNeed(), false);
        QCOMPARE(conf.QXAIHumanFrameRate(), 20);
        QCOMPARE(conf.QXAIHuamenSpeakerId(), QStringLiteral("1"));
        QCOMPARE(conf.QXAIRobotSpeakerId(), QStringLiteral("2"));
        QCOMPARE(conf.QXSelectImageScaleFactor(), 1.0);
        QCOMPARE(conf.QXStateBarHeight(), 141.0);
        QCOMPARE(conf.QXScreenHeight(), 1800.0);
        QCOMPARE(conf.QXBackgroudWidth(), 1200.0);
        QVERIFY(!conf.hasUserInfo());
        QVERIFY(conf.QXLogicServerUrl().startsWith(QLatin1String("http://")));
    }

    // The record is raw JSON text. The middle columns give the state after the update, which
    // starts from "old", "A1", "慢速" and true, so a row repeating these expects no change. The last
    // column tells whether the record itself is kept.
    void updateUserInfo_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<bool>("tested");
        QTest::addColumn<bool>("stored");

        QTest::newRow("null") << QByteArray("null") << "old" << "A1" << "慢速" << true << false;
        QTest::newRow("not a record") << QByteArray("[1]") << "old" << "A1" << "慢速" << true << false;
        QTest::newRow("only nickname") << QByteArray(R"({"nickName":"小明"})") << "小明" << "A1" << "慢速" << true << true;
        QTest::newRow("all keys") << QByteArray(R"({"nickName":"N","level":"B1","speed":"正常","isTested":false,"phone":"1"})")
                                  << "N" << "B1" << "正常" << false << true;
        // Fields are taken one by one: a number, a null or a string in place of a bool leaves the
        // old value, yet the record as a whole is still stored.
        QTest::newRow("wrong types") << QByteArray(R"({"nickName":3,"level":null,"isTested":"yes"})")
                                     << "old" << "A1" << "慢速" << true << true;
        // An object without keys still counts as user info, unlike null or an array.
        QTest::newRow("empty record") << QByteArray("{}") << "old" << "A1" << "慢速" << true << true;
    }

    void updateUserInfo()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, nickname);
        QFETCH(QString, level);
        QFETCH(QString, speed);
        QFETCH(bool, tested);
        QFETCH(bool, stored);

        QXClientConf conf;
        conf.setQXNickname(QStringLiteral("old"));
        conf.setQXUserLevel(QStringLiteral("A1"));
        conf.setQXUserSpeed(QStringLiteral("慢速"));
        conf.setQXUserIsTested(true);

        // A JSON document has an array or object at its top, so the record is wrapped: null
        // becomes [null], and element 0 is the null value to pass on.
        const QJsonValue value = QJsonDocument::fromJson("[" + record + "]").array().at(0);
        conf.updateUserInfo(value);
        QCOMPARE(conf.QXNickname(), nickname);
        QCOMPARE(conf.QXUserLevel(), level);
        QCOMPARE(conf.QXUserSpeed(), speed);
        QCOMPARE(conf.QXUserIsTested(), tested);
        QCOMPARE(conf.hasUserInfo(), stored);
        if (stored) {
            QCOMPARE(conf.QXUserInfo(), value.toObject());
        }
    }

    void nullRecordKeepsTheStoredOne()
    {
        QXClientConf conf;
        conf.updateUserInfo(QJsonObject{{QStringLiteral("nickName"), QStringLiteral("A")}});
        // Null neither replaces nor clears the record stored one line above.
        conf.updateUserInfo(QJsonValue(QJsonValue::Null));
        QCOMPARE(conf.QXUserInfo().value(QStringLiteral("nickName")).toString(), QStringLiteral("A"));
    }

    void signInSequenceWritesTheExactFile()
    {
        QTemporaryDir dir;
        QXClientConf conf;
        conf.setDataDirectory(dir.path());
        QVERIFY(conf.saveIsLoginNeed(false));
        QVERIFY(conf.saveUserName(QStringLiteral("13800138000")));
        // The exact form matters: the flag is written bare, the user name in quotes, and the
        // second save keeps the key written by the first.
        QCOMPARE(readFile(conf.loginConfigPath()),
                 QByteArray("[Login]\nisLoginNeed=false\nusername=\"13800138000\"\n"));

        // Saving again replaces the value in place.
        QVERIFY(conf.saveUserName(QStringLiteral("13900139000")));
        QCOMPARE(readFile(conf.loginConfigPath()),
                 QByteArray("[Login]\nisLoginNeed=false\nusername=\"13900139000\"\n"));
    }

    void saveOnANewDeviceCreatesTheFile()
    {
        QTemporaryDir dir;
        QXClientConf conf;
        // None of the three nested folders exists, so the save has to create the whole path before
        // the file.
        conf.setDataDirectory(dir.filePath(QStringLiteral("not/yet/there")));
        QVERIFY(conf.saveUserName(QStringLiteral("13800138000")));
        QCOMPARE(readFile(conf.loginConfigPath()), QByteArray("[Login]\nusername=\"13800138000\"\n"));
    }

    void loadConf_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("loginNeed");

        QTest::newRow("written form") << QByteArray("[Login]\nisLoginNeed=false\nusername=\"13800138000\"\n")
                                      << "13800138000" << false;
        QTest::newRow("only username") << QByteArray("[Login]\nusername=\"13800138000\"\n") << "13800138000" << true;
        QTest::newRow("tolerant spacing") << QByteArray("; comment\r\n\r\n[ Login ]\r\n username = 13700137000 \r\nisLoginNeed = TRUE\r\n")
                                          << "13700137000" << true;
        // The file holds a\"b between its quotes; the backslash goes on reading and a"b remains.
        QTest::newRow("escaped quotes") << QByteArray("[Login]\nusername=\"a\\\"b\"\n") << "a\"b" << true;
        // A user name counts only under the Login section, so the id ends up empty here.
        QTest::newRow("other section only") << QByteArray("[Other]\nusername=\"x\"\n") << "" << true;
        QTest::newRow("garbage") << QByteArray("\x01\x02=\xff\n[[[\n=\n") << "" << true;
        QTest::newRow("empty file") << QByteArray() << "" << true;
    }

    void loadConf()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, userId);
        QFETCH(bool, loginNeed);

        QTemporaryDir dir;
        QXClientConf conf;
        conf.setDataDirectory(dir.path());
        // A value from before the load shows that a file without a user name empties the id rather
        // than leaving it alone.
        conf.setQXUserId(QStringLiteral("before"));
        writeFile(conf.loginConfigPath(), content);
        // Success means that the file could be read: garbage and an empty file pass as well.
        QVERIFY(conf.loadConf());
        QCOMPARE(conf.QXUserId(), userId);
        QCOMPARE(conf.isLoginNeed(), loginNeed);
    }

    void loadConfWithoutAFileChangesNothing()
    {
        QTemporaryDir dir;
        QXClientConf conf;
        conf.setDataDirectory(dir.path());
        conf.setQXUserId(QStringLiteral("13800138000"));
        // The expected message has to be announced before the call that logs it, and the test
        // fails if it never comes.
        QTest::ignoreMessage(QtInfoMsg, "##failed to load config file");
        QVERIFY(!conf.loadConf());
        QCOMPARE(conf.QXUserId(), QStringLiteral("13800138000"));
        QCOMPARE(conf.isLoginNeed(), false);
    }

    void unreadableFileCountsAsEmptyOnSave()
    {
        QTemporaryDir dir;
        QXClientConf conf;
        conf.setDataDirectory(dir.path());
        // A folder where the file should be cannot be read (nor replaced).
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(QXClientConf::LoginConfigFileName)));
        QTest::ignoreMessage(QtInfoMsg, "##failed to load config file");
        QVERIFY(!conf.loadConf());
        // A pattern is used since the text after this beginning may vary.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^##failed to save config file")));
        QVERIFY(!conf.saveUserName(QStringLiteral("13800138000")));
    }

    void aFailedSaveLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("qxlogin.cfg"));
        writeFile(path, "[Login]\nusername=\"keep\"\n");
        LoginConfigFile file;
        QVERIFY(file.load(path));
        // This changes the loaded copy in memory only; the disk is touched by save.
        file.setValue(QStringLiteral("Login"), QStringLiteral("username"), QStringLiteral("new"));
        // The disk takes no more than 8 bytes per file (a limit that holds
        // for every user, root too), so the new text cannot be written whole.
        struct rlimit before {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write return an error that save can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tight = before;
        // Only the soft limit drops, so an ordinary process may raise it again afterwards. The
        // section line with its newline already fills the 8 bytes.
        tight.rlim_cur = 8;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        const bool saved = file.save(path);
        // Limit and handler are put back before any check on the result, because a failing check
        // returns at once and would leave later tests with the tight limit.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!saved);
        QCOMPARE(readFile(path), QByteArray("[Login]\nusername=\"keep\"\n"));
        // A single entry shows that no partly written file stays beside the old one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"qxlogin.cfg"});
    }

    // Without a host the status bar height is expected to be -1, with the fake host 96. The id
    // follows the test user, and stays empty when that is empty.
    void startUp_data()
    {
        QTest::addColumn<bool>("withHost");
        QTest::addColumn<QString>("testUser");
        QTest::addColumn<int>("statusBar");
        QTest::addColumn<QString>("userId");

        QTest::newRow("desktop, no test user") << false << "" << -1 << "";
        QTest::newRow("desktop, test user") << false << "13800138000" << -1 << "13800138000";
        QTest::newRow("host") << true << "" << 96 << "";
    }

    void startUp()
    {
        QFETCH(bool, withHost);
        QFETCH(QString, testUser);
        QFETCH(int, statusBar);
        QFETCH(QString, userId);

        QXConstants constants;
        QXClientConf conf;
        FakeAppPlugin host;
        conf.start(QSizeF(600, 900), withHost ? &host : nullptr, testUser);
        // The scale is the window width over the 1200 background units: 600 / 1200 = 0.5. The
        // height in units is then 900 / 0.5 = 1800.
        QCOMPARE(conf.QXScele(), 0.5);
        QCOMPARE(conf.QXScreenHeight(), 1800.0);
        QCOMPARE(constants.statusBarHeight(), statusBar);
        QCOMPARE(conf.QXUserId(), userId);
    }
};

// The guiless main runs the tests without a display. The moc include after it is needed because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestClientConf)
#include "tst_clientconf.moc"
