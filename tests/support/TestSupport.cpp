/*
 * Shared test helpers: a temporary application folder that AppDir points at, a clock the test
 * drives, a guard that drops root's file-permission overrides, SQLite files built from a script or
 * from the built template, a hand-made GIF, and whole-file reads and writes. TempAppDir and
 * MockClock install themselves when constructed, so they must be created before the code under
 * test reads AppDir or Clock; MockClock uninstalls itself when destroyed.
 */
#include "TestSupport.h"

#include "RunRows.h"
#include "platform/AppDir.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace ld::test {

TempAppDir::TempAppDir(bool withTemplate)
{
    AppDir::set(m_dir.path());
    if (withTemplate)
        QFile::copy(builtAppDir() + QStringLiteral("/ini.mdb"), path() + QStringLiteral("ini.mdb"));
}

TempAppDir::~TempAppDir() = default;

QString TempAppDir::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

MockClock::MockClock(const QDateTime &start)
    : m_now(start)
{
    Clock::setInstance(this);
}

MockClock::~MockClock()
{
    Clock::setInstance(nullptr);
}

FilePermissionsApply::FilePermissionsApply()
{
#ifdef Q_OS_LINUX
    // Without root the permissions already apply, so there is nothing to drop or restore.
    if (::geteuid() != 0) {
        m_applies = true;
        return;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 capabilities take two 32-bit words; m_saved keeps effective, permitted and
    // inheritable for each word, in that order.
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    for (int i = 0; i < 2; ++i) {
        m_saved[3 * i] = data[i].effective;
        m_saved[3 * i + 1] = data[i].permitted;
        m_saved[3 * i + 2] = data[i].inheritable;
    }
    // All three capabilities are numbered below 32, so clearing them in the first word's effective
    // set is enough; permitted is kept so the destructor can raise them again.
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    m_restore = ::syscall(SYS_capset, &header, data) == 0;
    m_applies = m_restore;
#endif
}

FilePermissionsApply::~FilePermissionsApply()
{
#ifdef Q_OS_LINUX
    // Only a capset that succeeded is undone.
    if (!m_restore)
        return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    for (int i = 0; i < 2; ++i) {
        data[i].effective = m_saved[3 * i];
        data[i].permitted = m_saved[3 * i + 1];
        data[i].inheritable = m_saved[3 * i + 2];
    }
    ::syscall(SYS_capset, &header, data);
#endif
}

QString builtAppDir()
{
    // The three folders are fixed when the build compiles these macros in.
    return QStringLiteral(LUCKYDRAW_BUILT_APP_DIR);
}

QString testDataDir()
{
    return QStringLiteral(LUCKYDRAW_TEST_DATA_DIR);
}

QString testToolsDir()
{
    return QStringLiteral(LUCKYDRAW_TEST_TOOLS_DIR);
}

bool makeDatabase(const QString &path, const QString &sqlScript)
{
    // A unique connection name keeps repeated or concurrent calls from sharing a connection.
    const QString name = QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        QString script = sqlScript;
        // Whole comment lines are stripped first, so a comment cannot hide the statement that
        // follows it.
        script.remove(QRegularExpression(QStringLiteral("^\\s*--[^\\n]*\\n"), QRegularExpression::MultilineOption));
        const QStringList statements = script.split(QRegularExpression(QStringLiteral(";\\s*\\n")));
        for (const QString &s : statements) {
            const QString t = s.trimmed();
            // The first failing statement stops the rest, and a failed open runs none of them.
            if (ok && !t.isEmpty())
                ok = q.exec(t);
        }
        // Query and database handles must be released before removeDatabase, which is why the
        // connection lives in its own block.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The LZW stream restarts every two pixels, so every code keeps 3 bits.
QByteArray solidGif(QSize size, QRgb colour)
{
    QByteArray gif("GIF89a");
    const auto word = [&](int v) { gif += char(v & 0xff), gif += char(v >> 8); };
    word(size.width());
    word(size.height());
    // Packed flags: colour table present, size 0, meaning two entries; entry 0 is the colour and
    // entry 1 stays black.
    gif += char(0x80); // global colour table of 2 entries
    gif += char(0);
    gif += char(0);
    gif += char(qRed(colour)), gif += char(qGreen(colour)), gif += char(qBlue(colour));
    gif += QByteArray(3, 0);
    gif += char(0x2c);
    word(0);
    word(0);
    word(size.width());
    word(size.height());
    gif += char(0);
    // With minimum code size 2, the clear code is 4, the end code is 5 and every code starts 3
    // bits wide.
    gif += char(2); // minimum code size

    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    // Codes are packed least significant bit first: for two pixels, 4, 0, 0 and 5 make 12 bits,
    // one full byte plus a final partial byte.
    const auto code = [&](int c) {
        bits |= quint32(c) << count;
        count += 3;
        while (count >= 8) {
            data += char(bits & 0xff);
            bits >>= 8;
            count -= 8;
        }
    };
    const int pixels = size.width() * size.height();
    for (int i = 0; i < pixels; i += 2) {
        code(4); // clear
        code(0);
        if (i + 1 < pixels)
            code(0);
    }
    code(5); // end
    if (count > 0)
        data += char(bits & 0xff);
    // Image data goes out in sub-blocks of at most 255 bytes, each preceded by its length, and a
    // zero-length block ends the image.
    for (int i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += char(0);
    gif += char(0x3b);
    return gif;
}

QByteArray recordedWorkingFile(int winners)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("win.mdb"));
    // An empty array means the template could not be copied.
    if (!QFile::copy(builtAppDir() + QStringLiteral("/ini.mdb"), file))
        return QByteArray();
    {
        // The fixed connection name means two calls must not overlap.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("recorded"));
        db.setDatabaseName(file);
        db.open();
        db.transaction();
        const int run = insertRun(db, 1, QStringLiteral("2027-01-05 09:00:00"));
        for (int i = 0; i < winners; ++i)
            insertWinner(db, run, i % 3, QStringLiteral("一等奖"), QStringLiteral("D:\\photos\\%1.jpg").arg(i), i);
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("recorded"));
    // The bytes are read before the temporary folder is removed on return.
    return readAll(file);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when every byte was written; an existing file is truncated first.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace ld::test
