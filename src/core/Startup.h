#pragma once

#include "NamedMutex.h"

#include <QStringList>

namespace ld {

/// The checks that run before any window exists: one copy at a time, none while the updater
/// works, and the update check. Holds the instance mutex for the life of the process.
class Startup
{
public:
    enum class Result { CreateWindows, AnotherCopyRuns, UpdaterRuns, UpdateEnds };

    Startup();
    /// Runs the checks with `args`, the program's own arguments.
    Result run(const QStringList &args);

    static QString settingsFile(); ///< AppDir + "win.ini"

private:
    NamedMutex m_instance;
};

} // namespace ld
