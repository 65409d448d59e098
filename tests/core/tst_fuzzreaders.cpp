// The readers of outside text on inputs made at random from a fixed seed: the seeds of the fuzz
// corpus, mutations of them and plain noise. The libFuzzer programs (clang builds) go further;
// this runs in every build.

#include "FuzzTargets.h"

#include <QDir>
#include <QtTest>

#include <random>

namespace {

using Reader = int (*)(const uint8_t *, size_t);

struct Target
{
    const char *corpus;
    Reader read;
};

const Target kTargets[] = {
    {"fontdescriptor", ld::fuzz::fontDescriptor},
    {"presetwinners", ld::fuzz::presetWinners},
    {"inifile", ld::fuzz::iniFile},
    {"versionanswer", ld::fuzz::versionAnswer},
    {"picturecheck", ld::fuzz::pictureCheck},
    {"moviecheck", ld::fuzz::movieCheck},
};

/// Bytes that mean something to the readers, so that mutations reach their branches.
const QByteArray kTokens[] = {",", "\"", "\"\"", "[", "]", "=", "\r\n", "\n", "\r", ";", "\xEF\xBB\xBF", "-2147483648",
    "2147483647", "\xFF\xD8", "\xFF\xD9", "\xFF\xDA\x00\x02", "GIF89a", "\x21\xF9", "\x2C", "\x00", ".jpg", "D:\\",
    "王总", "[kestra]", "ignoreupdate", "FWS", "CWS", "ZWS", "\x78\x9C", "\x5D\x00\x00"};

QByteArray mutate(QByteArray bytes, std::mt19937_64 &gen)
{
    const auto below = [&](qsizetype n) { return n > 0 ? qsizetype(gen() % quint64(n)) : 0; };
    for (int edits = 1 + int(gen() % 8); edits > 0; --edits) {
        switch (gen() % 5) {
        case 0: // flip a byte
            if (!bytes.isEmpty())
                bytes[below(bytes.size())] = char(gen());
            break;
        case 1: // insert a token
            bytes.insert(below(bytes.size() + 1), kTokens[gen() % std::size(kTokens)]);
            break;
        case 2: // cut a stretch
            if (!bytes.isEmpty()) {
                const qsizetype at = below(bytes.size());
                bytes.remove(at, 1 + below(bytes.size() - at));
            }
            break;
        case 3: // repeat a stretch
            if (!bytes.isEmpty() && bytes.size() < 65536) {
                const qsizetype at = below(bytes.size());
                bytes.insert(at, bytes.mid(at, 1 + below(64)));
            }
            break;
        default: // cut the end off
            bytes.truncate(below(bytes.size() + 1));
            break;
        }
    }
    return bytes;
}

} // namespace

class TestFuzzReaders : public QObject
{
    Q_OBJECT

private slots:
    void randomInputs_data();
    void randomInputs();
};

void TestFuzzReaders::randomInputs_data()
{
    QTest::addColumn<int>("target");
    for (int i = 0; i < int(std::size(kTargets)); ++i)
        QTest::newRow(kTargets[i].corpus) << i;
}

void TestFuzzReaders::randomInputs()
{
    QFETCH(int, target);
    const Target &t = kTargets[target];
    QList<QByteArray> seeds;
    const QDir corpus(QStringLiteral(LUCKYDRAW_FUZZ_CORPUS_DIR "/") + QLatin1String(t.corpus));
    for (const QString &name : corpus.entryList(QDir::Files)) {
        QFile f(corpus.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        seeds << f.readAll();
    }
    QVERIFY(!seeds.isEmpty());

    // A failed check aborts the test program with the check's text.
    std::mt19937_64 gen(20270105 + quint64(target));
    const auto feed = [&](const QByteArray &bytes) {
        t.read(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    };
    for (const QByteArray &seed : seeds)
        feed(seed);
    for (int i = 0; i < 20000; ++i)
        feed(mutate(seeds.at(int(gen() % quint64(seeds.size()))), gen));
    for (int i = 0; i < 2000; ++i) {
        QByteArray noise(qsizetype(gen() % 4096), Qt::Uninitialized);
        for (char &c : noise)
            c = char(gen());
        feed(noise);
    }
}

QTEST_MAIN(TestFuzzReaders)
#include "tst_fuzzreaders.moc"
