/*
 * Tests the startup update check. Each Fixture builds a throw-away application folder whose
 * win.ini points UpdateHost at a local HTTP server, can copy a fake updater into that folder, and
 * runs CheckForUpdate while collecting any notice instead of showing it. The tests cover how a
 * response body becomes a version, which server answers end the program rather than start it
 * normally, how the ignoreupdate flag skips exactly one request, and what the updater is given.
 * Fake updaters run as separate processes that hold the updater mutex, so tests wait until no
 * other process holds it before starting.
 */
#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "platform/IniFile.h"
#include "platform/NamedMutex.h"
#include "startup/AppInfo.h"
#include "startup/UpdateCheck.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace ld;
using namespace ld::test;

namespace {

// How the fixture's server behaves in a row: Answering sends the row's response, Silent accepts
// the connection but never replies, and Refusing is given a host and port where connections are
// refused.
enum class Server { Answering, Silent, Refusing };

// The win.ini section the update settings live in, and the key that makes a check skip its
// request.
const QString Kestra = QStringLiteral("kestra");
const QString Ignore = QStringLiteral("ignoreupdate");

// A throw-away application folder whose "win.ini" names the test's own server.
struct Fixture
{
    TempAppDir dir{false};
    LocalHttpServer server;
    // Each pair is the text and the caption passed to the notice callback, in call order.
    QList<QPair<QString, QString>> notices;

    QString settingsPath() const { return dir.file(QStringLiteral("win.ini")); }
    // Replaces the whole file with CR LF lines, so each row starts from exactly these keys; the
    // default writes ignoreupdate=0.
    bool writeSettings(const QString &host, const QByteArray &ignoreLine = "ignoreupdate=0\r\n")
    {
        return writeAll(settingsPath(), "[kestra]\r\nUpdateHost=" + host.toLatin1() + "\r\n" + ignoreLine);
    }
    // Fails when the copy fails, for example when liveupdate1.exe already exists, because
    // QFile::copy does not overwrite.
    bool installUpdater() const
    {
        return QFile::copy(
            testToolsDir() + QStringLiteral("/fakeupdater"), dir.file(QStringLiteral("liveupdate1.exe")));
    }
    // Opens the settings afresh on each call, so a second check sees what the first one wrote.
    UpdateOutcome check(const QStringList &args = {})
    {
        IniFile settings(settingsPath());
        return CheckForUpdate(settings, args, [this](const QString &text, const QString &caption) {
            notices.append({text, caption});
        });
    }
    // Both read a new IniFile each time, so they see the file on disk as the check left it.
    QString setting(const QString &key) const { return IniFile(settingsPath()).value(Kestra, key); }
    bool hasSetting(const QString &key) const { return IniFile(settingsPath()).contains(Kestra, key); }
    QString recordPath() const { return dir.file(QStringLiteral("updater-args.json")); }
    // The fake updater writes its arguments as a JSON array; an unreadable or missing file gives
    // an empty list.
    QStringList updaterArgs() const
    {
        QStringList args;
        for (const QJsonValue &v : QJsonDocument::fromJson(readAll(recordPath())).array())
            args << v.toString();
        return args;
    }
    // Creates an empty updater-release file; callers then wait for the updater mutex to be free.
    void releaseUpdater() const { writeAll(dir.file(QStringLiteral("updater-release")), QByteArray()); }
};

} // namespace

// Lets Server be a QTest data column.
Q_DECLARE_METATYPE(Server)

class TestUpdateCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        // The updater mutex of these tests is theirs alone.
        QVERIFY(m_runtime.isValid());
        // Runs before any check, and m_runtime lives as long as the test object, so the folder
        // outlasts every test.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void versionFileLines_data();
    void versionFileLines();
    void answers_data();
    void answers();
    void ignoreFlagSkipsTheRequestOnce_data();
    void ignoreFlagSkipsTheRequestOnce();
    void handOver_data();
    void handOver();
};

// A body is a version only when it is a single line: one trailing LF, CR LF or CR is dropped and
// blanks are kept, so " 8.4 \r\n" gives " 8.4 ". An empty body or any second line, even an empty
// one as in "8.4\n\n", gives an empty version.
void TestUpdateCheck::versionFileLines_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("version");
    QTest::newRow("LF at the end") << QByteArray("8.4\n") << QStringLiteral("8.4");
    QTest::newRow("CR LF at the end") << QByteArray("8.4\r\n") << QStringLiteral("8.4");
    QTest::newRow("CR at the end") << QByteArray("8.4\r") << QStringLiteral("8.4");
    QTest::newRow("no line break") << QByteArray("8.4") << QStringLiteral("8.4");
    QTest::newRow("blanks kept") << QByteArray(" 8.4 \r\n") << QStringLiteral(" 8.4 ");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("two lines") << QByteArray("8.4\r\nremarks") << QString();
    QTest::newRow("empty second line") << QByteArray("8.4\n\n") << QString();
    QTest::newRow("lines split by CR") << QByteArray("8.4\r8.5") << QString();
}

