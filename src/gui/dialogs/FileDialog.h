#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace ld::gui {

/// An open-file dialog that remembers its folder and the last file it returned, so one object
/// can be shared by several pickers (each starts where the other left off).
///
/// Tests queue file names: while names are queued or test mode is on nothing is shown, every
/// use is recorded, and an empty name (or none queued) cancels.
class FileDialog
{
public:
    FileDialog(const QString &title, const QString &filter);

    void setInitialDir(const QString &dir) { m_initialDir = dir; }
    QString initialDir() const { return m_initialDir; }
    /// The full path of the file the dialog returned last; empty when it never returned one.
    QString fileName() const { return m_fileName; }
    QString filter() const { return m_filter; }

    /// Shows the dialog; true and fileName() set when the operator chose a file.
    bool execute(QWidget *parent);

    /// A one-off open-file dialog starting in `folder`; empty when cancelled.
    static QString getOpenFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter);

    // Test seam.
    struct Shown
    {
        QString title;
        QString initialDir;
        QString filter;
    };
    static void setTestMode(bool on);
    static void setNextFileName(const QString &path);
    static QList<Shown> history();
    static void clearHistory();

private:
    QString m_title;
    QString m_filter;
    QString m_initialDir;
    QString m_fileName;
};

} // namespace ld::gui
