#pragma once

#include <QDialog>

namespace ld::gui {

/// The animation import dialog.
class TfrmImp : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmImp(QWidget *parent = nullptr);
};

} // namespace ld::gui
