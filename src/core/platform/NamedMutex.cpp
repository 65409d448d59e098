#include "platform/NamedMutex.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace ld {

NamedMutex::NamedMutex(const QString &name)
    : m_name(name)
{ }

NamedMutex::~NamedMutex()
{
    close();
}

QString NamedMutex::lockFilePath(const QString &name)
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
    return QDir(dir).filePath(name + QStringLiteral(".lock"));
}

bool NamedMutex::isHeldElsewhere(const QString &name)
{
    NamedMutex probe(name);
    return !probe.create();
}

#ifdef Q_OS_WIN

bool NamedMutex::create()
{
    close();
    HANDLE h = CreateMutexW(nullptr, TRUE, reinterpret_cast<LPCWSTR>(m_name.utf16()));
    const DWORD err = GetLastError();
    if (!h)
        return false;
    if (err == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        return false;
    }
    m_handle = h;
    return true;
}

void NamedMutex::close()
{
    if (m_handle) {
        CloseHandle(static_cast<HANDLE>(m_handle));
        m_handle = nullptr;
    }
}

bool NamedMutex::isHeld() const
{
    return m_handle != nullptr;
}

#else

bool NamedMutex::create()
{
    close();
    const QByteArray path = QFile::encodeName(lockFilePath(m_name));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void NamedMutex::close()
{
    if (m_fd >= 0) {
        // The file stays: removing it could let a newcomer lock a fresh file while an old
        // holder still holds the unlinked one.
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

bool NamedMutex::isHeld() const
{
    return m_fd >= 0;
}

#endif

} // namespace ld
