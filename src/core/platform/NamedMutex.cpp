#include "platform/NamedMutex.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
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

bool NamedMutex::isHeldElsewhere(const QString &name)
{
    NamedMutex probe(name);
    return probe.acquire() == Outcome::HeldElsewhere;
}

#ifdef Q_OS_WIN

QString NamedMutex::lockFilePath(const QString &name)
{
    return QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock"));
}

NamedMutex::Outcome NamedMutex::acquire()
{
    close();
    m_error.clear();
    HANDLE h = CreateMutexW(nullptr, TRUE, reinterpret_cast<LPCWSTR>(m_name.utf16()));
    const DWORD err = GetLastError();
    if (!h) {
        // A name taken by another kind of object is the only refusal that means "in use".
        if (err == ERROR_ACCESS_DENIED)
            return Outcome::HeldElsewhere;
        m_error = QStringLiteral("无法建立互斥体“%1”：%2").arg(m_name, qt_error_string(int(err)));
        return Outcome::Failed;
    }
    if (err == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        return Outcome::HeldElsewhere;
    }
    m_handle = h;
    return Outcome::Created;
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

namespace {

// The reasons an operator meets, in words; the system's own text follows in brackets.
QString reason(int error)
{
    QString words;
    switch (error) {
    case EACCES:
    case EPERM:
        words = QStringLiteral("没有权限");
        break;
    case EROFS:
        words = QStringLiteral("文件夹所在的磁盘是只读的");
        break;
    case ENOENT:
    case ENOTDIR:
        words = QStringLiteral("文件夹不存在");
        break;
    case EISDIR:
        words = QStringLiteral("同名的文件夹占用了这个位置");
        break;
    case ENOSPC:
    case EDQUOT:
        words = QStringLiteral("磁盘已满");
        break;
    case ENOLCK:
    case EOPNOTSUPP:
        words = QStringLiteral("文件系统不支持文件锁");
        break;
    default:
        break;
    }
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    return words.isEmpty() ? system : words + QStringLiteral("（") + system + QStringLiteral("）");
}

} // namespace

QString NamedMutex::lockFilePath(const QString &name)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(name + QStringLiteral(".lock"));
    // The temp folder is every user's: a user's file must not stand in another user's way.
    return QDir(QDir::tempPath())
        .filePath(name + QLatin1Char('-') + QString::number(qulonglong(::geteuid())) + QStringLiteral(".lock"));
}

NamedMutex::Outcome NamedMutex::acquire()
{
    close();
    m_error.clear();
    const QString path = lockFilePath(m_name);
    const auto fail = [&](const char *what, int error) {
        m_error = QString::fromUtf8(what).arg(QDir::toNativeSeparators(path), reason(error));
        return Outcome::Failed;
    };
    // A lock needs no write access: a lock file left read-only by someone else still serves.
    const QByteArray encoded = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(encoded.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail("无法打开锁文件“%1”：%2", errno);
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Outcome::HeldElsewhere;
        return fail("无法锁定锁文件“%1”：%2", error);
    }
    m_fd = fd;
    return Outcome::Created;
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
