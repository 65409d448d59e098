/*
 * Lists the recorded draws of one activity and shows the winners of the chosen draw, which the
 * operator can then export, report, print or delete. setActivity gives the store and the activity,
 * and each non-spontaneous showing refills the run chooser from the store and loads the first run
 * into the grid. The winner cells keep the recorded person and the absence flag in item data
 * roles. The exports and the photo preview work from the grid, not from the store. Report and
 * print share one cancellable progress dialog through paintReport.
 */
#include "resultswindow/Tfrmview.h"
#include "ui_Tfrmview.h"

#include "dialogs/MessageBox.h"
#include "dialogs/PrintDialog.h"
#include "dialogs/SaveDialog.h"
#include "photos/PictureCheck.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/MemoryStatus.h"
#include "results/ReportRenderer.h"
#include "results/ResultsExport.h"
#include "results/RunReport.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QShowEvent>
#include <QStyle>

namespace ld::gui {

namespace {
// The form as designed; the photo panel and the return button keep their distances to the
// window's edges when it is resized. The report buttons beside the exports make it wider than
// the form of the export buttons alone.
constexpr QSize kDesignSize(969, 538);
// The photo panel's place at the design size; placeFloatingControls grows its width and height by
// as much as the window has grown beyond kDesignSize.
constexpr QRect kPanel1(756, 344, 201, 145);
// The return button's x at the design size; it moves right by the window's extra width, so it
// keeps its distance to the right edge.
constexpr int kReturnButtonX = 860;
// Photos are decoded no larger than this; the panel shows them smaller anyway.
constexpr int kPreviewMaxSide = 1600;
// A winner cell keeps the winner as recorded beside the text it shows (marked when absent).
constexpr int kPersonRole = Qt::UserRole;
constexpr int kAbsentRole = Qt::UserRole + 1;

// The cells are enabled and selectable but lack ItemIsEditable, so the grid cannot be typed into.
QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

/// A page with a picture on it, for "生成报告".
QIcon reportIcon()
{
    // Drawn on a transparent 16×16 pixmap; the .5 coordinates put the 1-pixel pen lines on pixel
    // centres, so antialiasing keeps them sharp.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF(
        {QPointF(2.5, 0.5), QPointF(10.5, 0.5), QPointF(13.5, 3.5), QPointF(13.5, 15.5), QPointF(2.5, 15.5)}));
    p.fillRect(QRectF(4.5, 3.5, 6, 5), QColor(0x3c, 0x8d, 0xd8));
    p.fillRect(QRectF(4.5, 10, 7, 1), QColor(0x88, 0x88, 0x88));
    p.fillRect(QRectF(4.5, 12.5, 7, 1), QColor(0x88, 0x88, 0x88));
    return QIcon(pixmap);
}

/// A printer with a sheet in it, for "打印".
QIcon printerIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 0.5, 7, 5));
    p.setBrush(QColor(0x9a, 0xa4, 0xae));
    p.drawRoundedRect(QRectF(0.5, 5.5, 15, 7), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 10.5, 9, 5));
    p.fillRect(QRectF(12, 7, 2, 1.5), QColor(0x40, 0xc0, 0x40));
    return QIcon(pixmap);
}

/// The narrow first column is a fixed column: it looks like the header.
QTableWidgetItem *fixedItem(const QPalette &palette)
{
    auto *item = new QTableWidgetItem;
    // Only enabled, not selectable, so a click does not highlight the fixed column.
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(palette.button());
    return item;
}
} // namespace

