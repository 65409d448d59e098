/*
 * Asks for a Flash file and its play time. The OK button closes the dialog only when
 * MagicLibrary::checkImport() approves both; otherwise its message shows and the dialog stays
 * open.
 */
#include "magicwindows/TfrmImp.h"
#include "ui_TfrmImp.h"

#include "dialogs/FileDialog.h"
#include "dialogs/MessageBox.h"
#include "magic/MagicLibrary.h"

namespace ld::gui {

TfrmImp::TfrmImp(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmImp>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    connect(ui->RzRapidFireButton1, &QToolButton::clicked, this, &TfrmImp::RzRapidFireButton1Click);
    connect(ui->RzBitBtn2, &QPushButton::clicked, this, &TfrmImp::RzBitBtn2Click);
    // Cancel closes the dialog without any check.
    connect(ui->RzBitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmImp::~TfrmImp() = default;

QString TfrmImp::fileName() const
{
    return ui->Edit1->text();
}

QString TfrmImp::playTimeText() const
{
    return ui->Edit2->text();
}

void TfrmImp::RzRapidFireButton1Click()
{
    const QString file
        = FileDialog::getOpenFileName(this, QStringLiteral("打开"), QString(), QStringLiteral("Flash文件(*.swf)"));
    // A cancelled file dialog returns an empty name, which leaves the previous path in the box.
    if (!file.isEmpty())
        ui->Edit1->setText(file);
}

void TfrmImp::RzBitBtn2Click()
{
    const MagicLibrary::ImportVerdict verdict = MagicLibrary::checkImport(fileName(), playTimeText());
    if (verdict.check == MagicLibrary::ImportCheck::Ok) {
        accept();
        return;
    }
    MessageBox::information(this, QStringLiteral("提示"), verdict.message);
    // Only a bad play time moves the focus to its box; other failures leave the focus where it
    // was.
    if (verdict.check == MagicLibrary::ImportCheck::BadPlayTime)
        ui->Edit2->setFocus();
}

} // namespace ld::gui
