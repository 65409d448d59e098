#include "TestSupport.h"
#include "platform/IniFile.h"
#include "platform/NamedMutex.h"
#include "platform/TextCodec.h"
#include "startup/AppInfo.h"
#include "startup/Startup.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace ld;
using namespace ld::test;

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void namedMutexInProcess();
    void namedMutexAcrossProcesses();
    void namedMutexFailureIsNoOtherCopy();
    void namedMutexPerUserInTempFolder();
    void startupGoesOnWithoutGuard();
    void textCodec_data();
    void textCodec();
    void splitLines_data();
    void splitLines();
    void gbkLinesWritten();
    void iniFileRules();
    void iniFileWritesThrough();
    void iniFileKeepsItsEncoding_data();
    void iniFileKeepsItsEncoding();
};

void TestPlatform::namedMutexInProcess()
{
    // The process id in the name keeps two concurrent runs of this test from competing for the
    // same mutex.
    const QString name = QStringLiteral("{test-%1}").arg(QCoreApplication::applicationPid());
    NamedMutex a(name);
    QVERIFY(a.create());
    QVERIFY(a.isHeld());
    QVERIFY(QFile::exists(NamedMutex::lockFilePath(name)));
    // A second object in the same process must fail, so the lock is exclusive per NamedMutex
    // object, not per process.
    NamedMutex b(name);
    QVERIFY(!b.create());
    QVERIFY(!b.isHeld());
    QVERIFY(NamedMutex::isHeldElsewhere(name));
    // After close the name is free again, and b, which failed before, gets the mutex when it tries
    // a second time.
    a.close();
    QVERIFY(!NamedMutex::isHeldElsewhere(name));
    QVERIFY(b.create());
}

void TestPlatform::namedMutexAcrossProcesses()
{
    const QString name = QStringLiteral("{test-cross-%1}").arg(QCoreApplication::applicationPid());
    QProcess holder;
    // The helper holds the mutex for 60000 ms and prints "held" once it has it, so waiting for
    // that output makes sure our attempt comes after its acquire.
    holder.start(testToolsDir() + QStringLiteral("/holdmutex"), {name, QStringLiteral("60000")});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("held"));
    NamedMutex mine(name);
    QVERIFY(!mine.create());
    // A killed holder gives the mutex back.
    holder.kill();
    // The helper is killed and does no cleanup of its own, so the later successful create() shows
    // that the lock ends with the holding process.
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(mine.create());
}

namespace {

// Points the lock files at a folder of the test's own for its lifetime.
struct RuntimeFolder
{
    // Members initialise in declaration order before the constructor body runs, so the folder
    // exists and the old value is saved before the variable is overwritten.
    QTemporaryDir dir;
    QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path())); }
    ~RuntimeFolder()
    {
        // Owner write access comes back first because a test may leave the folder read-only, and
        // QTemporaryDir, destroyed after this body, could not remove its contents otherwise.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", saved);
    }
    // Builds the path the tests expect from NamedMutex::lockFilePath: the name plus ".lock",
    // directly inside the runtime folder.
    QString lockFile(const QString &name) const { return dir.filePath(name + QStringLiteral(".lock")); }
};

} // namespace

