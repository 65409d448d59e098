#include "TestSupport.h"
#include "platform/IniFile.h"
#include "platform/NamedMutex.h"
#include "platform/TextCodec.h"

#include <QBuffer>
#include <QProcess>
#include <QtTest>

using namespace ld;
using namespace ld::test;

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void namedMutexInProcess();
    void namedMutexAcrossProcesses();
    void textCodec_data();
    void textCodec();
    void splitLines_data();
    void splitLines();
    void gbkLinesWritten();
    void iniFileRules();
    void iniFileWritesThrough();
};

void TestPlatform::namedMutexInProcess()
{
    const QString name = QStringLiteral("{test-%1}").arg(QCoreApplication::applicationPid());
    NamedMutex a(name);
    QVERIFY(a.create());
    QVERIFY(a.isHeld());
    QVERIFY(QFile::exists(NamedMutex::lockFilePath(name)));
    NamedMutex b(name);
    QVERIFY(!b.create());
    QVERIFY(!b.isHeld());
    QVERIFY(NamedMutex::isHeldElsewhere(name));
    a.close();
    QVERIFY(!NamedMutex::isHeldElsewhere(name));
    QVERIFY(b.create());
}

void TestPlatform::namedMutexAcrossProcesses()
{
    const QString name = QStringLiteral("{test-cross-%1}").arg(QCoreApplication::applicationPid());
    QProcess holder;
    holder.start(testToolsDir() + QStringLiteral("/holdmutex"), {name, QStringLiteral("60000")});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("held"));
    NamedMutex mine(name);
    QVERIFY(!mine.create());
    // A killed holder gives the mutex back.
    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(mine.create());
}

void TestPlatform::textCodec_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("abc 123") << QStringLiteral("abc 123");
    QTest::newRow("utf-8") << QByteArray("\xE5\xBC\xA0\xE4\xB8\x89") << QStringLiteral("张三");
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
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one") << QStringLiteral("8.3") << QStringList{"8.3"};
    QTest::newRow("final lf") << QStringLiteral("8.3\n") << QStringList{"8.3"};
    QTest::newRow("final crlf") << QStringLiteral("8.3\r\n") << QStringList{"8.3"};
    QTest::newRow("cr") << QStringLiteral("a\rb") << QStringList{"a", "b"};
    QTest::newRow("blank middle") << QStringLiteral("a\r\n\r\nb\n") << QStringList{"a", "", "b"};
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
    QVERIFY(TextCodec::writeGbkLines(buffer, {QStringLiteral("一等奖"), QStringLiteral("a")}));
    QCOMPARE(buffer.data(), QByteArray("\xD2\xBB\xB5\xC8\xBD\xB1\r\na\r\n"));
}

void TestPlatform::iniFileRules()
{
    TempAppDir dir(false);
    const QString path = dir.file(QStringLiteral("win.ini"));
    QVERIFY(writeAll(path,
        "; comment\r\n[other]\r\nignoreupdate=5\r\n[Kestra]\r\n  IgnoreUpdate = 1 \r\n"
        "Liveupdate=\"up date.exe\"\r\nignoreupdate=2\r\nnum=42abc\r\n"));
    IniFile ini(path);
    QCOMPARE(ini.value(QStringLiteral("kestra"), QStringLiteral("ignoreupdate")), QStringLiteral("1"));
    QCOMPARE(ini.value(QStringLiteral("KESTRA"), QStringLiteral("liveupdate")), QStringLiteral("up date.exe"));
    QCOMPARE(ini.value(QStringLiteral("kestra"), QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(ini.value(QStringLiteral("nosection"), QStringLiteral("ignoreupdate"), QStringLiteral("0")),
        QStringLiteral("0"));
    QCOMPARE(ini.intValue(QStringLiteral("kestra"), QStringLiteral("num"), 7), 42);
    QCOMPARE(ini.intValue(QStringLiteral("kestra"), QStringLiteral("liveupdate"), 7), 7);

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
    QVERIFY(ini.setValue(QStringLiteral("kestra"), QStringLiteral("ignoreupdate"), QStringLiteral("1")));
    QCOMPARE(readAll(path), QByteArray("[a]\r\nx=1\r\n\r\n[kestra]\r\nLiveupdate=up.exe\r\nignoreupdate=1\r\n"));
    QVERIFY(ini.deleteKey(QStringLiteral("KESTRA"), QStringLiteral("IGNOREUPDATE")));
    QCOMPARE(readAll(path), QByteArray("[a]\r\nx=1\r\n\r\n[kestra]\r\nLiveupdate=up.exe\r\n"));
    // A new section goes at the end; a missing key's deletion leaves the file alone.
    QVERIFY(ini.setValue(QStringLiteral("新"), QStringLiteral("k"), QStringLiteral("值")));
    QVERIFY(readAll(path).endsWith("[\xD0\xC2]\r\nk=\xD6\xB5\r\n"));
    IniFile reread(path);
    QCOMPARE(reread.value(QStringLiteral("新"), QStringLiteral("k")), QStringLiteral("值"));
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
