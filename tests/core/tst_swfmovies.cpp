// The animations that ship beside the program: well-formed movies of the right length that
// end by telling the page to remove them, each with its play time.

#include "TestSupport.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QtTest>

using namespace ld;
using namespace ld::test;

namespace {

struct Movie
{
    int width = 0, height = 0;
    double fps = 0;
    int frameCount = 0;
    int shownFrames = 0;
    QList<int> tagCodes;
    QList<int> framesWithActions;
    QByteArray lastActions;
    bool endTagLast = false;
};

quint32 u16(const QByteArray &b, int at)
{
    return quint8(b[at]) | quint32(quint8(b[at + 1])) << 8;
}

quint32 u32(const QByteArray &b, int at)
{
    return u16(b, at) | u16(b, at + 2) << 16;
}

// Reads the header and walks the tag list; fails the test on anything malformed.
bool parse(const QByteArray &b, Movie *m)
{
    if (!b.startsWith("FWS") || int(u32(b, 4)) != b.size())
        return false;
    const int nbits = quint8(b[8]) >> 3;
    auto field = [&](int index) { // the RECT's fields are signed, nbits each, after 5 bits
        qint64 v = 0;
        const int start = 5 + index * nbits;
        for (int i = 0; i < nbits; ++i) {
            const int bit = start + i;
            v = (v << 1) | ((quint8(b[8 + bit / 8]) >> (7 - bit % 8)) & 1);
        }
        if (v & (qint64(1) << (nbits - 1)))
            v -= qint64(1) << nbits;
        return v;
    };
    m->width = int((field(1) - field(0)) / 20);
    m->height = int((field(3) - field(2)) / 20);
    int at = 8 + (5 + 4 * nbits + 7) / 8;
    m->fps = u16(b, at) / 256.0;
    m->frameCount = int(u16(b, at + 2));
    at += 4;
    while (at < b.size()) {
        const quint32 head = u16(b, at);
        at += 2;
        const int code = int(head >> 6);
        int length = int(head & 0x3f);
        if (length == 0x3f) {
            length = int(u32(b, at));
            at += 4;
        }
        if (at + length > b.size())
            return false;
        m->tagCodes << code;
        if (code == 12) { // DoAction
            m->framesWithActions << m->shownFrames;
            m->lastActions = b.mid(at, length);
        }
        if (code == 1)
            ++m->shownFrames;
        at += length;
        if (code == 0) {
            m->endTagLast = at == b.size();
            break;
        }
    }
    return true;
}

} // namespace

class TestSwfMovies : public QObject
{
    Q_OBJECT

private slots:
    void shippedMovies();
};

void TestSwfMovies::shippedMovies()
{
    const QString folder = builtAppDir() + QStringLiteral("/Magic/");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.swf")}, QDir::Files);
    QVERIFY2(files.size() >= 4, "the build ships at least four animations");
    QVERIFY(files.contains(QStringLiteral("从天而降.swf")));
    const IniFile times(folder + QStringLiteral("movetime.ini"));
    const QByteArray closing("\x83\x25\x00"
                             "FSCommand:window"
                             "\0"
                             "closeResult   close"
                             "\0"
                             "\x07"
                             "\0",
        42);

    for (const QString &file : files) {
        const QString name = file.chopped(4);
        Movie m;
        QVERIFY2(parse(readAll(folder + file), &m), qPrintable(file));
        QCOMPARE(m.width, 400);
        QCOMPARE(m.height, 400);
        QVERIFY(m.endTagLast);
        QCOMPARE(m.tagCodes.first(), 69); // file attributes first, as players expect
        QCOMPARE(m.shownFrames, m.frameCount);
        const double seconds = m.frameCount / m.fps;
        QVERIFY2(seconds >= 3 && seconds <= 5, qPrintable(file));
        // The command comes once, on the last frame, and the movie stops there.
        QCOMPARE(m.framesWithActions, QList<int>{m.frameCount - 1});
        QCOMPARE(m.lastActions, closing);
        // The window stays until the movie has ended (plus its start-up).
        QVERIFY2(times.intValue(QStringLiteral("movie"), name, 0) >= seconds * 1000, qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TestSwfMovies)
#include "tst_swfmovies.moc"
