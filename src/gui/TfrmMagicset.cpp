#include "TfrmMagicset.h"

namespace ld::gui {

TfrmMagicset::TfrmMagicset(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmMagicset"));
}

} // namespace ld::gui