void TestPlatform::namedMutexFailureIsNoOtherCopy()
{
#ifdef Q_OS_WIN
    QSKIP("lock files are the POSIX form of the mutex");
#else
    const QString name = QStringLiteral("{test-fail-%1}").arg(QCoreApplication::applicationPid());
    RuntimeFolder runtime;
    // Confirms that the lock file really lands in the test's own folder before any obstacles are
    // planted there.
    QCOMPARE(NamedMutex::lockFilePath(name), runtime.lockFile(name));

    // Something else stands where the lock file belongs: no lock, and nobody else holds it either.
    QVERIFY(QDir().mkpath(runtime.lockFile(name)));
    NamedMutex blocked(name);
    // acquire() returns an Outcome instead of create()'s bool, so a failure can be told apart from
    // another holder; errorString must name the path, and the next line checks that it names the
    // cause, a folder of the same name.
    QCOMPARE(blocked.acquire(), NamedMutex::Outcome::Failed);
    QVERIFY(!blocked.isHeld());
    QVERIFY2(blocked.errorString().contains(runtime.lockFile(name)), qPrintable(blocked.errorString()));
    QVERIFY(blocked.errorString().contains(QStringLiteral("同名的文件夹")));
    // A failed acquire must not be read as another copy of the program running.
    QVERIFY(!NamedMutex::isHeldElsewhere(name));
    QVERIFY(QDir().rmdir(runtime.lockFile(name)));

    // A lock file that is read-only to us (left by an earlier run) still serves.
    QVERIFY(writeAll(runtime.lockFile(name), QByteArray()));
    QVERIFY(QFile::setPermissions(runtime.lockFile(name), QFile::ReadOwner | QFile::ReadOther));
    {
        // The block scopes readOnly, so its lock is released before the file is removed below.
        FilePermissionsApply permissions;
        NamedMutex readOnly(name);
        // The acquire still counts as Created even though the existing file denies the owner write
        // access.
        QCOMPARE(readOnly.acquire(), NamedMutex::Outcome::Created);
    }
    QVERIFY(QFile::remove(runtime.lockFile(name)));

    // A runtime folder we may not write to.
    QVERIFY(QFile::setPermissions(runtime.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    FilePermissionsApply permissions;
    // When permissions.applies() is false the last case is skipped instead of failing, and
    // RuntimeFolder's destructor still restores write access.
    if (!permissions.applies())
        QSKIP("file permissions cannot be made to apply here");
    NamedMutex denied(name);
    QCOMPARE(denied.acquire(), NamedMutex::Outcome::Failed);
    // The message must report the missing permission, and the failure again must not count as
    // another holder.
    QVERIFY(denied.errorString().contains(QStringLiteral("没有权限")));
    QVERIFY(!NamedMutex::isHeldElsewhere(name));
#endif
}

void TestPlatform::namedMutexPerUserInTempFolder()
{
#ifdef Q_OS_WIN
    QSKIP("lock files are the POSIX form of the mutex");
#else
    const QString name = QStringLiteral("{test-temp-%1}").arg(QCoreApplication::applicationPid());
    QTemporaryDir temp;
    const QByteArray savedTemp = qgetenv("TMPDIR");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // With XDG_RUNTIME_DIR unset, the lock falls back to TMPDIR, a folder that several users can
    // share.
    qunsetenv("XDG_RUNTIME_DIR");
    // Another user's lock file of the same mutex, left behind in the shared folder.
    QVERIFY(writeAll(temp.filePath(name + QStringLiteral(".lock")), QByteArray()));
    // A file the test can only read imitates a lock left by another user.
    QVERIFY(QFile::setPermissions(temp.filePath(name + QStringLiteral(".lock")), QFile::ReadOwner));

    // The path and the outcome are taken while the variables still point at the temporary folder;
    // both variables are restored before any QCOMPARE, so a failing check cannot leave them
    // changed.
    const QString mine = NamedMutex::lockFilePath(name);
    NamedMutex mutex(name);
    const NamedMutex::Outcome outcome = mutex.acquire();
    qputenv("TMPDIR", savedTemp);
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    QCOMPARE(QFileInfo(mine).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    // In the shared folder the file name carries the effective user id: name "{test-temp-42}" with
    // uid 1000 gives "{test-temp-42}-1000.lock", so the other user's plain ".lock" file is never
    // touched.
    QCOMPARE(QFileInfo(mine).fileName(), name + QStringLiteral("-%1.lock").arg(::geteuid()));
    QCOMPARE(outcome, NamedMutex::Outcome::Created);
    QVERIFY(QFileInfo::exists(mine));
#endif
}

void TestPlatform::startupGoesOnWithoutGuard()
{
#ifdef Q_OS_WIN
    QSKIP("lock files are the POSIX form of the mutex");
#else
    TempAppDir app(false);
    QVERIFY(writeAll(app.file(QStringLiteral("win.ini")), "[kestra]\r\nignoreupdate=1\r\n"));
    RuntimeFolder runtime;
    // A folder standing where the instance mutex's lock file belongs makes the single-copy guard
    // fail during startup.
    QVERIFY(QDir().mkpath(runtime.lockFile(AppInfo::InstanceMutexName)));
    Startup startup;
    bool noticed = false;
    // The callback collects notices meant for the operator; it must stay unused, so the guard
    // failure is only kept in guardProblem().
    const auto result = startup.run({}, [&](const QString &, const QString &) { noticed = true; });
    // The program starts: refusing to start in front of an audience is worse than a second copy.
    QCOMPARE(result, Startup::Result::CreateWindows);
    QVERIFY(!noticed);
    QVERIFY2(startup.guardProblem().contains(runtime.lockFile(AppInfo::InstanceMutexName)),
        qPrintable(startup.guardProblem()));
    QVERIFY(startup.guardProblem().contains(QStringLiteral("无法防止同时运行两份")));
#endif
}

void TestPlatform::textCodec_data()
{
    // Each row pairs raw bytes with the string decodeOperatorText must return, covering ASCII,
    // UTF-8 with and without a BOM, and GBK alone and mixed with ASCII, so the decoder has to tell
    // the encodings apart from the content alone.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("abc 123") << QStringLiteral("abc 123");
    QTest::newRow("utf-8") << QByteArray("\xE5\xBC\xA0\xE4\xB8\x89") << QStringLiteral("张三");
    // A leading UTF-8 BOM is dropped from the decoded text.
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF\xE5\xBC\xA0\xE4\xB8\x89") << QStringLiteral("张三");
    QTest::newRow("gbk") << QByteArray("\xD5\xC5\xC8\xFD") << QStringLiteral("张三");
    QTest::newRow("gbk mixed") << QByteArray("a\xC0\xEE\xCB\xC4,b") << QStringLiteral("a李四,b");
}

void TestPlatform::textCodec()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextCodec::decodeOperatorText(bytes), text);
}

void TestPlatform::splitLines_data()
{
    // The rows fix the line rules: LF, CRLF and a lone CR each end a line, a final break adds no
    // empty line, empty input gives no lines, and blanks inside a line are kept.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one") << QStringLiteral("8.3") << QStringList{"8.3"};
    QTest::newRow("final lf") << QStringLiteral("8.3\n") << QStringList{"8.3"};
    QTest::newRow("final crlf") << QStringLiteral("8.3\r\n") << QStringList{"8.3"};
    QTest::newRow("cr") << QStringLiteral("a\rb") << QStringList{"a", "b"};
    QTest::newRow("blank middle") << QStringLiteral("a\r\n\r\nb\n") << QStringList{"a", "", "b"};
    // A text made only of one break is a single empty line, not zero lines.
    QTest::newRow("lone break") << QStringLiteral("\n") << QStringList{""};
    QTest::newRow("blank kept") << QStringLiteral("8.3 ") << QStringList{"8.3 "};
}

void TestPlatform::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(TextCodec::splitLines(text), lines);
}

