/*
 * Tests the magic-movie library with Qt Test: the page writer, play times read from the durations
 * file, finding and listing movies in the Magic folder, name and import checks, the movie byte
 * checker, the log, and imports. Each test that touches files makes a TempAppDir, whose files the
 * library's own paths resolve into (pageFileReplacedAndItsFailure checks this for the page path).
 * It fills that folder through put and then compares the library's results with expected bytes or
 * values. Each slot named X_data declares columns and rows, and QTest runs slot X once per row,
 * fetching them with QFETCH. The slots share only the constant page template and the two helpers.
 */
#include "TestMovies.h"
#include "TestSupport.h"
#include "magic/MagicLibrary.h"
#include "magic/MagicLog.h"
#include "magic/MagicPage.h"
#include "magic/MovieCheck.h"
#include "platform/AppDir.h"
#include "platform/TextCodec.h"

#include <QBuffer>
#include <QDir>
#include <QtTest>

using namespace ld;
using namespace ld::test;

namespace {

// The page as the browser must receive it, with "@" where the movie path goes.
const QByteArray PageTemplate = "<html>\r\n"
                                "<head>\r\n"
                                "<meta   http-equiv=\"Content-Type\"   content=\"text/html;   charset=gb2312\"   />\r\n"
                                "</head>\r\n"
                                "<body   border=   \"0\">\r\n"
                                "<SCRIPT   LANGUAGE=\"JavaScript\">\r\n"
                                "function   ID1_DoFSCommand(command,   args)   {\r\n"
                                "if(command==\"window\"   &&   args==\"closeResult   close\")\r\n"
                                "{\r\n"
                                "document.getElementById('V1').innerHTML   =   '';\r\n"
                                "}\r\n"
                                "}\r\n"
                                "</SCRIPT>\r\n"
                                "<SCRIPT   LANGUAGE=\"VBScript\">\r\n"
                                "On   Error   Resume   Next\r\n"
                                "Sub   ID1_FSCommand(ByVal   command,   ByVal   args)\r\n"
                                "   Call   ID1_DoFSCommand(command,   args)\r\n"
                                "End   Sub\r\n"
                                "</SCRIPT>\r\n"
                                "<DIV   ID=\"V1\">\r\n"
                                "<object   classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\"   id=\"ID1\"   "
                                "width=\"400\"   height=\"400\"   align=\"middle\">\r\n"
                                "<param   name=\"movie\"   value=\"@\"   />\r\n"
                                "<param   name=\"quality\"   value=\"high\"   />\r\n"
                                "<param   name=\"wmode\"   value=\"transparent\"   />\r\n"
                                "<param   name=\"bgcolor\"   value=\"#ffffff\"   />\r\n"
                                "<param   name=\"allowScriptAccess\"   value=\"sameDomain\"   />\r\n"
                                "<param   name=\"scale\"   value=\"showall\"   />\r\n"
                                "</object>\r\n"
                                "</DIV>\r\n"
                                "</body>\r\n"
                                "</html>\r\n";

// Copies the template because QByteArray::replace works in place and PageTemplate is const. The
// template holds a single '@', so the path is inserted once. An empty path gives value="" in the
// movie parameter.
QByteArray expectedPage(const QByteArray &insertedPath)
{
    QByteArray page = PageTemplate;
    return page.replace('@', insertedPath);
}

// A file of the application folder with some bytes in it, its folders made as needed.
void put(const TempAppDir &dir, const QString &name, const QByteArray &bytes = "FWS")
{
    // Makes the parent folder first, so names such as "in/party.swf" can go into a folder that
    // does not exist yet. QVERIFY inside this helper returns only from put: the failure is still
    // recorded, but the calling test carries on.
    QDir().mkpath(QFileInfo(dir.file(name)).path());
    QVERIFY(writeAll(dir.file(name), bytes));
}

} // namespace

// Each private slot is one test case. A slot whose name ends in _data only supplies the rows for
// the slot of the same name without that ending.
class TestMagicLibrary : public QObject
{
    Q_OBJECT

private slots:
    void pageBytes_data();
    void pageBytes();
    void pageOnFailingDevice();
    void pageFileReplacedAndItsFailure();
    void playTime_data();
    void playTime();
    void magicFile_data();
    void magicFile();
    void listing();
    void nameProblem_data();
    void nameProblem();
    void importCheck_data();
    void importCheck();
    void movieCheck_data();
    void movieCheck();
    void movieCheckOfFiles();
    void logLines();
    void importBaseName_data();
    void importBaseName();
    void importNamesNeverOverwrite();
    void importWithoutSourceOrFolder();
};

