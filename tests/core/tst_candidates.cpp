/*
 * Tests ListImageFiles and CensusPhotoFolder with CensusText. ListImageFiles appends the image
 * files of a photo folder to a list in a fixed order of kinds and names. CensusPhotoFolder with
 * CensusText counts a folder's photos and other files and describes them. Each row builds its
 * files and folders in a fresh temporary program folder. listingOrder checks the order, the
 * subfolder rule, and a folder given relative to the program or by full path. census checks the
 * text and that the census fills its list exactly as ListImageFiles does.
 */
#include "TestSupport.h"
#include "photos/Candidates.h"
#include "platform/AppDir.h"

#include <QDir>
#include <QtTest>

using namespace ld;
using namespace ld::test;

class TestCandidates : public QObject
{
    Q_OBJECT

private slots:
    void listingOrder_data();
    void listingOrder();
    void census_data();
    void census();
};

void TestCandidates::listingOrder_data()
{
    // Entries to create (a name ending in '/' is a folder), the folder as passed, and the
    // expected list without the folder prefix ('/' stands for the separator the listing adds).
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("expected");

    // .heic, .tif and .txt files are left out; the six kinds listed keep their written letter
    // case.
    QTest::newRow("other types are not candidates") << QStringList{"photos/a.jpg", "photos/b.JPEG", "photos/c.bmp",
        "photos/d.gif", "photos/e.png", "photos/f.WebP", "photos/notes.txt", "photos/g.heic",
        "photos/h.tif"} << "photos/" << QStringList{"a.jpg", "b.JPEG", "c.bmp", "d.gif", "e.png", "f.WebP"};
    // The kinds come in the order jpg, jpeg, bmp, gif, whatever the names: z.jpg comes before
    // a.jpeg.
    QTest::newRow("all jpg before any jpeg") << QStringList{"p/z.jpg", "p/a.jpeg", "p/m.gif", "p/b.bmp"} << "p/"
                                             << QStringList{"z.jpg", "a.jpeg", "b.bmp", "m.gif"};
    // png and then webp follow the first four kinds, each sorted by name. x.png.txt is not a png.
    QTest::newRow("png and webp after the four kinds, each in name order")
        << QStringList{"p/b.webp", "p/a.webp", "p/Z.PNG", "p/c.png", "p/y.gif", "p/x.jpg", "p/x.png.txt"} << "p/"
        << QStringList{"x.jpg", "y.gif", "c.png", "Z.PNG", "a.webp", "b.webp"};
    // A subfolder named like a kind is listed itself and searched for files of that same kind
    // only, so m.png/in.jpg is left out.
    QTest::newRow("matching subfolders of every kind")
        << QStringList{"p/a.png", "p/m.png/", "p/m.png/in.png", "p/m.png/in.jpg", "p/n.webp/", "p/n.webp/x.webp"}
        << "p/" << QStringList{"a.png", "m.png", "m.png/in.png", "n.webp", "n.webp/x.webp"};
    // Names are compared upper-cased, so '_' (after 'Z') sorts last: "A.jpg", "a1.JPG", "b.jpg",
    // "_x.jpg".
    QTest::newRow("names compared upper-cased") << QStringList{"p/b.jpg", "p/A.jpg", "p/_x.jpg", "p/a1.JPG"} << "p/"
                                                << QStringList{"A.jpg", "a1.JPG", "b.jpg", "_x.jpg"};
    // old/ does not match a kind, so neither it nor its o.jpg is listed. x.jpg/ matches, so it
    // sorts among the files and yields only in.jpg.
    QTest::newRow("matching subfolder listed and searched, others not")
        << QStringList{"p/a.jpg", "p/y.jpg", "p/old/", "p/old/o.jpg", "p/x.jpg/", "p/x.jpg/in.jpg", "p/x.jpg/in.gif"}
        << "p/" << QStringList{"a.jpg", "x.jpg", "x.jpg/in.jpg", "y.jpg"};
    QTest::newRow("stored folder with a backslash, relative to the program")
        << QStringList{"photos/b.gif", "photos/a.JPG"} << "photos\\" << QStringList{"a.JPG", "b.gif"};
    QTest::newRow("empty folder") << QStringList{"empty/"} << "empty/" << QStringList{};
    QTest::newRow("missing folder") << QStringList{} << "missing/" << QStringList{};
    // An empty folder setting lists nothing, even with an image in the program folder.
    QTest::newRow("no folder at all") << QStringList{"a.jpg"} << "" << QStringList{};
}

