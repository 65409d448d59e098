#pragma once

#include <QStringList>

namespace ld {

class IniFile;

enum class UpdateOutcome { StartNormally, End };

/// Asks the maker's update server for the newest version and hands over to the updater when
/// there is one. `settings` is the open "win.ini"; `args` are the program's own arguments.
UpdateOutcome CheckForUpdate(IniFile &settings, const QStringList &args);

} // namespace ld
