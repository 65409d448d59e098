#pragma once

#include <QDialog>

namespace ld::gui {

/// The full-screen draw window.
class TfrmRun : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRun(QWidget *parent = nullptr);
};

} // namespace ld::gui