// The rows cover the ways a path is turned into page bytes. Windows backslashes are kept. Text
// that GBK can encode becomes GBK bytes. The characters &, ", > and < become entities. A character
// GBK lacks becomes a decimal numeric character reference. An empty path leaves the value empty.
void TestMagicLibrary::pageBytes_data()
{
    QTest::addColumn<QString>("moviePath");
    QTest::addColumn<QByteArray>("inserted");
    QTest::newRow("windows path, unchanged")
        << QStringLiteral("C:\\Lucky Draw\\Magic\\party.swf") << QByteArray("C:\\Lucky Draw\\Magic\\party.swf");
    QTest::newRow("chinese name in gbk") << QStringLiteral("D:\\抽奖\\Magic\\从天而降.swf")
                                         << QByteArray(
                                                "D:\\\xB3\xE9\xBD\xB1\\Magic\\\xB4\xD3\xCC\xEC\xB6\xF8\xBD\xB5.swf");
    QTest::newRow("markup escaped") << QStringLiteral("/app/Magic/a&b\"><script>x</script>.swf")
                                    << QByteArray("/app/Magic/a&amp;b&quot;&gt;&lt;script&gt;x&lt;/script&gt;.swf");
    // The path is not itself treated as a template: text such as ":magicfile" in it comes out
    // exactly as written.
    QTest::newRow("placeholder text in the path stays")
        << QStringLiteral("/app/Magic/:magicfile.swf") << QByteArray("/app/Magic/:magicfile.swf");
    QTest::newRow("beyond gbk as reference")
        << QStringLiteral("/app/Magic/🎉#1.swf") << QByteArray("/app/Magic/&#127881;#1.swf");
    QTest::newRow("no file") << QString() << QByteArray();
}

// Writes into an in-memory QBuffer opened write-only, so the exact bytes the writer produced can
// be compared with no file involved.
void TestMagicLibrary::pageBytes()
{
    QFETCH(QString, moviePath);
    QFETCH(QByteArray, inserted);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(MagicPage::write(buffer, moviePath));
    const QByteArray bytes = buffer.data();
    QCOMPARE(bytes, expectedPage(inserted));
    // 32 lines: the last one empty after the closing tag.
    QCOMPARE(bytes.split('\n').size(), 32);
    // Together with the split count, this shows that each of the 31 line breaks is a CR LF pair
    // and none is a bare LF.
    QCOMPARE(bytes.count("\r\n"), 31);
}

// A buffer opened read-only refuses every write, so write must report false rather than succeed
// silently.
void TestMagicLibrary::pageOnFailingDevice()
{
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    QVERIFY(!MagicPage::write(readOnly, QStringLiteral("/app/Magic/x.swf")));
}

// An older 5000-byte file stands where the page goes. The page is far shorter than that, so an
// exact comparison fails if any tail of the old file is left behind. The second write shows the
// page also replaces one written earlier.
void TestMagicLibrary::pageFileReplacedAndItsFailure()
{
    TempAppDir dir(false);
    QCOMPARE(MagicPage::pagePath(), dir.file(QStringLiteral("tmp.htm")));
    put(dir, QStringLiteral("tmp.htm"), QByteArray(5000, 'x'));
    QVERIFY(MagicPage::writeFile(QStringLiteral("/a.swf")));
    QCOMPARE(readAll(MagicPage::pagePath()), expectedPage("/a.swf"));
    QVERIFY(MagicPage::writeFile(QStringLiteral("/b.swf")));
    QCOMPARE(readAll(MagicPage::pagePath()), expectedPage("/b.swf"));

    // Something that is not a file stands where the page goes.
    QVERIFY(QFile::remove(MagicPage::pagePath()));
    // With a folder at the page path the file cannot be opened, so writeFile must return false and
    // fill the optional error text.
    QVERIFY(QDir().mkdir(MagicPage::pagePath()));
    QString error;
    QVERIFY(!MagicPage::writeFile(QStringLiteral("/a.swf"), &error));
    QVERIFY(!error.isEmpty());
}

