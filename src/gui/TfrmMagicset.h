#pragma once

#include <QDialog>

namespace ld::gui {

/// The animation chooser.
class TfrmMagicset : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMagicset(QWidget *parent = nullptr);
};

} // namespace ld::gui
