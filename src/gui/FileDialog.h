#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace ld::gui {

/// Every file dialog of the program goes through here. Tests queue the names the dialogs are to
/// answer with setNextFileName() (an empty name answers Cancel); while test mode is on nothing is
/// ever shown and an unanswered dialog counts as cancelled.
class FileDialog
{
public:
    struct Shown
    {
        QString caption;
        QString folder;
        QString filter;
    };

    /// The file-open dialog; `filter` in Qt's form ("Flash文件(*.swf)"). Empty when cancelled.
    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter);

    // Test seam.
    static void setTestMode(bool on);
    static void setNextFileName(const QString &fileName);
    static QList<Shown> history();
    static void clearHistory();
};

} // namespace ld::gui