// The rows fix the reading rules. A missing file, section or key, or a value that is not plain
// decimal digits (unit, hex, plus sign, fraction, full-width digits, minus sign, empty), gives the
// default of 2000. Zero is kept. Values above 60000 are capped at 60000. Section, key, folder and
// file names match in any letter case. Blanks around key and value are ignored. A key matches
// whether the file stores it in GBK or in UTF-8.
void TestMagicLibrary::playTime_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("iniName");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ms");
    const QString magic = QStringLiteral("Magic");
    const QString ini = QStringLiteral("movetime.ini");
    QTest::newRow("no file") << magic << QString() << QByteArray() << "party" << 2000;
    QTest::newRow("value") << magic << ini << QByteArray("[movie]\r\nparty=4000\r\n") << "party" << 4000;
    QTest::newRow("key and section in other case")
        << magic << ini << QByteArray("[MOVIE]\r\nParty = 3500\r\n") << "party" << 3500;
    QTest::newRow("no key") << magic << ini << QByteArray("[movie]\r\nother=4000\r\n") << "party" << 2000;
    QTest::newRow("not a number") << magic << ini << QByteArray("[movie]\r\nparty=abc\r\n") << "party" << 2000;
    QTest::newRow("empty value") << magic << ini << QByteArray("[movie]\r\nparty=\r\n") << "party" << 2000;
    QTest::newRow("zero: no timer") << magic << ini << QByteArray("[movie]\r\nparty=0\r\n") << "party" << 0;
    QTest::newRow("negative") << magic << ini << QByteArray("[movie]\r\nparty=-300\r\n") << "party" << 2000;
    // The minimum of 10 that checkImport enforces is not applied when reading: a stored 5 is read
    // back as 5.
    QTest::newRow("below the import minimum") << magic << ini << QByteArray("[movie]\r\nparty=5\r\n") << "party" << 5;
    QTest::newRow("other section") << magic << ini << QByteArray("[film]\r\nparty=4000\r\n") << "party" << 2000;
    QTest::newRow("chinese key in gbk") << magic << ini
                                        << QByteArray("[movie]\r\n\xB4\xD3\xCC\xEC\xB6\xF8\xBD\xB5=4500\r\n")
                                        << "从天而降" << 4500;
    QTest::newRow("chinese key in utf-8")
        << magic << ini << QByteArray("[movie]\r\n从天而降=4600\r\n") << "从天而降" << 4600;
    QTest::newRow("unit after the number")
        << magic << ini << QByteArray("[movie]\r\nparty=4000ms\r\n") << "party" << 2000;
    QTest::newRow("hexadecimal") << magic << ini << QByteArray("[movie]\r\nparty=0x10\r\n") << "party" << 2000;
    QTest::newRow("plus sign") << magic << ini << QByteArray("[movie]\r\nparty=+4000\r\n") << "party" << 2000;
    QTest::newRow("fraction") << magic << ini << QByteArray("[movie]\r\nparty=4000.5\r\n") << "party" << 2000;
    QTest::newRow("full-width digits") << magic << ini << QByteArray("[movie]\r\nparty=\xEF\xBC\x94\r\n") << "party"
                                       << 2000;
    QTest::newRow("blanks around") << magic << ini << QByteArray("[movie]\r\nparty =  4000 \r\n") << "party" << 4000;
    QTest::newRow("leading zeros") << magic << ini << QByteArray("[movie]\r\nparty=004000\r\n") << "party" << 4000;
    QTest::newRow("the cap") << magic << ini << QByteArray("[movie]\r\nparty=60000\r\n") << "party" << 60000;
    QTest::newRow("beyond the cap") << magic << ini << QByteArray("[movie]\r\nparty=60001\r\n") << "party" << 60000;
    // A digit string too long for an int still yields the cap, not the default, so it counts as
    // too large rather than as not a number.
    QTest::newRow("beyond an int") << magic << ini << QByteArray("[movie]\r\nparty=99999999999\r\n") << "party"
                                   << 60000;
    QTest::newRow("folder and file in other case")
        << "MAGIC"
        << "MoveTime.INI" << QByteArray("[movie]\r\nparty=4700\r\n") << "party" << 4700;
}

void TestMagicLibrary::playTime()
{
    QFETCH(QString, folder);
    QFETCH(QString, iniName);
    QFETCH(QByteArray, ini);
    QFETCH(QString, name);
    QFETCH(int, ms);
    TempAppDir dir(false);
    // The folder is made for every row, even "no file", so that row tests a missing durations file
    // rather than a missing folder.
    QVERIFY(QDir().mkpath(dir.file(folder)));
    if (!iniName.isEmpty())
        put(dir, folder + QLatin1Char('/') + iniName, ini);
    QCOMPARE(MagicLibrary::playTime(name), ms);
}