// Builds the form at its design size, gives the buttons their icons, sets up the grid's three
// columns and the free-memory bar, and connects the controls to their handlers.
Tfrmview::Tfrmview(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::Tfrmview>())
{
    ui->setupUi(this);
    resize(kDesignSize);

    ui->RzBitBtn1->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    ui->RzBitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->btnReport->setIcon(reportIcon());
    ui->btnPrint->setIcon(printerIcon());
    ui->RzBitBtn4->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    ui->RzBitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    QHeaderView *header = ui->sg->horizontalHeader();
    // Columns are sized only by hand and the header cannot be clicked; the last column does not
    // stretch, so the widths set below hold.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(8);
    // The leading blanks of the header texts indent them, as in the grid's cells.
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->sg->setColumnWidth(0, 20);
    ui->sg->setColumnWidth(1, 154);
    ui->sg->setColumnWidth(2, 473);
    ui->sg->verticalHeader()->setDefaultSectionSize(20);

    // The bar shows MemoryStatus's percentage in the status bar; FormActivate hides it when that
    // value is negative.
    m_memory = new QProgressBar(ui->RzStatusBar1);
    m_memory->setObjectName(QStringLiteral("RzResourceStatus1"));
    m_memory->setRange(0, 100);
    m_memory->setFormat(QStringLiteral("可用内存 %p%"));
    m_memory->setFixedWidth(160);
    m_memory->setMaximumHeight(15);
    ui->RzStatusBar1->addWidget(m_memory);

    // Panel1 is raised above its sibling widgets, so the photo panel is drawn on top of them.
    ui->Panel1->raise();
    // Start times are longer than the chooser is wide where the fonts run wider than 宋体.
    ui->cb->view()->setMinimumWidth(260);

    // The handler is connected to activated, not to currentIndexChanged, so the grid refills only
    // when the operator picks a run. Index changes made in code call cbChange themselves.
    connect(ui->cb, qOverload<int>(&QComboBox::activated), this, &Tfrmview::cbChange);
    connect(ui->sg, &QTableWidget::cellClicked, this, &Tfrmview::sgClick);
    connect(ui->RzBitBtn1, &QPushButton::clicked, this, &Tfrmview::RzBitBtn1Click);
    connect(ui->RzBitBtn2, &QPushButton::clicked, this, &Tfrmview::RzBitBtn2Click);
    connect(ui->RzBitBtn3, &QPushButton::clicked, this, &Tfrmview::RzBitBtn3Click);
    connect(ui->RzBitBtn4, &QPushButton::clicked, this, &Tfrmview::RzBitBtn4Click);
    connect(ui->btnReport, &QPushButton::clicked, this, &Tfrmview::btnReportClick);
    connect(ui->btnPrint, &QPushButton::clicked, this, &Tfrmview::btnPrintClick);
}

Tfrmview::~Tfrmview() = default;

void Tfrmview::showEvent(QShowEvent *event)
{
    // Refilled once per opening; a message box closing over the window is no new opening.
    if (!event->spontaneous()) {
        // Centred over the parent window at each opening.
        if (parentWidget())
            move(parentWidget()->geometry().center() - rect().center());
        FormActivate();
    }
    QDialog::showEvent(event);
}

void Tfrmview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeFloatingControls();
}

void Tfrmview::placeFloatingControls()
{
    // grow is negative when the window is smaller than the design. For example, a window of
    // 1069×600 gives grow (100, 62): Panel1 becomes 301×207 and the return button moves to x 960.
    const QSize grow = size() - kDesignSize;
    ui->Panel1->setGeometry(kPanel1.adjusted(0, 0, grow.width(), grow.height()));
    ui->RzBitBtn3->move(kReturnButtonX + grow.width(), ui->RzBitBtn3->y());
}

// Only keeps the values; nothing is loaded until the next showing calls FormActivate. The store is
// not deleted here, so it must stay alive while the window uses it.
void Tfrmview::setActivity(Store *store, int activityNo, const QString &title, const QString &subtitle)
{
    m_store = store;
    m_activityNo = activityNo;
    m_title = title;
    m_subtitle = subtitle;
}

void Tfrmview::FormActivate()
{
    // m_runIds runs parallel to the chooser's items (chooser index i maps to m_runIds[i]), so the
    // two are cleared and filled together.
    ui->cb->clear();
    m_runIds.clear();
    // Without a store the chooser stays empty and the grid only shows its headers.
    const QList<RunEntry> runs = m_store ? RunResults::listRuns(*m_store, m_activityNo) : QList<RunEntry>();
    for (const RunEntry &run : runs) {
        ui->cb->addItem(run.text);
        m_runIds.append(run.id);
    }
    clearGrid(QStringLiteral("    奖项"));
    if (ui->cb->count() > 0) {
        ui->cb->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the first run's winners are loaded by
        // calling cbChange directly.
        cbChange();
    } else {
        ui->cb->setCurrentIndex(-1);
    }

    const int freeMemory = MemoryStatus::freePercent();
    m_memory->setVisible(freeMemory >= 0);
    // A negative value hides the bar; the value is clamped to 0 so it stays inside the range 0 to
    // 100.
    m_memory->setValue(qMax(0, freeMemory));
}

void Tfrmview::clearGrid(const QString &classHeader)
{
    // Empties the rows and resets the two header texts; the header items come from the form and
    // are used without a null check.
    ui->sg->clearContents();
    ui->sg->setRowCount(0);
    ui->sg->horizontalHeaderItem(1)->setText(classHeader);
    ui->sg->horizontalHeaderItem(2)->setText(QStringLiteral("中奖人"));
}

// Maps the chooser's index to its run id. It returns -1 when nothing is chosen or the index lies
// outside m_runIds.
int Tfrmview::selectedRunId() const
{
    const int i = ui->cb->currentIndex();
    return i >= 0 && i < m_runIds.size() ? m_runIds.at(i) : -1;
}

