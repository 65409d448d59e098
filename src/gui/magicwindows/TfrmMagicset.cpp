/*
 * Runs a modal chooser that lists the animations MagicLibrary names, each shown with one shared
 * painted icon. FormActivate refills the list whenever the program shows the dialog and after a
 * successful import. Preview and OK both need a selected item and otherwise show a prompt. A
 * double click on an item previews it; a double click on empty space clears the selection and
 * prompts. The import dialog is created on first use unless one was set.
 */
#include "magicwindows/TfrmMagicset.h"
#include "ui_TfrmMagicset.h"

#include "dialogs/MessageBox.h"
#include "magic/MagicLibrary.h"
#include "magicwindows/PlayMagic.h"
#include "magicwindows/TfrmImp.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QtMath>

namespace ld::gui {

namespace {

// The one picture every animation shows in the list: a red film frame with a gold star.
QIcon animationIcon()
{
    // Painted once for each chooser on a 32 by 32 transparent pixmap. The frame is a 28 by 24
    // rectangle at (2,4), then four holes run along the top (y 6) and the bottom (y 23.5) at x 5,
    // 11.5, 18 and 24.5.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x1E, 0x1E));
    p.drawRoundedRect(QRectF(2, 4, 28, 24), 4, 4);
    p.setBrush(QColor(0xFF, 0xF1, 0xC8));
    for (int i = 0; i < 4; ++i) {
        p.drawRect(QRectF(5 + i * 6.5, 6, 3, 2.5));
        p.drawRect(QRectF(5 + i * 6.5, 23.5, 3, 2.5));
    }
    QPainterPath star;
    // The ten points alternate between outer radius 8.5 and inner radius 3.6, stepping 36 degrees
    // from straight up around (16, 16.5); i = 0 gives (16, 8), the top tip.
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2) ? 3.6 : 8.5;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(16 + r * qCos(a), 16.5 + r * qSin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setBrush(QColor(0xFF, 0xCC, 0x22));
    p.drawPath(star);
    return QIcon(pm);
}

} // namespace

TfrmMagicset::TfrmMagicset(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmMagicset>())
    , m_itemIcon(animationIcon())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Locks the dialog at the size the form file gives it.
    setFixedSize(size());
    connect(ui->RzBitBtn1, &QPushButton::clicked, this, &TfrmMagicset::RzBitBtn1Click);
    connect(ui->RzBitBtn2, &QPushButton::clicked, this, &TfrmMagicset::RzBitBtn2Click);
    connect(ui->RzBitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->RzBitBtn4, &QPushButton::clicked, this, &TfrmMagicset::RzBitBtn4Click);
    // The handler ignores the item passed in and previews the selection, which the first press of
    // the double click has already set to that item.
    connect(ui->ListView1, &QListWidget::itemDoubleClicked, this, &TfrmMagicset::RzBitBtn1Click);
    // A double click beside the items chooses nothing, whatever was selected before.
    ui->ListView1->viewport()->installEventFilter(this);
}

bool TfrmMagicset::eventFilter(QObject *watched, QEvent *event)
{
    // A list's mouse events arrive at its viewport, so the viewport is the object filtered.
    if (watched == ui->ListView1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (!ui->ListView1->itemAt(e->position().toPoint())) {
            ui->ListView1->clearSelection();
            askForSelection();
            // Consumed, so the list does no further handling of this double click.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TfrmMagicset::~TfrmMagicset() = default;

QString TfrmMagicset::selectedCaption() const
{
    const QList<QListWidgetItem *> selected = ui->ListView1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TfrmMagicset::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimized window is
    // restored; only shows made by the program relist.
    if (!event->spontaneous())
        FormActivate();
}

void TfrmMagicset::FormActivate()
{
    // Clearing drops the old selection along with the old items; new items take the list as
    // parent, in the order names() returns them.
    ui->ListView1->clear();
    const QStringList names = MagicLibrary::names();
    for (const QString &name : names)
        new QListWidgetItem(m_itemIcon, name, ui->ListView1);
}

void TfrmMagicset::askForSelection()
{
    MessageBox::information(this, QStringLiteral("提示"), QStringLiteral("请选择中奖动画"));
}

void TfrmMagicset::RzBitBtn1Click()
{
    const QString name = selectedCaption();
    if (ui->ListView1->selectedItems().isEmpty()) {
        askForSelection();
        return;
    }
    PlayMagic(name, this);
}

void TfrmMagicset::RzBitBtn2Click()
{
    if (ui->ListView1->selectedItems().isEmpty()) {
        askForSelection();
        return;
    }
    accept();
}

void TfrmMagicset::setImportDialog(TfrmImp *dialog)
{
    m_import = dialog;
}

TfrmImp *TfrmMagicset::importDialog()
{
    // QPointer turns null once the dialog is destroyed, so a fresh one is made in that case,
    // parented to the chooser.
    if (!m_import)
        m_import = new TfrmImp(this);
    return m_import;
}

void TfrmMagicset::RzBitBtn4Click()
{
    TfrmImp *dialog = importDialog();
    // Cancelling the import changes nothing.
    if (dialog->exec() != QDialog::Accepted)
        return;
    const MagicLibrary::ImportResult r = MagicLibrary::importFile(dialog->fileName(), dialog->playTimeText());
    // Only a failed record is reported, naming the path durationsPath returns in native
    // separators; on success the list is refilled so the new animation appears.
    if (!r.recorded) {
        MessageBox::error(this, QString(),
            QStringLiteral("无法写入文件“%1”。").arg(QDir::toNativeSeparators(MagicLibrary::durationsPath())));
        return;
    }
    FormActivate();
}

} // namespace ld::gui
