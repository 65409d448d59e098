/*
 * Constructs the results window as a plain QDialog whose only setting is its object name.
 */
#include "Tfrmview.h"

namespace ld::gui {

Tfrmview::Tfrmview(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrmview"));
}

} // namespace ld::gui
