#pragma once

#include <QDialog>

namespace ld::gui {

/// The photo folder chooser.
class TfrmPhotoList : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPhotoList(QWidget *parent = nullptr);
};

} // namespace ld::gui
