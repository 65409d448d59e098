#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace ld::gui {

/// The system's print dialog, for every printout of the program. Tests queue answers: while
/// answers are queued or test mode is on nothing is shown, every use is counted, and an
/// unanswered dialog is cancelled. An accepted answer prints into a PDF file the test names.
class PrintDialog
{
public:
    /// Lets the operator choose a printer and its settings for `printer`; true to print.
    static bool execute(QWidget *parent, QPrinter &printer);

    // Test seam.
    static void setTestMode(bool on);
    /// Accepts the next dialog, printing into the PDF file `pdfFile`.
    static void setNextAccept(const QString &pdfFile);
    static void setNextCancel();
    /// How many dialogs were asked for since clearHistory().
    static int shownCount();
    static void clearHistory();
};

} // namespace ld::gui