void TestUpdateCheck::versionFileLines()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, version);
    QCOMPARE(UpdateCheck::versionFromBody(body), version);
}

// The running version is 8.3, so a new version is any single-line body that differs from it as
// text: "8.3 " with a blank, "8.30" and the older "8.2" all count. Non-200 statuses, multi-line
// bodies, empty bodies and unreachable servers never end the program.
void TestUpdateCheck::answers_data()
{
    QTest::addColumn<Server>("server");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<bool>("newVersion");

    const auto ok = [](const QByteArray &body) { return LocalHttpServer::response(200, body); };
    QTest::newRow("8.3 and LF") << Server::Answering << ok("8.3\n") << false;
    QTest::newRow("8.3 and CR LF") << Server::Answering << ok("8.3\r\n") << false;
    QTest::newRow("8.3 alone") << Server::Answering << ok("8.3") << false;
    QTest::newRow("8.3 and a blank") << Server::Answering << ok("8.3 \r\n") << true;
    QTest::newRow("8.30") << Server::Answering << ok("8.30") << true;
    QTest::newRow("older version") << Server::Answering << ok("8.2\n") << true;
    QTest::newRow("two lines") << Server::Answering << ok("8.4\r\nremarks\r\n") << false;
    QTest::newRow("empty body") << Server::Answering << ok("") << false;
    QTest::newRow("HTML page") << Server::Answering
                               << LocalHttpServer::response(200, "<html>\n<body>8.4</body>\n</html>\n", "text/html")
                               << false;
    QTest::newRow("status 404") << Server::Answering << LocalHttpServer::response(404, "8.4") << false;
    QTest::newRow("status 500") << Server::Answering << LocalHttpServer::response(500, "8.4") << false;
    // A 302 leads to a normal start even though its body is a newer version.
    QTest::newRow("redirect") << Server::Answering
                              << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\n"
                                            "Content-Length: 3\r\nConnection: close\r\n\r\n8.4")
                              << false;
    // Not a version file at all: a download sent in error must not end the program.
    QTest::newRow("one line of 1 MB") << Server::Answering << ok(QByteArray(1024 * 1024, '9')) << false;
    // The empty response is not used, because the server either stays silent or is never reached.
    QTest::newRow("accepts and never answers") << Server::Silent << QByteArray() << false;
    QTest::newRow("connection refused") << Server::Refusing << QByteArray() << false;
}

// The updater is missing in every row: a new version ends the program without a word.
void TestUpdateCheck::answers()
{
    QFETCH(Server, server);
    QFETCH(QByteArray, response);
    QFETCH(bool, newVersion);

    Fixture f;
    f.server.setResponse(response);
    QVERIFY(
        f.writeSettings(server == Server::Refusing ? LocalHttpServer::refusingHostAndPort() : f.server.hostAndPort()));
    // Kept so that a row ending the program can prove the settings file was left byte for byte as
    // it was.
    const QByteArray before = readAll(f.settingsPath());

    const UpdateOutcome outcome = f.check();

    QCOMPARE(outcome, newVersion ? UpdateOutcome::End : UpdateOutcome::StartNormally);
    if (newVersion)
        QCOMPARE(readAll(f.settingsPath()), before);
    else
        QVERIFY(!f.hasSetting(Ignore));
    // No updater is installed, yet no row shows a notice.
    QVERIFY(f.notices.isEmpty());
    if (server == Server::Answering)
        QCOMPARE(f.server.requestLines(), QStringList{QStringLiteral("GET /kestraphoto/LiveVer.txt HTTP/1.1")});
}

// "1", "00" and an empty value all make the check skip its request, while the fixture's default
// "0" does not.
void TestUpdateCheck::ignoreFlagSkipsTheRequestOnce_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("1") << QByteArray("ignoreupdate=1\r\n");
    QTest::newRow("00") << QByteArray("ignoreupdate=00\r\n");
    QTest::newRow("empty") << QByteArray("ignoreupdate=\r\n");
}

