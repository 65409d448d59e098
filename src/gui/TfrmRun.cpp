/*
 * Constructs the draw window as a plain QDialog whose only setting is its object name.
 */
#include "TfrmRun.h"

namespace ld::gui {

TfrmRun::TfrmRun(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmRun"));
}

} // namespace ld::gui
