// The working file when something outside the program stands in the way: another program holds
// it, the application folder is read-only, the disk is full. The operator is told, nothing is
// half-written, and nothing recorded before is lost.

#include "EngineDriver.h"
#include "RunRows.h"
#include "TestSupport.h"
#include "draw/DrawEngine.h"
#include "draw/DrawTexts.h"
#include "draw/RandomSource.h"
#include "platform/AppDir.h"
#include "store/Store.h"

#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace ld;
using namespace ld::test;

namespace {

/// A small file system of its own (tmpfs) mounted on `dir`, so that a test can fill it up or make
/// it read-only. Only root may mount; elsewhere isMounted() is false.
class SmallDisk
{
public:
    SmallDisk(const QString &dir, int kilobytes)
        : m_dir(QFile::encodeName(dir))
    {
#ifdef Q_OS_LINUX
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        m_mounted = ::mount("tmpfs", m_dir.constData(), "tmpfs", 0, options.constData()) == 0;
#else
        Q_UNUSED(kilobytes);
#endif
    }
    ~SmallDisk()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(m_dir.constData(), MNT_DETACH);
#endif
    }
    bool isMounted() const
    {
        return m_mounted;
    }
    bool makeReadOnly()
    {
#ifdef Q_OS_LINUX
        return m_mounted && ::mount(nullptr, m_dir.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#else
        return false;
#endif
    }

private:
    QByteArray m_dir;
    bool m_mounted = false;
};

/// Writes a file until the disk takes no more.
bool fillDisk(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    while (f.write(block) == block.size() && f.flush()) { }
    return true;
}

/// A draw of one class on the store of the application folder, driven the way the window drives it.
struct Draw
{
    explicit Draw(int cells = 4, int nameLength = 8)
    {
        for (int p = 0; p < 40; ++p)
            candidates << QStringLiteral("C:\\photos\\%1.jpg").arg(p, nameLength, 10, QLatin1Char('0'));
        settings.photoFolder = QStringLiteral("C:\\photos\\");
        settings.classes = {prizeClass(QStringLiteral("一等奖"), 40, cells)};
    }
    bool open()
    {
        if (!store.OpenDatabase())
            return false;
        engine = std::make_unique<DrawEngine>(store, random);
        return engine->open(settings, candidates, RunState()).error.isEmpty();
    }
    StopResult startAndStop()
    {
        const std::optional<StartResult> started = pressStart(*engine, clock);
        if (!started || !started->rolling)
            return StopResult();
        return pressStop(*engine, clock).value_or(StopResult());
    }
    int recorded() { return queryInt(store.database(), QStringLiteral("select count(*) from w_rundetail")); }
    int counter()
    {
        return queryInt(
            store.database(), QStringLiteral("select curbingonum from w_run where id=%1").arg(engine->currentRunId()));
    }
    QString integrity() { return scalar(store.database(), QStringLiteral("pragma integrity_check")).toString(); }

    MockClock clock;
    Store store;
    Mt64Random random{3};
    std::unique_ptr<DrawEngine> engine;
    DrawSettings settings;
    QStringList candidates;
};

/// Another process holding the working file.
class Holder
{
public:
    bool hold(const QString &file, const char *mode)
    {
        m_process.start(testToolsDir() + QStringLiteral("/holddb"), {file, QLatin1String(mode)});
        return m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "held";
    }
    void release()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }
    ~Holder() { release(); }

private:
    QProcess m_process;
};

/// A working file that already holds a recorded run with its winners.
QByteArray recordedFile(const TempAppDir &dir)
{
    {
        Store store;
        if (!store.OpenDatabase())
            return QByteArray();
        const int run = insertRun(store.database(), 1, QStringLiteral("2027-01-05 09:00:00"), 0, 1);
        insertWinner(store.database(), run, 0, QStringLiteral("一等奖"), QStringLiteral("C:\\photos\\a.jpg"), 3);
        store.close();
    }
    return readAll(dir.file(QStringLiteral("win.mdb")));
}

} // namespace

class TestHostileStore : public QObject
{
    Q_OBJECT

private slots:
    void heldByAnotherProgramAtStart_data();
    void heldByAnotherProgramAtStart();
    void heldByAnotherProgramWhileRecording();
    void readOnlyApplicationFolder();
    void fullDiskWhileRecording_data();
    void fullDiskWhileRecording();
};

void TestHostileStore::heldByAnotherProgramAtStart_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::newRow("writing") << QByteArray("immediate");
    QTest::newRow("locked for itself") << QByteArray("exclusive");
}

void TestHostileStore::heldByAnotherProgramAtStart()
{
    QFETCH(QByteArray, mode);
    TempAppDir dir;
    MockClock clock;
    const QByteArray before = recordedFile(dir);
    QVERIFY(!before.isEmpty());
    Holder other;
    QVERIFY(other.hold(dir.file(QStringLiteral("win.mdb")), mode.constData()));

    // The store waits its busy time for the other program, then gives up: the start tells the
    // operator (the connection message) instead of running on a file it cannot record to.
    Store store;
    QVERIFY(!store.OpenDatabase());
    QVERIFY(!store.isOpen());
    other.release();
    QCOMPARE(readAll(dir.file(QStringLiteral("win.mdb"))), before);

    QVERIFY(store.OpenDatabase());
    QCOMPARE(queryInt(store.database(), QStringLiteral("select count(*) from w_rundetail")), 1);
}

