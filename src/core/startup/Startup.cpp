#include "startup/Startup.h"

#include "platform/AppDir.h"
#include "platform/IniFile.h"
#include "startup/AppInfo.h"

namespace ld {

Startup::Startup()
    : m_instance(AppInfo::InstanceMutexName)
{ }

QString Startup::settingsFile()
{
    return AppDir::path() + QStringLiteral("win.ini");
}

Startup::Result Startup::run(const QStringList &args, const UpdateNotice &notice)
{
    if (!m_instance.create())
        return Result::AnotherCopyRuns;

    if (NamedMutex::isHeldElsewhere(AppInfo::UpdaterMutexName)) {
        m_instance.close();
        return Result::UpdaterRuns;
    }

    IniFile settings(settingsFile());
    if (CheckForUpdate(settings, args, notice) == UpdateOutcome::End)
        return Result::UpdateEnds;
    return Result::CreateWindows;
}

} // namespace ld