void TestCandidates::listingOrder()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, folder);
    QFETCH(QStringList, expected);
    TempAppDir dir(false);
    for (const QString &e : entries) {
        if (e.endsWith('/'))
            QVERIFY(QDir().mkpath(dir.file(e)));
        else
            QVERIFY(QDir().mkpath(QFileInfo(dir.file(e)).path()) && writeAll(dir.file(e), "x"));
    }
    // A folder relative to the program lists as full paths.
    for (QString &e : expected)
        e = QDir::toNativeSeparators(dir.path() + AppDir::toNative(folder)) + e.replace('/', FolderSeparator());

    // The list already holds "kept" to show that ListImageFiles appends. Its return value is the
    // list's size afterwards: four images after "kept" give 5.
    QStringList list{"kept"};
    QCOMPARE(ListImageFiles(folder, list), int(expected.size()) + 1);
    QCOMPARE(list, QStringList{"kept"} + expected);

    // The same folder by its full path lists the same names.
    if (!folder.isEmpty()) {
        QStringList full;
        const QString abs = dir.path() + AppDir::toNative(folder);
        ListImageFiles(abs, full);
        QCOMPARE(full.size(), expected.size());
        for (int i = 0; i < full.size(); ++i)
            QCOMPARE(full.at(i).mid(abs.size()), expected.at(i).mid(dir.path().size() + folder.size()));
    }
}

void TestCandidates::census_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("text");
    QTest::newRow("photos only") << QStringList{"a.jpg", "b.png", "c.webp"} << QStringLiteral("照片 3 张");
    // .heic appears twice across letter cases and comes before .txt, which appears once. e.JPG
    // counts as a photo.
    QTest::newRow("other files, the most frequent kind first") << QStringList{"a.jpg", "b.HEIC", "c.heic", "d.txt",
        "e.JPG"} << QStringLiteral("照片 2 张；另有 3 个文件不是可用的照片（.heic、.txt）");
    // Of more than three other kinds, three are named and the rest shown as "等". The hidden file
    // and the folder's contents are not counted: the 5 are a.tif, b.tif, c.doc, d.mov and README.
    QTest::newRow("many kinds, no extension, hidden files and folders aside")
        << QStringList{"a.tif", "b.tif", "c.doc", "d.mov", "README", ".hidden.txt", "old/", "old/x.txt"}
        << QStringLiteral("照片 0 张；另有 5 个文件不是可用的照片（.tif、.doc、.mov等）");
    // A file without extension is described as 无扩展名.
    QTest::newRow("only a file without extension")
        << QStringList{"a.jpg", "Thumbs"} << QStringLiteral("照片 1 张；另有 1 个文件不是可用的照片（无扩展名）");
    // An empty folder gives only the photo count.
    QTest::newRow("empty") << QStringList{} << QStringLiteral("照片 0 张");
}

void TestCandidates::census()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, text);
    TempAppDir dir(false);
    QVERIFY(QDir().mkpath(dir.file("p")));
    for (const QString &e : entries) {
        if (e.endsWith('/'))
            QVERIFY(QDir().mkpath(dir.file("p/" + e)));
        else
            QVERIFY(writeAll(dir.file("p/" + e), "x"));
    }
    QStringList list;
    // The census fills `list` as it counts. The photo count must equal the list's length, and the
    // list must match ListImageFiles of the same folder.
    const PhotoFolderCensus census = CensusPhotoFolder(dir.file("p/"), list);
    QCOMPARE(CensusText(census), text);
    QCOMPARE(census.photos, int(list.size()));
    QStringList listed;
    ListImageFiles(dir.file("p/"), listed);
    QCOMPARE(list, listed);
}

QTEST_GUILESS_MAIN(TestCandidates)
#include "tst_candidates.moc"
