#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace ld::gui {

/// Every save-file dialog of the program goes through here. Tests queue answers with
/// setNextFileName() or setNextCancel(); while test mode is on nothing is ever shown and each
/// request is recorded.
class SaveDialog
{
public:
    struct Asked
    {
        QString name; ///< which dialog of the program asked ("sdtxt", "sdXls")
        QString filter;
    };

    /// Asks for a file to save to; an empty string when the operator cancelled. The dialog adds
    /// no extension and does not ask before replacing a file: the caller's naming rule decides.
    static QString getSaveFileName(QWidget *parent, const QString &name, const QString &filter);

    // Test seam.
    static void setTestMode(bool on);
    static void setNextFileName(const QString &fileName);
    static void setNextCancel();
    static QList<Asked> history();
    static void clearHistory();
};

} // namespace ld::gui
