/*
 * Constructs the chooser dialog under the object name TfrmMagicset; selectedCaption answers with
 * an empty text.
 */
#include "TfrmMagicset.h"

namespace ld::gui {

TfrmMagicset::TfrmMagicset(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmMagicset"));
}

} // namespace ld::gui

namespace ld::gui {

QString TfrmMagicset::selectedCaption() const
{
    return QString();
}

} // namespace ld::gui
