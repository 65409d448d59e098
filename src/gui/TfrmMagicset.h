#pragma once

#include <QDialog>

namespace ld::gui {

/// The animation chooser.
class TfrmMagicset : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMagicset(QWidget *parent = nullptr);
    /// The caption of the animation selected in the list when the chooser closed with OK.
    QString selectedCaption() const;
};

} // namespace ld::gui
