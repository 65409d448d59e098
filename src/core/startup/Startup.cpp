/*
 * Runs the pre-window checks in order. It takes the instance mutex, gives way when the updater
 * holds its mutex, and then runs the update check against win.ini. Only the last step can lead to
 * creating windows.
 */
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
    // Cleared so a repeated run() does not keep an earlier message.
    m_guardProblem.clear();
    switch (m_instance.acquire()) {
    case NamedMutex::Outcome::Created:
        break;
    case NamedMutex::Outcome::HeldElsewhere:
        return Result::AnotherCopyRuns;
    // A mutex that cannot be made does not stop the start; the reason is kept for guardProblem().
    case NamedMutex::Outcome::Failed:
        m_guardProblem = m_instance.errorString()
            + QStringLiteral("\r\r程序照常启动，但无法防止同时运行两份本软件，请不要再次启动它。");
#ifndef Q_OS_WIN
        m_guardProblem += QStringLiteral(
            "\r请检查该文件夹是否可写（由环境变量 XDG_RUNTIME_DIR 指定，未设置时为系统临时文件夹）。");
#endif
        break;
    }

    if (NamedMutex::isHeldElsewhere(AppInfo::UpdaterMutexName)) {
        // The instance mutex is released before giving way, so this process no longer holds it.
        m_instance.close();
        return Result::UpdaterRuns;
    }

    IniFile settings(settingsFile());
    if (CheckForUpdate(settings, args, notice) == UpdateOutcome::End)
        return Result::UpdateEnds;
    return Result::CreateWindows;
}

} // namespace ld
