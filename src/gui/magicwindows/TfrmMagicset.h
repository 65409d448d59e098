#pragma once

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <memory>

namespace Ui {
class TfrmMagicset;
}

namespace ld::gui {

class TfrmImp;

/// The animation chooser: lists the animations of the folder "Magic", previews one, imports new
/// ones, and closes with OK only when one is selected.
class TfrmMagicset : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMagicset(QWidget *parent = nullptr);
    ~TfrmMagicset() override;

    /// The caption of the animation selected in the list (the result when the chooser closed
    /// with OK); empty when none is selected.
    QString selectedCaption() const;
    /// The import dialog "导入" opens; without one the chooser makes its own.
    void setImportDialog(TfrmImp *dialog);

    /// Lists the animations anew; runs each time the chooser is shown and after an import.
    void FormActivate();
    /// "预览", also a double click on an item.
    void RzBitBtn1Click();
    /// "确定".
    void RzBitBtn2Click();
    /// "导入".
    void RzBitBtn4Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfrmImp *importDialog();
    void askForSelection();

    std::unique_ptr<Ui::TfrmMagicset> ui;
    QIcon m_itemIcon;
    QPointer<TfrmImp> m_import;
};

} // namespace ld::gui
