#include "dialogs/PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>

namespace ld::gui {

namespace {
bool g_testMode = false;
QQueue<QString> g_answers; // a PDF file to print into, or empty for a cancel
int g_shown = 0;
} // namespace

bool PrintDialog::execute(QWidget *parent, QPrinter &printer)
{
    if (g_testMode || !g_answers.isEmpty()) {
        ++g_shown;
        const QString file = g_answers.isEmpty() ? QString() : g_answers.dequeue();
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
    g_testMode = on;
}

void PrintDialog::setNextAccept(const QString &pdfFile)
{
    g_answers.enqueue(pdfFile);
}

void PrintDialog::setNextCancel()
{
    g_answers.enqueue(QString());
}

int PrintDialog::shownCount()
{
    return g_shown;
}

void PrintDialog::clearHistory()
{
    g_shown = 0;
    g_answers.clear();
}

} // namespace ld::gui