// Lookup is for <name>.swf directly inside the Magic folder. Folder and file names match in any
// letter case, and the result carries the spelling found on disk, as the "found" column shows. A
// file outside the folder, an entry that is a folder, and an empty name that would match only
// ".swf" all give no result.
void TestMagicLibrary::magicFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found"); ///< relative to the application folder; empty: none
    const QStringList party{QStringLiteral("Magic/party.swf")};
    QTest::newRow("found") << party << "party"
                           << "Magic/party.swf";
    QTest::newRow("missing") << party << "other" << QString();
    QTest::newRow("empty name") << QStringList{QStringLiteral("Magic/.swf")} << QString() << QString();
    QTest::newRow("chinese") << QStringList{QStringLiteral("Magic/从天而降.swf")} << "从天而降"
                             << "Magic/从天而降.swf";
    QTest::newRow("folder in lower case") << QStringList{QStringLiteral("magic/party.swf")} << "party"
                                          << "magic/party.swf";
    QTest::newRow("file in other case") << QStringList{QStringLiteral("Magic/Party.SWF")} << "party"
                                        << "Magic/Party.SWF";
    QTest::newRow("no folder") << QStringList{QStringLiteral("party.swf")} << "party" << QString();
    QTest::newRow("a folder, not a file") << QStringList{QStringLiteral("Magic/party.swf/x")} << "party" << QString();
}

void TestMagicLibrary::magicFile()
{
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QFETCH(QString, found);
    TempAppDir dir(false);
    for (const QString &f : files)
        put(dir, f);
    // A match comes back as the full path dir.file gives for it, and no match as an empty QString.
    QCOMPARE(GetMagicFile(name), found.isEmpty() ? QString() : dir.file(found));
}

// names must be empty when there is no Magic folder at all. Afterwards it holds the base names of
// the .swf files in a lower-case "magic" folder, with the extension in any case. It leaves out the
// dot-led file, the non-movie files and the folder whose name ends in .swf.
void TestMagicLibrary::listing()
{
    TempAppDir dir(false);
    QVERIFY(MagicLibrary::names().isEmpty()); // no folder at all
    for (const char *f : {"magic/party.swf", "magic/从天而降.swf", "magic/LOUD.SWF", "magic/.hidden.swf",
             "magic/notes.txt", "magic/folder.swf/inner.swf", "magic/movetime.ini"})
        put(dir, QString::fromUtf8(f));
    QStringList names = MagicLibrary::names();
    // The test does not rely on any order from names. QStringList::sort compares case-sensitively
    // by code unit, so "LOUD" sorts before "party", and both sort before the Chinese name.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("LOUD"), QStringLiteral("party"), QStringLiteral("从天而降")}));
}

// A usable name can serve both as a file name and as a key in the durations file. Empty names are
// refused. So are names with '=', names starting with ';' or '[', blanks at either end (including
// the full-width blank), either slash, tabs or line breaks, and characters GBK lacks. Blanks,
// brackets and semicolons inside the name are allowed.
void TestMagicLibrary::nameProblem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    QTest::newRow("plain") << "party" << true;
    QTest::newRow("chinese") << "从天而降" << true;
    QTest::newRow("blank inside") << "new year" << true;
    QTest::newRow("brackets inside") << "烟花[2]" << true;
    QTest::newRow("semicolon inside") << "a;b" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("equals sign") << "a+b=c" << false;
    QTest::newRow("comment") << ";comment" << false;
    QTest::newRow("section") << "[www.site.com]烟花" << false;
    QTest::newRow("leading blank") << " party" << false;
    QTest::newRow("trailing blank") << "party " << false;
    QTest::newRow("full-width blank at the end") << "party　" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("line break") << "a\nb" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("beyond gbk") << "烟花🎉" << false;
}

