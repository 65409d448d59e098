/*
 * Constructs the photo holder as a plain QDialog whose only setting is its object name.
 */
#include "TfrmPhoto.h"

namespace ld::gui {

TfrmPhoto::TfrmPhoto(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmPhoto"));
}

} // namespace ld::gui