void Tfrmview::cbChange()
{
    clearGrid(QStringLiteral(" 奖项"));
    const int runId = selectedRunId();
    if (runId < 0 || !m_store)
        return;
    const QList<ResultRow> rows = RunResults::winnerRows(*m_store, runId);
    QTableWidget *sg = ui->sg;
    // Painting is off while the rows are filled, so a large run is drawn once instead of after
    // every cell.
    sg->setUpdatesEnabled(false);
    sg->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // Column 0 is a header-coloured cell and column 1 the prize class. Column 2 shows
        // personText but keeps the raw person and the absence flag for gridRows and sgClick.
        sg->setItem(r, 0, fixedItem(sg->palette()));
        sg->setItem(r, 1, textItem(rows.at(r).classCell));
        QTableWidgetItem *person = textItem(rows.at(r).personText());
        person->setData(kPersonRole, rows.at(r).person);
        person->setData(kAbsentRole, rows.at(r).absent);
        sg->setItem(r, 2, person);
    }
    sg->setUpdatesEnabled(true);
}

// Rebuilds the ResultRow values from the cells in row order, for the exports. A missing cell gives
// an empty text or person, and it counts as not absent.
QList<ResultRow> Tfrmview::gridRows() const
{
    QList<ResultRow> rows;
    const QTableWidget *sg = ui->sg;
    rows.reserve(sg->rowCount());
    auto text = [sg](int r, int c) {
        const QTableWidgetItem *item = sg->item(r, c);
        return item ? item->text() : QString();
    };
    for (int r = 0; r < sg->rowCount(); ++r) {
        const QTableWidgetItem *person = sg->item(r, 2);
        rows.append({text(r, 1), person ? person->data(kPersonRole).toString() : QString(),
            person && person->data(kAbsentRole).toBool()});
    }
    return rows;
}