void TestMagicLibrary::nameProblem()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    // nameProblem returns an empty text for a usable name and a description of the problem
    // otherwise.
    QCOMPARE(MagicLibrary::nameProblem(name).isEmpty(), usable);
    if (!usable)
        return;
    // A usable name is a key the durations file holds and reads back, and the file stays GBK.
    TempAppDir dir(false);
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Magic"))));
    // The durations file starts in GBK with one earlier entry, so the round trip below also proves
    // that entry survives the import.
    put(dir, QStringLiteral("Magic/movetime.ini"), TextCodec::toGbk(QStringLiteral("[movie]\r\n旧动画=3000\r\n")));
    put(dir, QStringLiteral("in/") + name + QStringLiteral(".swf"), testMovie());
    const MagicLibrary::ImportResult r = MagicLibrary::importFile(
        dir.file(QStringLiteral("in/")) + name + QStringLiteral(".swf"), QStringLiteral("4321"));
    QCOMPARE(r.name, name);
    QCOMPARE(MagicLibrary::playTime(name), 4321);
    QCOMPARE(MagicLibrary::playTime(QStringLiteral("旧动画")), 3000);
    const QByteArray bytes = readAll(MagicLibrary::durationsPath());
    // Exact bytes: the old line is kept, the new key is appended as the last line with CR LF, and
    // the whole file is still GBK.
    QCOMPARE(bytes, TextCodec::toGbk(QStringLiteral("[movie]\r\n旧动画=3000\r\n%1=4321\r\n").arg(name)));
}

// The time must be whole decimal digits from 10 to 60000, with blanks around allowed. This is
// stricter than playTime reading: 60001 is refused here but capped there, and 9 is refused here
// while 5 is read there. The name is the file name without ".swf" and must pass nameProblem, so
// ".swf" alone gives an empty name. The content must pass the movie check, and a missing file
// counts as NotAMovie. Each row varies one input only.
void TestMagicLibrary::importCheck_data()
{
    QTest::addColumn<QString>("fileName"); ///< in the folder "in"; empty: nothing chosen
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("playTime");
    QTest::addColumn<int>("result");
    const int ok = int(MagicLibrary::ImportCheck::Ok), badTime = int(MagicLibrary::ImportCheck::BadPlayTime),
              badName = int(MagicLibrary::ImportCheck::BadName), notMovie = int(MagicLibrary::ImportCheck::NotAMovie);
    const QByteArray movie = testMovie();
    const QString party = QStringLiteral("party.swf");
    QTest::newRow("no file") << QString() << QByteArray() << "4000" << int(MagicLibrary::ImportCheck::NoFile);
    QTest::newRow("proposal") << party << movie << "4000" << ok;
    QTest::newRow("9 refused") << party << movie << "9" << badTime;
    QTest::newRow("10 accepted") << party << movie << "10" << ok;
    QTest::newRow("text refused") << party << movie << "abc" << badTime;
    QTest::newRow("empty refused") << party << movie << "" << badTime;
    QTest::newRow("negative refused") << party << movie << "-4000" << badTime;
    QTest::newRow("fraction refused") << party << movie << "4000.5" << badTime;
    QTest::newRow("digits then text refused") << party << movie << "40s" << badTime;
    QTest::newRow("blanks around accepted") << party << movie << " 4000 " << ok;
    QTest::newRow("the cap accepted") << party << movie << "60000" << ok;
    QTest::newRow("beyond the cap refused") << party << movie << "60001" << badTime;
    QTest::newRow("too large refused") << party << movie << "99999999999" << badTime;
    QTest::newRow("name with equals sign") << "a+b=c.swf" << movie << "4000" << badName;
    QTest::newRow("name as a comment") << ";comment.swf" << movie << "4000" << badName;
    QTest::newRow("name as a section") << "[www.site.com]烟花.swf" << movie << "4000" << badName;
    QTest::newRow("name with a trailing blank") << "party .swf" << movie << "4000" << badName;
    QTest::newRow("name with a backslash") << "a\\b.swf" << movie << "4000" << badName;
    QTest::newRow("name beyond gbk") << "烟花🎉.swf" << movie << "4000" << badName;
    QTest::newRow("name too short") << ".swf" << movie << "4000" << badName;
    QTest::newRow("packed movie") << party << testMovie(24, swf::Packing::Zlib) << "4000" << ok;
    QTest::newRow("empty file") << party << QByteArray() << "4000" << notMovie;
    QTest::newRow("renamed picture") << party << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "4000" << notMovie;
    QTest::newRow("renamed web page") << party << QByteArray("<html><body>404</body></html>") << "4000" << notMovie;
    QTest::newRow("cut short") << party << movie.left(movie.size() / 2) << "4000" << notMovie;
    QTest::newRow("missing file") << "gone.swf" << QByteArray() << "4000" << notMovie;
}

