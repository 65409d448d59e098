#pragma once

#include "platform/NamedMutex.h"
#include "startup/UpdateCheck.h"

#include <QStringList>

namespace ld {

/// The checks that run before any window exists: one copy at a time, none while the updater
/// works, and the update check. Holds the instance mutex for the life of the process.
class Startup
{
public:
    enum class Result { CreateWindows, AnotherCopyRuns, UpdaterRuns, UpdateEnds };

    Startup();
    /// Runs the checks with `args`, the program's own arguments; `notice` shows the update
    /// message when the updater does not take over.
    Result run(const QStringList &args, const UpdateNotice &notice);

    /// Set when run() could not make the instance mutex (a lock file that cannot be opened, say):
    /// the operator's message, naming the file and the reason. The program then starts all the
    /// same, without the guard against a second copy: refusing to start in front of an audience
    /// would be worse than the rare second copy.
    QString guardProblem() const { return m_guardProblem; }

    static QString settingsFile(); ///< AppDir + "win.ini"

private:
    NamedMutex m_instance;
    QString m_guardProblem;
};

} // namespace ld
