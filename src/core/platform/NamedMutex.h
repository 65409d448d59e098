#pragma once

#include <QString>

namespace ld {

/// A system-wide named mutex, the way two processes of this program (and its updater) meet.
///
/// Windows: a kernel mutex made by CreateMutexW. Elsewhere: the mutex named N is the file
/// N + ".lock" in $XDG_RUNTIME_DIR (the system temp folder when that is unset), held with
/// flock(LOCK_EX|LOCK_NB) for as long as this object owns it. The kernel drops the lock when
/// the process ends, also after a crash.
class NamedMutex
{
public:
    explicit NamedMutex(const QString &name);
    ~NamedMutex();
    NamedMutex(const NamedMutex &) = delete;
    NamedMutex &operator=(const NamedMutex &) = delete;

    /// Creates the mutex. Returns false when it already existed (another process holds it);
    /// then nothing is held. On success this object holds it until close() or destruction.
    bool create();
    /// Releases what this object holds.
    void close();
    bool isHeld() const;

    /// Where the POSIX branch keeps the lock file of `name`.
    static QString lockFilePath(const QString &name);
    /// Creates and closes at once: true when another process holds the mutex now.
    static bool isHeldElsewhere(const QString &name);

private:
    QString m_name;
#ifdef Q_OS_WIN
    void *m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

} // namespace ld