void TestMagicLibrary::importCheck()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, playTime);
    QFETCH(int, result);
    TempAppDir dir(false);
    QString file;
    // An empty file name leaves file empty, meaning nothing chosen. "gone.swf" gets a path but is
    // never written, so the check meets a missing file.
    if (!fileName.isEmpty()) {
        file = dir.file(QStringLiteral("in/")) + fileName;
        if (fileName != QLatin1String("gone.swf"))
            put(dir, QStringLiteral("in/") + fileName, content);
    }
    const MagicLibrary::ImportVerdict v = MagicLibrary::checkImport(file, playTime);
    QCOMPARE(int(v.check), result);
    // A verdict carries a message exactly when it is not Ok.
    QCOMPARE(v.message.isEmpty(), result == int(MagicLibrary::ImportCheck::Ok));
}

// The rows follow the SWF header layout: signature in bytes 0 to 2, version in byte 3, and the
// declared length in bytes 4 to 7.
void TestMagicLibrary::movieCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("verdict");
    using V = MovieCheck::Verdict;
    const QByteArray plain = testMovie();
    const QByteArray zlib = testMovie(24, swf::Packing::Zlib);
    const QByteArray lzma = testMovie(24, swf::Packing::Lzma);
    // Overwrites part.size() bytes at offset at, so the movie keeps its size and only the chosen
    // header field changes.
    auto with = [](QByteArray b, int at, const QByteArray &part) { return b.replace(at, part.size(), part); };
    // Builds the 4-byte little-endian length field. For example, length(10) gives the bytes 0A 00
    // 00 00, and length(0xFFFFFFF0) gives F0 FF FF FF.
    auto length = [](quint32 n) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((n >> (8 * i)) & 0xff);
        return b;
    };
    QTest::newRow("plain") << plain << int(V::Ok);
    QTest::newRow("zlib") << zlib << int(V::Ok);
    QTest::newRow("lzma") << lzma << int(V::Ok);
    for (const char *other : {"plain", "zlib", "lzma"}) {
        // Movies written by a different program guard against a checker that accepts only what
        // testMovie produces. They are read from the corpus folder named by the build macro.
        const QString file = QStringLiteral(LUCKYDRAW_FUZZ_CORPUS_DIR "/moviecheck/%1.swf").arg(QLatin1String(other));
        QTest::addRow("%s from another writer", other) << readAll(file) << int(V::Ok);
    }
    QTest::newRow("device text") << deviceTextMovie(QStringLiteral("恭喜发财")) << int(V::Ok);
    // Bytes after the declared end of a plain movie are tolerated.
    QTest::newRow("plain with bytes after its end") << plain + QByteArray(100, 'x') << int(V::Ok);
    QTest::newRow("empty") << QByteArray() << int(V::Empty);
    QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) << int(V::NotAMovie);
    QTest::newRow("web page") << QByteArray("<!DOCTYPE html><html>") << int(V::NotAMovie);
    QTest::newRow("lower-case signature") << with(plain, 0, "fws") << int(V::NotAMovie);
    QTest::newRow("signature only") << QByteArray("FWS") << int(V::BadLength);
    QTest::newRow("header cut") << plain.left(6) << int(V::BadLength);
    QTest::newRow("version 0") << with(plain, 3, QByteArray(1, '\0')) << int(V::BadVersion);
    QTest::newRow("version 200") << with(plain, 3, QByteArray(1, char(200))) << int(V::BadVersion);
    // A declared length of 10 is more than the 8-byte header but too little for the rest. The row
    // at length 14 shows the frame rectangle must also fit within the declared length.
    QTest::newRow("length below a header") << with(plain, 4, length(10)) << int(V::BadLength);
    QTest::newRow("length beyond any movie") << with(plain, 4, length(0xFFFFFFF0u)) << int(V::BadLength);
    // Cutting a plain movie short gives BadLength, while cutting a packed one gives Damaged: a
    // plain body is measured against the header, and a packed body fails while it is unpacked.
    QTest::newRow("plain cut short") << plain.left(plain.size() - 1) << int(V::BadLength);
    QTest::newRow("frame rectangle beyond the length") << with(plain, 4, length(14)) << int(V::BadLength);
    QTest::newRow("zlib cut short") << zlib.left(zlib.size() - 10) << int(V::Damaged);
    QTest::newRow("zlib body of noise") << zlib.left(8) + QByteArray(500, '\x5A') << int(V::Damaged);
    // A zlib declared length above what the body unpacks to is Damaged, yet one below it is Ok, as
    // with trailing bytes on a plain movie.
    QTest::newRow("zlib length larger than its body")
        << with(zlib, 4, length(quint32(plain.size() + 50))) << int(V::Damaged);
    QTest::newRow("zlib length smaller than its body")
        << with(zlib, 4, length(quint32(plain.size() - 20))) << int(V::Ok);
    QTest::newRow("lzma cut short") << lzma.left(lzma.size() - 10) << int(V::Damaged);
    // Keeps the 8-byte header, the 4-byte packed size and the 5 LZMA property bytes, 17 in all,
    // then adds noise. Keeping only 12 bytes drops the properties, which gives BadLength instead.
    QTest::newRow("lzma body of noise") << lzma.left(17) + QByteArray(500, '\x5A') << int(V::Damaged);
    QTest::newRow("lzma without its properties") << lzma.left(12) << int(V::BadLength);
}

