#pragma once

#include "platform/Clock.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace ld::test {

/// A throw-away application folder: AppDir points at it for the life of the object.
/// With `withTemplate` it holds a copy of the built template "ini.mdb".
class TempAppDir
{
public:
    explicit TempAppDir(bool withTemplate = true);
    ~TempAppDir();
    QString path() const; ///< ends in '/'
    QString file(const QString &name) const { return path() + name; }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

/// A clock that stands still until told otherwise.
class MockClock : public Clock
{
public:
    explicit MockClock(const QDateTime &start = QDateTime(QDate(2027, 1, 5), QTime(9, 7, 3)));
    ~MockClock() override;
    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_ms; }
    void set(const QDateTime &t) { m_now = t; }
    void advanceMs(qint64 ms)
    {
        m_ms += ms;
        m_now = m_now.addMSecs(ms);
    }

private:
    QDateTime m_now;
    qint64 m_ms = 1000000;
};

/// While it lives, file permissions bind the calling thread even when the tests run as root, as
/// they do for an operator: on Linux the thread's capabilities that override them are set aside.
/// Elsewhere, and where that is refused, nothing changes (see applies()).
class FilePermissionsApply
{
public:
    FilePermissionsApply();
    ~FilePermissionsApply();
    FilePermissionsApply(const FilePermissionsApply &) = delete;
    FilePermissionsApply &operator=(const FilePermissionsApply &) = delete;
    /// True when permissions bind this thread now.
    bool applies() const { return m_applies; }

private:
    bool m_applies = false;
    bool m_restore = false;
    quint32 m_saved[6] = {};
};

QString builtAppDir();  ///< the build's ready-to-run folder
QString testDataDir();  ///< tests/data of the source tree
QString testToolsDir(); ///< where the test tool programs are built
/// Runs `sqlScript` (statements separated by ';' at line ends) on a new SQLite file `path`.
bool makeDatabase(const QString &path, const QString &sqlScript);
QByteArray readAll(const QString &path);
/// The bytes of a working file made from the built template, holding one run with `winners` winners.
QByteArray recordedWorkingFile(int winners);
/// A one-colour GIF of `size` (Qt reads GIF but does not write it).
QByteArray solidGif(QSize size, QRgb colour);
bool writeAll(const QString &path, const QByteArray &bytes);

} // namespace ld::test
