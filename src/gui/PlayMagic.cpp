#include "PlayMagic.h"

namespace ld::gui {

void PlayMagic(const QString &name, QWidget *parent)
{
    // The animation player arrives with its own change.
    Q_UNUSED(name);
    Q_UNUSED(parent);
}

} // namespace ld::gui