void TestMagicLibrary::movieCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, verdict);
    const MovieCheck::Result r = MovieCheck::checkBytes(bytes);
    QCOMPARE(int(r.verdict), verdict);
    // reason is empty exactly for an ok result.
    QCOMPARE(MovieCheck::reason(r).isEmpty(), r.ok());
}

void TestMagicLibrary::movieCheckOfFiles()
{
    TempAppDir dir(false);
    // Uses 2000 rather than 24 as testMovie's first argument, so checkFile is run on a larger
    // packed movie read from disk.
    put(dir, QStringLiteral("big.swf"), testMovie(2000, swf::Packing::Zlib));
    QVERIFY(MovieCheck::checkFile(dir.file(QStringLiteral("big.swf"))).ok());
    // A missing file is Unreadable. For a folder the test only requires that the result is not ok.
    QCOMPARE(MovieCheck::checkFile(dir.file(QStringLiteral("none.swf"))).verdict, MovieCheck::Verdict::Unreadable);
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("folder.swf"))));
    QVERIFY(!MovieCheck::checkFile(dir.file(QStringLiteral("folder.swf"))).ok());
}

void TestMagicLibrary::logLines()
{
    TempAppDir dir(false);
    // The fixed clock makes the timestamp at the start of each line predictable.
    MockClock clock(QDateTime(QDate(2027, 1, 5), QTime(20, 30, 1)));
    QVERIFY(
        MagicLog::write(QStringLiteral("从天而降"), QStringLiteral("文件是空的"), QStringLiteral("/app/Magic/x.swf")));
    QVERIFY(MagicLog::write(QStringLiteral("a\r\nb"), QStringLiteral("原因")));
    const QByteArray bytes = readAll(MagicLog::path());
    QCOMPARE(MagicLog::path(), dir.file(QStringLiteral("magic.log")));
    // The log is GBK text with CR LF line ends, so it is decoded before being split.
    const QStringList lines = TextCodec::fromGbk(bytes).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3); // two lines and the end
    QVERIFY(lines.at(0).startsWith(QStringLiteral("2027-01-05 20:30:01")));
    QVERIFY(lines.at(0).contains(QStringLiteral("从天而降")));
    QVERIFY(lines.at(0).contains(QStringLiteral("文件是空的")));
    // The path is logged with the platform's native separators.
    QVERIFY(lines.at(0).contains(QDir::toNativeSeparators(QStringLiteral("/app/Magic/x.swf"))));
    // The CR LF pair inside the name comes out as two blanks, so one entry stays on one line.
    QVERIFY(lines.at(1).contains(QStringLiteral("a  b")));
    // Grown beyond its bound, the log starts afresh.
    put(dir, QStringLiteral("magic.log"), QByteArray(int(MagicLog::MaxBytes) + 1, 'x'));
    QVERIFY(MagicLog::write(QStringLiteral("party"), QStringLiteral("原因")));
    QVERIFY(readAll(MagicLog::path()).size() < 200);
}

// The base name is the text after the last slash or backslash, whichever the path uses, minus its
// last four characters, whatever they are. For example, "movie.swfx" keeps "movie.", and the
// three-letter "abc" leaves "".
void TestMagicLibrary::importBaseName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("base");
    QTest::newRow("swf") << "/home/op/party.swf"
                         << "party";
    QTest::newRow("other extension, last four cut") << "/home/op/clip.flv"
                                                    << "clip";
    QTest::newRow("upper case") << "/home/op/PARTY.SWF"
                                << "PARTY";
    QTest::newRow("windows path") << "C:\\动画\\从天而降.swf"
                                  << "从天而降";
    QTest::newRow("short name") << "/home/op/abc"
                                << "";
    QTest::newRow("long extension, last four only") << "/home/op/movie.swfx"
                                                    << "movie.";
}