void TestUpdateCheck::ignoreFlagSkipsTheRequestOnce()
{
    QFETCH(QByteArray, line);
    // An updater from an earlier test may still hold the mutex.
    QTRY_VERIFY(!NamedMutex::isHeldElsewhere(AppInfo::UpdaterMutexName));
    Fixture f;
    f.server.setResponse(LocalHttpServer::response(200, "8.4"));
    QVERIFY(f.installUpdater());
    QVERIFY(f.writeSettings(f.server.hostAndPort(), line));

    QCOMPARE(f.check(), UpdateOutcome::StartNormally);
    QVERIFY(!f.hasSetting(Ignore));
    // When the check is skipped, no connection is made, the flag is removed and no updater is
    // started.
    QCOMPARE(f.server.connections(), 0);
    QVERIFY(!QFile::exists(f.recordPath()));

    // Once only: the start after it asks again.
    QCOMPARE(f.check(), UpdateOutcome::End);
    // The second check connects once, ends the program, and the updater it starts writes its
    // record.
    QCOMPARE(f.server.connections(), 1);
    QTRY_VERIFY(QFile::exists(f.recordPath()));
    // Lets the updater finish, so the next test's wait for the mutex can pass.
    f.releaseUpdater();
}

// The updater gets the server's version as one argument without splitting it, then 8.3, then the
// check's own arguments in order, so "b c" stays one argument.
void TestUpdateCheck::handOver_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("updaterTakesMutex");
    QTest::addColumn<QStringList>("updaterGets");

    QTest::newRow("updater takes over") << QByteArray("8.4\r\n") << QStringList() << true
                                        << QStringList{QStringLiteral("8.4"), QStringLiteral("8.3")};
    QTest::newRow("own arguments follow")
        << QByteArray("8.4") << QStringList{QStringLiteral("a"), QStringLiteral("b c")} << true
        << QStringList{QStringLiteral("8.4"), QStringLiteral("8.3"), QStringLiteral("a"), QStringLiteral("b c")};
    QTest::newRow("version with an option stays one argument") << QByteArray(
        "8.4 --x") << QStringList() << true << QStringList{QStringLiteral("8.4 --x"), QStringLiteral("8.3")};
    QTest::newRow("version with quotes stays one argument") << QByteArray(
        "\"8.4\" '9'") << QStringList() << true << QStringList{QStringLiteral("\"8.4\" '9'"), QStringLiteral("8.3")};
    QTest::newRow("updater does not take over")
        << QByteArray("8.4") << QStringList() << false << QStringList{QStringLiteral("8.4"), QStringLiteral("8.3")};
}

void TestUpdateCheck::handOver()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, args);
    QFETCH(bool, updaterTakesMutex);
    QFETCH(QStringList, updaterGets);

    // An updater of an earlier row may still be letting go.
    QTRY_VERIFY(!NamedMutex::isHeldElsewhere(AppInfo::UpdaterMutexName));
    // The environment variable tells the fake updater not to take the mutex.
    if (updaterTakesMutex)
        qunsetenv("LUCKYDRAW_FAKE_UPDATER_NO_MUTEX");
    else
        qputenv("LUCKYDRAW_FAKE_UPDATER_NO_MUTEX", "1");

    Fixture f;
    f.server.setResponse(LocalHttpServer::response(200, body));
    QVERIFY(f.installUpdater());
    QVERIFY(f.writeSettings(f.server.hostAndPort()));
    const QByteArray before = readAll(f.settingsPath());

    QCOMPARE(f.check(args), UpdateOutcome::End);
    // The updater writes its record from another process, so the test waits for the file.
    QTRY_VERIFY(QFile::exists(f.recordPath()));
    QCOMPARE(f.updaterArgs(), updaterGets);

    // When no updater takes the mutex, the check shows one notice pointing to the web site and
    // leaves the settings unchanged. The variable is cleared before returning so later rows start
    // without it.
    if (!updaterTakesMutex) {
        QCOMPARE(f.notices.size(), 1);
        QCOMPARE(f.notices.at(0).first,
            QStringLiteral("软件有新版本可用，请到澄野网站下载更新\r下载地址：") + AppInfo::WebAddress);
        QCOMPARE(f.notices.at(0).second, QStringLiteral("更新提示"));
        QCOMPARE(readAll(f.settingsPath()), before);
        qunsetenv("LUCKYDRAW_FAKE_UPDATER_NO_MUTEX");
        return;
    }

    QVERIFY(f.notices.isEmpty());
    // After a handover the check writes ignoreupdate=1, so the start after the update skips its
    // request.
    QCOMPARE(f.setting(Ignore), QStringLiteral("1"));

    // The next start, once the updater is done, asks nobody and starts normally.
    f.releaseUpdater();
    QTRY_VERIFY(!NamedMutex::isHeldElsewhere(AppInfo::UpdaterMutexName));
    // Still only the first connection: the second check asked nobody and removed the flag.
    QCOMPARE(f.check(args), UpdateOutcome::StartNormally);
    QCOMPARE(f.server.connections(), 1);
    QVERIFY(!f.hasSetting(Ignore));
    QVERIFY(f.notices.isEmpty());
}

// The check needs no GUI, so a core application suffices.
QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
