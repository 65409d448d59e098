/*
 * Tests writing the sample photos into the "testimg" folder of the app directory under a fixed
 * list of names. photos() builds distinct bytes for each index, so every file on disk can be
 * matched to the photo meant for it. Each case checks the sorted folder listing and every file's
 * content, then writes again and expects nothing to change. Separate cases cover too few photos,
 * an empty photo and a file standing where the folder should be.
 */
#include "TestSupport.h"
#include "photos/SamplePhotos.h"
#include "platform/AppDir.h"

#include <QDir>
#include <QtTest>

using namespace ld;
using namespace ld::test;

namespace {

// Photo i of photos() is expected under name i.
const QStringList kNames{"Kelvane.jpg", "Baby.jpg", "TESK.jpg", "ROVENA.jpg", "李工.jpg", "小猫.jpg", "王总.jpg",
    "赵经理.jpg", "财务部.jpg", "客服一组.jpg", "市场部.jpg", "行政部.jpg"};

QList<QByteArray> photos()
{
    QList<QByteArray> data;
    for (int i = 0; i < SamplePhotos::Count; ++i)
        data.append(QByteArray("\xFF\xD8 photo ") + QByteArray::number(i) + QByteArray(100 + i, 'x'));
    return data;
}

QStringList entries(const QString &folder)
{
    // Folders are listed too, so a stray subfolder or a doubled file would show in the comparison.
    QStringList e = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    e.sort();
    return e;
}

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

class TestSamplePhotos : public QObject
{
    Q_OBJECT

private slots:
    void writesTheTwelve_data();
    void writesTheTwelve();
    void failuresAreReported();
};

void TestSamplePhotos::writesTheTwelve_data()
{
    QTest::addColumn<QString>("existing"); // a file in "testimg" before the write; empty: no folder at all
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no sample folder yet") << QString() << sorted(kNames);
    QTest::newRow("damaged photo replaced") << QStringLiteral("王总.jpg") << sorted(kNames);
    QStringList upper = kNames;
    upper.replace(0, QStringLiteral("KELVANE.JPG"));
    // The name already on disk is reused in its own letter case, so no second Kelvane file
    // appears.
    QTest::newRow("other letter case replaced, not doubled") << QStringLiteral("KELVANE.JPG") << sorted(upper);
    QTest::newRow("operator's own photo kept")
        << QStringLiteral("张三.jpg") << sorted(kNames + QStringList{"张三.jpg"});
}

void TestSamplePhotos::writesTheTwelve()
{
    QFETCH(QString, existing);
    QFETCH(QStringList, expected);
    TempAppDir dir(false);
    const QString folder = dir.file("testimg/");
    if (!existing.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeAll(folder + existing, "damaged"));
    }

    QVERIFY(SamplePhotos::write(photos()));
    // The folder path ends in '/', so files are named by plain concatenation.
    QCOMPARE(SamplePhotos::folder(), folder);
    QCOMPARE(entries(folder), expected);
    for (int i = 0; i < SamplePhotos::Count; ++i) {
        // The name is looked up without regard to case, so the upper-case file from the earlier
        // case is found.
        const QString onDisk = AppDir::findEntryNoCase(folder, kNames.at(i));
        QVERIFY2(expected.contains(onDisk), qPrintable(kNames.at(i)));
        QCOMPARE(readAll(folder + onDisk), photos().at(i));
    }
    if (existing == QStringLiteral("张三.jpg"))
        QCOMPARE(readAll(folder + existing), QByteArray("damaged"));

    // A second press finds everything in place and changes nothing.
    QVERIFY(SamplePhotos::write(photos()));
    QCOMPARE(entries(folder), expected);
}

void TestSamplePhotos::failuresAreReported()
{
    {
        TempAppDir dir(false);
        // With one photo fewer than Count the write fails before the folder is even created.
        QVERIFY(!SamplePhotos::write(photos().mid(1)));
        QVERIFY(!QFileInfo::exists(dir.file("testimg")));
    }
    {
        // An empty photo never replaces a good file; the others are still written.
        TempAppDir dir(false);
        QVERIFY(QDir().mkpath(dir.file("testimg")));
        QVERIFY(writeAll(dir.file("testimg/小猫.jpg"), "good"));
        QList<QByteArray> data = photos();
        // Index 5 is the 小猫 photo.
        data[5].clear();
        QVERIFY(!SamplePhotos::write(data));
        QCOMPARE(readAll(dir.file("testimg/小猫.jpg")), QByteArray("good"));
        // Index 11 comes after the empty photo and is still written.
        QCOMPARE(readAll(dir.file("testimg/行政部.jpg")), photos().at(11));
    }
    {
        // "testimg" is a file, not a folder.
        TempAppDir dir(false);
        QVERIFY(writeAll(dir.file("testimg"), "not a folder"));
        QVERIFY(!SamplePhotos::write(photos()));
    }
}

QTEST_GUILESS_MAIN(TestSamplePhotos)
#include "tst_samplephotos.moc"
