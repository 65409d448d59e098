#pragma once

#include <QDialog>

namespace ld::gui {

/// Holder of the built-in sample photos.
class TfrmPhoto : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPhoto(QWidget *parent = nullptr);
};

} // namespace ld::gui
