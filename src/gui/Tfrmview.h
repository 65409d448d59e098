#pragma once

#include <QDialog>

namespace ld::gui {

/// The results window: recorded runs, their winners, deletion and export.
class Tfrmview : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrmview(QWidget *parent = nullptr);
};

} // namespace ld::gui
