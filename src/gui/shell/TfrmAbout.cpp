/*
 * Fills a fixed-size About dialog from AppInfo's constants at construction and closes it on OK. It
 * centres itself over its parent each time it is shown. It sets the name label again whenever it
 * becomes the active window.
 */
#include "shell/TfrmAbout.h"
#include "ui_TfrmAbout.h"

#include "startup/AppInfo.h"

#include <QEvent>

namespace ld::gui {

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TfrmAbout>())
{
    ui->setupUi(this);
    setFixedSize(421, 238);
    ui->lblName->setText(AppInfo::ProductName);
    ui->lblVersion->setText(AppInfo::Version);
    ui->lblCompany->setText(AppInfo::Company);
    // The repeated %1 puts the web address in both the link target and its visible text.
    ui->lblWeb->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(AppInfo::WebAddress));
    ui->lblCopyright->setText(QStringLiteral("本软件受著作权法保护。欢迎访问我们的网站了解更多产品与服务，有任何建议请<"
                                             "a href=\"mailto:%1\">发邮件给我们</a>")
                                  .arg(AppInfo::Email));
    ui->lblContact->setText(QStringLiteral("%1\n%2").arg(AppInfo::Email, AppInfo::Phone));
    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::showEvent(QShowEvent *event)
{
    // Centring uses the parent's geometry; without a parent, Qt's own placement stands.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TfrmAbout::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui->lblName->setText(AppInfo::ProductName);
    QDialog::changeEvent(event);
}

} // namespace ld::gui