void TestHostileStore::heldByAnotherProgramWhileRecording()
{
    TempAppDir dir;
    Draw d;
    QVERIFY(d.open());
    QVERIFY(d.startAndStop().recorded);
    QCOMPARE(d.recorded(), 4);

    Holder other;
    QVERIFY(other.hold(dir.file(QStringLiteral("win.mdb")), "immediate"));
    const StopResult refused = d.startAndStop();
    QVERIFY(!refused.recorded);
    QVERIFY(refused.error.startsWith(DrawTexts::recordFailed(QString())));
    QVERIFY2(refused.error.contains(QStringLiteral("locked")), qPrintable(refused.error));
    QCOMPARE(d.engine->pressState(), PressState::Idle);
    QCOMPARE(d.engine->runState().curBingoNum, 4);
    other.release();

    // Nothing of the refused stop reached the file; the draw goes on from where it was.
    QCOMPARE(d.recorded(), 4);
    QCOMPARE(d.counter(), 4);
    const StopResult again = d.startAndStop();
    QVERIFY(again.recorded);
    QCOMPARE(d.recorded(), 8);
    QCOMPARE(d.counter(), 8);
}

void TestHostileStore::readOnlyApplicationFolder()
{
    TempAppDir outer(false);
    const QString folder = outer.file(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(folder));
    SmallDisk disk(folder, 4096);
#ifdef Q_OS_UNIX
    const bool asRoot = ::geteuid() == 0;
#else
    const bool asRoot = false;
#endif
    if (asRoot && !disk.isMounted())
        QSKIP("root ignores permissions and may not mount here: no read-only folder to be had");
    AppDir::set(folder);
    QVERIFY(QFile::copy(builtAppDir() + QStringLiteral("/ini.mdb"), folder + QStringLiteral("/ini.mdb")));
    MockClock clock;
    QByteArray before;
    {
        Store store;
        QVERIFY(store.OpenDatabase());
        const int run = insertRun(store.database(), 1, QStringLiteral("2027-01-05 09:00:00"), 0, 1);
        QVERIFY(insertWinner(store.database(), run, 0, QStringLiteral("一等奖"), QStringLiteral("a.jpg"), 3));
        store.close();
        before = readAll(folder + QStringLiteral("/win.mdb"));
    }
    if (disk.isMounted())
        QVERIFY(disk.makeReadOnly());
    else
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    // Reading works, recording would not: the start says so at once (the connection message).
    Store store;
    QVERIFY(!store.OpenDatabase());
    QCOMPARE(readAll(folder + QStringLiteral("/win.mdb")), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("ini.mdb"), QStringLiteral("win.mdb")}));
    if (!disk.isMounted())
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestHostileStore::fullDiskWhileRecording_data()
{
    QTest::addColumn<bool>("smallDisk");
    QTest::newRow("file at its page limit") << false;
    QTest::newRow("disk full") << true;
}

void TestHostileStore::fullDiskWhileRecording()
{
    QFETCH(bool, smallDisk);
    TempAppDir outer(false);
    const QString folder = outer.file(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(folder));
    std::unique_ptr<SmallDisk> disk;
    if (smallDisk) {
        disk = std::make_unique<SmallDisk>(folder, 1024);
        if (!disk->isMounted())
            QSKIP("no small file system to fill here (mounting needs root)");
    }
    AppDir::set(folder);
    QVERIFY(QFile::copy(builtAppDir() + QStringLiteral("/ini.mdb"), folder + QStringLiteral("/ini.mdb")));

    // Long photo names and many cells: the stop's winner rows need pages the file does not have.
    Draw d(20, 200);
    QVERIFY(d.open());
    QVERIFY(d.startAndStop().recorded);
    QCOMPARE(d.recorded(), 20);
    const QString filler = folder + QStringLiteral("/filler.bin");
    if (smallDisk) {
        QVERIFY(fillDisk(filler));
    } else {
        QSqlQuery q(d.store.database());
        QVERIFY(q.exec(QStringLiteral("pragma page_count")) && q.next());
        QVERIFY(q.exec(QStringLiteral("pragma max_page_count=") + q.value(0).toString()));
    }

    const StopResult refused = d.startAndStop();
    QVERIFY(!refused.recorded);
    QVERIFY(refused.error.startsWith(DrawTexts::recordFailed(QString())));
    QCOMPARE(d.engine->pressState(), PressState::Idle);
    // Nothing half-written: the earlier winners and the counters as they were, the file whole.
    QCOMPARE(d.recorded(), 20);
    QCOMPARE(d.counter(), 20);
    QCOMPARE(d.integrity(), QStringLiteral("ok"));

    if (smallDisk) {
        QVERIFY(QFile::remove(filler));
    } else {
        QSqlQuery q(d.store.database());
        QVERIFY(q.exec(QStringLiteral("pragma max_page_count=1073741823")));
    }
    QVERIFY(d.startAndStop().recorded);
    QCOMPARE(d.recorded(), 40);
    QCOMPARE(d.counter(), 40);
    QCOMPARE(d.integrity(), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(TestHostileStore)
#include "tst_hostilestore.moc"