void TestPlatform::gbkLinesWritten()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Each line, the last included, is written as GBK and ends with CRLF.
    QVERIFY(TextCodec::writeGbkLines(buffer, {QStringLiteral("一等奖"), QStringLiteral("a")}));
    QCOMPARE(buffer.data(), QByteArray("\xD2\xBB\xB5\xC8\xBD\xB1\r\na\r\n"));
}

void TestPlatform::iniFileRules()
{
    TempAppDir dir(false);
    const QString path = dir.file(QStringLiteral("win.ini"));
    // The file mixes a comment, the same key in another section, a padded key and value, a quoted
    // value, a duplicate key and a number followed by letters.
    QVERIFY(writeAll(path,
        "; comment\r\n[other]\r\nignoreupdate=5\r\n[Kestra]\r\n  IgnoreUpdate = 1 \r\n"
        "Liveupdate=\"up date.exe\"\r\nignoreupdate=2\r\nnum=42abc\r\n"));
    IniFile ini(path);
    // Section and key match regardless of case, blanks around key and value are trimmed, and of
    // the two equal keys the first wins, giving 1 rather than 2; the same key under [other] is
    // never seen.
    QCOMPARE(ini.value(QStringLiteral("kestra"), QStringLiteral("ignoreupdate")), QStringLiteral("1"));
    // The double quotes around a value are stripped.
    QCOMPARE(ini.value(QStringLiteral("KESTRA"), QStringLiteral("liveupdate")), QStringLiteral("up date.exe"));
    QCOMPARE(ini.value(QStringLiteral("kestra"), QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(ini.value(QStringLiteral("nosection"), QStringLiteral("ignoreupdate"), QStringLiteral("0")),
        QStringLiteral("0"));
    // intValue reads the leading digits, so "42abc" gives 42, while a value with no leading number
    // gives the default, 7.
    QCOMPARE(ini.intValue(QStringLiteral("kestra"), QStringLiteral("num"), 7), 42);
    QCOMPARE(ini.intValue(QStringLiteral("kestra"), QStringLiteral("liveupdate"), 7), 7);

    // A file that does not exist reads as empty, so the default comes back.
    IniFile missing(dir.file(QStringLiteral("none.ini")));
    QCOMPARE(missing.value(QStringLiteral("kestra"), QStringLiteral("ignoreupdate"), QStringLiteral("0")),
        QStringLiteral("0"));
}

void TestPlatform::iniFileWritesThrough()
{
    TempAppDir dir(false);
    const QString path = dir.file(QStringLiteral("win.ini"));
    QVERIFY(writeAll(path, "[a]\r\nx=1\r\n\r\n[kestra]\r\nLiveupdate=up.exe\r\n"));
    IniFile ini(path);
    // setValue writes the file straight away: the new key is appended after the section's last
    // line, with CRLF.
    QVERIFY(ini.setValue(QStringLiteral("kestra"), QStringLiteral("ignoreupdate"), QStringLiteral("1")));
    QCOMPARE(readAll(path), QByteArray("[a]\r\nx=1\r\n\r\n[kestra]\r\nLiveupdate=up.exe\r\nignoreupdate=1\r\n"));
    // deleteKey matches section and key regardless of case and removes the whole line.
    QVERIFY(ini.deleteKey(QStringLiteral("KESTRA"), QStringLiteral("IGNOREUPDATE")));
    QCOMPARE(readAll(path), QByteArray("[a]\r\nx=1\r\n\r\n[kestra]\r\nLiveupdate=up.exe\r\n"));
    // A new section goes at the end; a missing key's deletion leaves the file alone.
    QVERIFY(ini.setValue(QStringLiteral("新"), QStringLiteral("k"), QStringLiteral("值")));
    // In this ASCII-only file the new section is written as GBK and goes after all existing
    // content.
    QVERIFY(readAll(path).endsWith("[\xD0\xC2]\r\nk=\xD6\xB5\r\n"));
    IniFile reread(path);
    // A fresh IniFile reads the GBK section back as the same text.
    QCOMPARE(reread.value(QStringLiteral("新"), QStringLiteral("k")), QStringLiteral("值"));
}

void TestPlatform::iniFileKeepsItsEncoding_data()
{
    // A file already in GBK or UTF-8 is written back in that encoding, while a file of plain ASCII
    // is treated as GBK.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); ///< once the key 新=值 is added
    QTest::newRow("gbk stays gbk") << QByteArray("[movie]\r\n\xB4\xD3\xCC\xEC=3000\r\n")
                                   << QByteArray("[movie]\r\n\xB4\xD3\xCC\xEC=3000\r\n\xD0\xC2=\xD6\xB5\r\n");
    QTest::newRow("utf-8 stays utf-8") << QByteArray("[movie]\r\n从天=3000\r\n")
                                       << QByteArray("[movie]\r\n从天=3000\r\n新=值\r\n");
    QTest::newRow("plain ascii becomes gbk")
        << QByteArray("[movie]\r\na=1\r\n") << QByteArray("[movie]\r\na=1\r\n\xD0\xC2=\xD6\xB5\r\n");
}

void TestPlatform::iniFileKeepsItsEncoding()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TempAppDir dir(false);
    const QString path = dir.file(QStringLiteral("movetime.ini"));
    QVERIFY(writeAll(path, before));
    // setValue writes through at once, so a temporary IniFile is enough.
    QVERIFY(IniFile(path).setValue(QStringLiteral("movie"), QStringLiteral("新"), QStringLiteral("值")));
    QCOMPARE(readAll(path), after);
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
