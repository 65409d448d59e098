#include "mainwindow/ActivityForm.h"
#include "ui_TfrmWin.h"

#include "activity/ActivityStore.h"

namespace ld::gui::ActivityForm {

namespace {

// A list choice outside the list selects nothing, as the stored value names no item.
void selectIndex(QComboBox *box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

} // namespace

void show(Ui::TfrmWin &ui, const Activity &a)
{
    ui.edtTitle->setText(a.title);
    ui.edtSubTitle->setText(a.subtitle);
    ui.sespeed->setValue(a.speed);
    selectIndex(ui.cbRebingo, a.rebingo);
    ui.seMaskFrom->setValue(a.maskFrom.toInt());
    ui.seMaskTo->setValue(a.maskTo.toInt());
    ui.edtBkImg->setText(a.bkimg);
    ui.edtmusic1->setText(a.music1);
    ui.edtmusic2->setText(a.music2);
    ui.edtMovie->setText(a.movie);
    ui.edtPersonList->setText(a.personlist);
    Activity mask;
    mask.maskFrom = ui.seMaskFrom->text();
    mask.maskTo = ui.seMaskTo->text();
    ui.cbMask->setChecked(ActivityStore::maskChecked(mask));
    ui.lblTitle->setText(a.titleFont);
    ui.lblSubTitle->setText(a.subtitleFont);
    ui.edtListFont->setText(a.listFont);
    ui.seListWidth->setValue(a.listWidth);
    selectIndex(ui.cbPhotoSize, a.photoSize);
    ui.sePhotoHeight->setValue(a.photoHeight);
    ui.sePhotoWidth->setValue(a.photoWidth);
    ui.cbHidebtn->setChecked(a.hideBtn);
    ui.cbHidebingolist->setChecked(a.hideBingoList);
    ui.cbHideClass->setChecked(a.hideClass);
    ui.cbHideClassName->setChecked(a.hideClassName);
}

Activity read(const Ui::TfrmWin &ui, int id)
{
    Activity a;
    a.id = id;
    a.title = ui.edtTitle->text();
    a.subtitle = ui.edtSubTitle->text();
    a.speed = ui.sespeed->value();
    a.rebingo = ui.cbRebingo->currentIndex();
    a.maskFrom = ui.seMaskFrom->text();
    a.maskTo = ui.seMaskTo->text();
    a.bkimg = ui.edtBkImg->text();
    a.music1 = ui.edtmusic1->text();
    a.music2 = ui.edtmusic2->text();
    a.movie = ui.edtMovie->text();
    a.personlist = ui.edtPersonList->text();
    a.titleFont = ui.lblTitle->text();
    a.subtitleFont = ui.lblSubTitle->text();
    a.listFont = ui.edtListFont->text();
    a.listWidth = ui.seListWidth->value();
    a.photoSize = ui.cbPhotoSize->currentIndex();
    a.photoWidth = ui.sePhotoWidth->value();
    a.photoHeight = ui.sePhotoHeight->value();
    a.hideBtn = ui.cbHidebtn->isChecked();
    a.hideBingoList = ui.cbHidebingolist->isChecked();
    a.hideClass = ui.cbHideClass->isChecked();
    a.hideClassName = ui.cbHideClassName->isChecked();
    return a;
}

} // namespace ld::gui::ActivityForm
