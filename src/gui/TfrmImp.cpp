/*
 * Constructs the import dialog as a plain QDialog whose only setting is its object name.
 */
#include "TfrmImp.h"

namespace ld::gui {

TfrmImp::TfrmImp(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmImp"));
}

} // namespace ld::gui
