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

    static QString settingsFile(); ///< AppDir + "win.ini"

private:
    NamedMutex m_instance;
};

} // namespace ld
