#pragma once

#include <QString>

namespace ld {

/// A system-wide named mutex, the way two processes of this program (and its updater) meet.
///
/// Windows: a kernel mutex made by CreateMutexW. Elsewhere: the mutex named N is a lock file,
/// held with flock(LOCK_EX|LOCK_NB) for as long as this object owns it: N + ".lock" in
/// $XDG_RUNTIME_DIR, or, when that is unset or names no folder, N + "-" + the user id + ".lock"
/// in the system temp folder, which all users share. The kernel drops the lock when the process
/// ends, also after a crash.
class NamedMutex
{
public:
    enum class Outcome {
        Created,       ///< this object holds the mutex now
        HeldElsewhere, ///< another process holds it
        Failed         ///< the mutex could not be made at all (see errorString())
    };

    explicit NamedMutex(const QString &name);
    ~NamedMutex();
    NamedMutex(const NamedMutex &) = delete;
    NamedMutex &operator=(const NamedMutex &) = delete;

    /// Creates the mutex. Only a mutex that another process holds counts as existing; a lock file
    /// that cannot be opened or locked is a failure, which says nothing about other processes.
    Outcome acquire();
    /// acquire() == Created.
    bool create() { return acquire() == Outcome::Created; }
    /// Releases what this object holds.
    void close();
    bool isHeld() const;
    /// After a failed acquire(): what failed, naming the lock file and the system's reason.
    QString errorString() const { return m_error; }

    /// Where the POSIX branch keeps the lock file of `name`.
    static QString lockFilePath(const QString &name);
    /// Creates and closes at once: true when another process holds the mutex now (a mutex that
    /// cannot be made is not held by anyone this program can know of).
    static bool isHeldElsewhere(const QString &name);

private:
    QString m_name;
    QString m_error;
#ifdef Q_OS_WIN
    void *m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

} // namespace ld