void TestMagicLibrary::importBaseName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, base);
    QCOMPARE(MagicLibrary::importBaseName(chosen), base);
}

// Each import takes the lowest free name: the base itself, then the base with 1, 2 and so on
// appended. A second "party" becomes party1. A file already in the folder as party.swf becomes
// party2, because party and party1 are taken. importFile copies and records these short contents
// even though they are not movies, and the .flv source is stored as clip.swf.
void TestMagicLibrary::importNamesNeverOverwrite()
{
    TempAppDir dir(false);
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Magic"))));
    put(dir, QStringLiteral("Magic/movetime.ini"), "[movie]\r\nold=3000\r\n");
    put(dir, QStringLiteral("in/party.swf"), "first");
    put(dir, QStringLiteral("in2/party.swf"), "second");
    put(dir, QStringLiteral("in/clip.flv"), "clip");

    const struct
    {
        const char *source;
        const char *time;
        const char *name;
        QByteArray content;
    } steps[] = {
        {"in/party.swf", "4000", "party", "first"},
        {"in2/party.swf", "5000", "party1", "second"},
        {"Magic/party.swf", "10", "party2", "first"}, // a file already in the folder: a numbered copy
        {"in/clip.flv", "4000", "clip", "clip"},
    };
    for (const auto &s : steps) {
        const MagicLibrary::ImportResult r
            = MagicLibrary::importFile(dir.file(QString::fromUtf8(s.source)), QString::fromUtf8(s.time));
        QCOMPARE(r.name, QString::fromUtf8(s.name));
        QVERIFY(r.copied);
        QVERIFY(r.recorded);
        QCOMPARE(readAll(dir.file(QStringLiteral("Magic/%1.swf").arg(r.name))), s.content);
    }
    // The first copy is untouched by the later imports of the same base name.
    QCOMPARE(readAll(dir.file(QStringLiteral("Magic/party.swf"))), QByteArray("first"));
    // Entries are appended in import order after the existing line, with none rewritten.
    QCOMPARE(readAll(dir.file(QStringLiteral("Magic/movetime.ini"))),
        QByteArray("[movie]\r\nold=3000\r\nparty=4000\r\nparty1=5000\r\nparty2=10\r\nclip=4000\r\n"));
    QCOMPARE(MagicLibrary::playTime(QStringLiteral("party1")), 5000);

    // A name taken in another letter case counts as taken.
    put(dir, QStringLiteral("Magic/Show.SWF"));
    // Show.SWF makes "show" count as taken, so the next free name is show1.
    QCOMPARE(MagicLibrary::importTargetName(QStringLiteral("show")), QStringLiteral("show1"));
}

// importFile reports the copy and the recording separately.
void TestMagicLibrary::importWithoutSourceOrFolder()
{
    TempAppDir dir(false);
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Magic"))));
    // A typed name that is no file: nothing copied, the play time is still recorded.
    MagicLibrary::ImportResult r
        = MagicLibrary::importFile(dir.file(QStringLiteral("gone.swf")), QStringLiteral("4000"));
    QCOMPARE(r.name, QStringLiteral("gone"));
    QVERIFY(!r.copied);
    QVERIFY(r.recorded);
    // No copy was made, so names finds nothing even though a play time is stored for "gone".
    QVERIFY(MagicLibrary::names().isEmpty());
    QCOMPARE(MagicLibrary::playTime(QStringLiteral("gone")), 4000);

    // No folder: neither the copy nor the durations file can be written.
    QVERIFY(QDir(dir.file(QStringLiteral("Magic"))).removeRecursively());
    put(dir, QStringLiteral("in/party.swf"));
    r = MagicLibrary::importFile(dir.file(QStringLiteral("in/party.swf")), QStringLiteral("4000"));
    QVERIFY(!r.copied);
    QVERIFY(!r.recorded);
    // importFile does not create the Magic folder: both steps fail and the folder stays absent.
    QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("Magic"))));
}

// Builds main on QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestMagicLibrary)
#include "tst_magiclibrary.moc"
