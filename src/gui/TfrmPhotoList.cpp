/*
 * Constructs the folder chooser as a plain QDialog whose only setting is its object name.
 */
#include "TfrmPhotoList.h"

namespace ld::gui {

TfrmPhotoList::TfrmPhotoList(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmPhotoList"));
}

} // namespace ld::gui
