#include "UpdateCheck.h"

#include "IniFile.h"

namespace ld {

UpdateOutcome CheckForUpdate(IniFile &settings, const QStringList &args)
{
    // The network check comes with its own change; until then every start is a normal one.
    Q_UNUSED(settings);
    Q_UNUSED(args);
    return UpdateOutcome::StartNormally;
}

} // namespace ld
