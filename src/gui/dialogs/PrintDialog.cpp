#include "dialogs/PrintDialog.h"

#include "dialogs/DialogSeam.h"

#include <QPrintDialog>
#include <QPrinter>

namespace ld::gui {

namespace {
struct Asked
{
};
// The answer is a PDF file to print into; an empty one cancels.
DialogSeam<QString, Asked> g_seam;
} // namespace

bool PrintDialog::execute(QWidget *parent, QPrinter &printer)
{
    std::optional<QString> answer;
    if (g_seam.intercept({}, answer)) {
        const QString file = answer.value_or(QString());
        if (file.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印"));
    // Every page is printed: the report has no selection or current page to offer.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

void PrintDialog::setTestMode(bool on)
{
    g_seam.setTestMode(on);
}

void PrintDialog::setNextAccept(const QString &pdfFile)
{
    g_seam.queue(pdfFile);
}

void PrintDialog::setNextCancel()
{
    g_seam.queue(QString());
}

int PrintDialog::shownCount()
{
    return int(g_seam.history().size());
}

void PrintDialog::clearHistory()
{
    g_seam.clear();
}

} // namespace ld::gui
