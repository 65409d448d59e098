/*
 * Tests DrawDisplay, which reads and writes the Screen value of an ini file's [draw] section, maps
 * that value to a display index, and labels a display. The read accepts only a plain non-negative
 * decimal number that fits, and anything else reads as 0. chosen maps 1…count to index 0…count-1
 * and gives -1 for everything else, which stands for the main window's display. The save is
 * checked to append its section after the file's other settings without changing them.
 */
#include "TestSupport.h"
#include "draw/DrawDisplay.h"
#include "platform/IniFile.h"

#include <QtTest>

using namespace ld;
using namespace ld::test;

class TestDrawDisplay : public QObject
{
    Q_OBJECT

private slots:
    void setting_data();
    void setting();
    void chosen_data();
    void chosen();
    void savedBesideTheOtherSettings();
};

void TestDrawDisplay::setting_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("setting");
    QTest::newRow("no file content") << QByteArray() << 0;
    QTest::newRow("the main window's display") << QByteArray("[draw]\r\nScreen=0\r\n") << 0;
    QTest::newRow("the second display") << QByteArray("[draw]\r\nScreen=2\r\n") << 2;
    // Section and key names match in any letter case, and blanks around the key and value are
    // ignored.
    QTest::newRow("letter case and blanks of the file") << QByteArray("[DRAW]\r\n screen = 7 \r\n") << 7;
    QTest::newRow("not a plain number") << QByteArray("[draw]\r\nScreen=2x\r\n") << 0;
    QTest::newRow("hexadecimal") << QByteArray("[draw]\r\nScreen=0x2\r\n") << 0;
    QTest::newRow("negative") << QByteArray("[draw]\r\nScreen=-1\r\n") << 0;
    QTest::newRow("with a sign") << QByteArray("[draw]\r\nScreen=+2\r\n") << 0;
    // A number too large for the value type reads as 0 rather than wrapping.
    QTest::newRow("beyond any number of displays") << QByteArray("[draw]\r\nScreen=99999999999\r\n") << 0;
    QTest::newRow("another section") << QByteArray("[kestra]\r\nScreen=2\r\n") << 0;
}

void TestDrawDisplay::setting()
{
    QFETCH(QByteArray, file);
    IniFile ini;
    ini.setContent(file);
    QTEST(DrawDisplay::setting(ini), "setting");
}

void TestDrawDisplay::chosen_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::newRow("0: the main window's") << 0 << 2 << -1;
    // Settings count displays from 1 and indexes from 0: setting 1 of 2 displays is index 0.
    QTest::newRow("1 of 2") << 1 << 2 << 0;
    QTest::newRow("2 of 2") << 2 << 2 << 1;
    // A setting above the number of displays falls back to -1, the main window's display.
    QTest::newRow("a display that is gone") << 3 << 2 << -1;
    QTest::newRow("7 with one display") << 7 << 1 << -1;
    QTest::newRow("no display at all") << 1 << 0 << -1;
}

void TestDrawDisplay::chosen()
{
    QFETCH(int, setting);
    QFETCH(int, count);
    QTEST(DrawDisplay::chosen(setting, count), "index");
}

void TestDrawDisplay::savedBesideTheOtherSettings()
{
    TempAppDir dir(false);
    const QString path = dir.file(QStringLiteral("win.ini"));
    QVERIFY(writeAll(path, "[kestra]\r\nUpdateHost=127.0.0.1:8080\r\n"));
    IniFile ini(path);
    QVERIFY(DrawDisplay::save(ini, 2));
    // The new section goes after the existing one, with CR LF line ends, and [kestra] is
    // untouched.
    QCOMPARE(readAll(path), QByteArray("[kestra]\r\nUpdateHost=127.0.0.1:8080\r\n[draw]\r\nScreen=2\r\n"));
    QVERIFY(DrawDisplay::save(ini, 0));
    // Saving 0 over 2 reads back as 0 from a fresh IniFile of the same file, and the other section
    // still reads.
    QCOMPARE(DrawDisplay::setting(IniFile(path)), 0);
    QCOMPARE(
        IniFile(path).value(QStringLiteral("kestra"), QStringLiteral("UpdateHost")), QStringLiteral("127.0.0.1:8080"));

    // The label is the setting number, the display name, two spaces, then width×height.
    QCOMPARE(
        DrawDisplay::label(2, QStringLiteral("HDMI-1"), QSize(1920, 1080)), QStringLiteral("2: HDMI-1  1920×1080"));
}

QTEST_GUILESS_MAIN(TestDrawDisplay)
#include "tst_drawdisplay.moc"
