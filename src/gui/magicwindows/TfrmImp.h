#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmImp;
}

namespace ld::gui {

/// The animation import dialog: a Flash file and its play time. It is reused, so both boxes keep
/// what they held at the end of the previous import.
class TfrmImp : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmImp(QWidget *parent = nullptr);
    ~TfrmImp() override;

    /// The chosen file (Edit1), full path.
    QString fileName() const;
    /// The play time as typed (Edit2).
    QString playTimeText() const;

    /// The small button beside Edit1: pick the file.
    void RzRapidFireButton1Click();
    /// "确定": closes with OK only for a Flash movie whose name can name an animation, and a
    /// play time from 10 ms to 60 s.
    void RzBitBtn2Click();

private:
    std::unique_ptr<Ui::TfrmImp> ui;
};

} // namespace ld::gui