void Tfrmview::sgClick()
{
    // A click in any column shows the photo of that row's winner.
    const int row = ui->sg->currentRow();
    if (row < 0)
        return;
    const QTableWidgetItem *item = ui->sg->item(row, 2);
    const QString person = item ? item->data(kPersonRole).toString() : QString();
    // A row without a recorded person, or whose resolved path is no existing file, leaves the
    // panel as it is.
    if (person.isEmpty())
        return;
    const QString path = AppDir::resolve(person);
    if (!QFileInfo(path).isFile())
        return;

    // The panel is shown before decoding, so after a decode error it stays visible with the
    // previous pixmap.
    ui->Panel1->setVisible(true);
    QFile file(path);
    // An unreadable file gives empty bytes, which go through the same completeness check.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // A photo cut short would decode with its missing part grey, as if nothing were wrong.
    if (!PictureCheck::isWhole(bytes)) {
        MessageBox::error(this, QStringLiteral("错误"),
            QStringLiteral("无法显示照片“%1”：照片文件不完整").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Decoding from the bytes already read means the data that passed the check is the data shown.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // setAutoTransform applies the orientation the image file records, so a photo taken on its
    // side is shown upright.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // For example, a 4000×3000 photo is decoded at 1600×1200, while a 1200×900 one keeps its size.
    // When the reader reports no valid size, the photo is not scaled.
    if (full.isValid() && qMax(full.width(), full.height()) > kPreviewMaxSide)
        reader.setScaledSize(full.scaled(kPreviewMaxSide, kPreviewMaxSide, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        MessageBox::error(this, QStringLiteral("错误"),
            QStringLiteral("无法显示照片“%1”：%2").arg(QDir::toNativeSeparators(path), reader.errorString()));
        return;
    }
    ui->Image1->setPixmap(QPixmap::fromImage(image));
}

void Tfrmview::RzBitBtn4Click()
{
    const int runId = selectedRunId();
    if (runId < 0 || !m_store)
        return;
    if (!MessageBox::confirm(
            this, QStringLiteral("确认"), QStringLiteral("确定要删除此次开奖记录吗？删除后不能恢复！")))
        return;

    // deleteRun reports whether the delete succeeded and whether the deleted run was the
    // activity's open run.
    const RunResults::DeleteResult deleted = RunResults::deleteRun(*m_store, m_activityNo, runId);
    if (!deleted.ok) {
        MessageBox::error(this, QStringLiteral("错误"),
            QStringLiteral("删除开奖记录失败，记录未被删除。出错的语句已记入ERRSQL文件夹。"));
        return;
    }
    // The deleted run was the open one: the activity has no open run any more, as after clearing.
    if (deleted.endedOpenRun)
        emit openRunDeleted();

    // The entry and its id are removed at the same index to keep the lists parallel. With the
    // index at -1, cbChange only clears the grid.
    const int index = ui->cb->currentIndex();
    m_runIds.removeAt(index);
    ui->cb->removeItem(index);
    ui->cb->setCurrentIndex(-1);
    cbChange();
}

void Tfrmview::RzBitBtn1Click()
{
    if (selectedRunId() < 0)
        return;
    // An empty name, as from a cancelled dialog, ends the export without writing.
    const QString chosen
        = SaveDialog::getSaveFileName(this, QStringLiteral("sdtxt"), QStringLiteral("文本文件(*.txt)"));
    if (chosen.isEmpty())
        return;
    QString error;
    // The rows come from the grid, so the file holds what is shown; the chosen name passes through
    // textFileName before writing.
    if (!ResultsExport::saveText(ResultsExport::textFileName(chosen), gridRows(), &error))
        MessageBox::error(this, QStringLiteral("错误"), error);
}

void Tfrmview::RzBitBtn2Click()
{
    if (selectedRunId() < 0)
        return;
    const QString chosen
        = SaveDialog::getSaveFileName(this, QStringLiteral("sdXls"), QStringLiteral("Excel文件(*.xls)"));
    if (chosen.isEmpty())
        return;
    // The workbook is written by the program itself, so there is always a spreadsheet facility
    // and no "Excel is not installed" case.
    QString error;
    if (!ResultsExport::saveXls(ResultsExport::xlsFileName(chosen), gridRows(), &error))
        MessageBox::error(this, QStringLiteral("错误"), error);
}

// Reads the run's report data from the store and adds the title and subtitle given by setActivity.
// m_store must be set, and both callers check it first.
RunReportData Tfrmview::selectedRunReport(int runId) const
{
    RunReportData report = RunReport::read(*m_store, runId);
    report.title = m_title;
    report.subtitle = m_subtitle;
    return report;
}

// Runs `paint` under a window-modal progress dialog whose maximum is the winner count. The maximum
// is at least 1, so an empty run still has a valid range. The callback moves the bar to n and
// returns false once the operator cancels; paint's result is returned as it is.
bool Tfrmview::paintReport(const std::function<bool(const ReportRenderer::Progress &)> &paint, int winners)
{
    // Every winner's photo is read: a large run takes a while, and the operator may stop it.
    QProgressDialog progress(QStringLiteral("正在生成报告……"), QStringLiteral("取消"), 0, qMax(1, winners), this);
    progress.setWindowTitle(QStringLiteral("生成报告"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only when the work lasts over 400 ms. Auto-close is off, so reaching the
    // maximum does not hide it before paint returns; it is closed explicitly afterwards.
    progress.setMinimumDuration(400);
    progress.setAutoClose(false);
    // The callback's second argument is not used; progress is shown against the winner count given
    // above.
    const bool done = paint([&progress](int n, int) {
        progress.setValue(n);
        return !progress.wasCanceled();
    });
    progress.close();
    return done;
}

void Tfrmview::btnReportClick()
{
    const int runId = selectedRunId();
    if (runId < 0 || !m_store)
        return;
    const QString chosen = SaveDialog::getSaveFileName(this, QStringLiteral("sdPdf"), QStringLiteral("PDF文件(*.pdf)"));
    if (chosen.isEmpty())
        return;
    const RunReportData report = selectedRunReport(runId);
    QString error;
    // paintReport's result is ignored; only a non-empty error text leads to a message.
    paintReport(
        [&](const ReportRenderer::Progress &progress) {
            return ReportRenderer::writePdf(ResultsExport::pdfFileName(chosen), report, NowText(), &error, progress);
        },
        report.winnerCount());
    // A report the operator stopped leaves no file and needs no message.
    if (!error.isEmpty())
        MessageBox::error(this, QStringLiteral("错误"), error);
}

void Tfrmview::btnPrintClick()
{
    const int runId = selectedRunId();
    if (runId < 0 || !m_store)
        return;
    // The report's page layout is set before the print dialog opens, so the dialog starts from it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportRenderer::pageLayout());
    printer.setDocName(QStringLiteral("开奖结果"));
    if (!PrintDialog::execute(this, printer))
        return;
    const RunReportData report = selectedRunReport(runId);
    QPainter painter;
    // begin fails when the chosen printer cannot be opened; nothing is rendered then.
    if (!painter.begin(&printer)) {
        MessageBox::error(this, QStringLiteral("错误"), QStringLiteral("无法打印：打印机不可用。"));
        return;
    }
    ReportRenderer renderer(report, NowText());
    const bool printed = paintReport(
        [&](const ReportRenderer::Progress &progress) { return renderer.render(painter, printer, progress); },
        report.winnerCount());
    // A cancelled or failed render aborts the print job, so its partial pages are not printed; end
    // still releases the painter.
    if (!printed)
        printer.abort();
    painter.end();
}

void Tfrmview::RzBitBtn3Click()
{
    // Closes the window with an accepted result; nothing is saved here.
    accept();
}

} // namespace ld::gui
