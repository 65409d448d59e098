/*
 * Implements a reusable open-file dialog whose folder and last chosen file persist between calls,
 * with one file-scope DialogSeam answering every instance in tests. execute takes the seam's
 * queued answer or shows the Qt dialog, then keeps the result in native separators;
 * getOpenFileName wraps a throwaway object.
 */
#include "dialogs/FileDialog.h"

#include "dialogs/DialogSeam.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace ld::gui {

namespace {
DialogSeam<QString, FileDialog::Shown> g_seam;
} // namespace

FileDialog::FileDialog(const QString &title, const QString &filter)
    : m_title(title)
    , m_filter(filter)
{ }

bool FileDialog::execute(QWidget *parent)
{
    std::optional<QString> answer;
    // The seam records title, folder and filter; a missing queued answer becomes an empty name,
    // which cancels.
    const QString chosen = g_seam.intercept({m_title, m_initialDir, m_filter}, answer)
        ? answer.value_or(QString())
        : QFileDialog::getOpenFileName(parent, m_title, QDir::fromNativeSeparators(m_initialDir), m_filter);
    if (chosen.isEmpty())
        return false;
    m_fileName = QDir::toNativeSeparators(chosen);
    // The next call opens in the chosen file's folder: on Windows "C:/pics/b.swf" gives fileName
    // "C:\pics\b.swf" and initial folder "C:\pics".
    m_initialDir = QDir::toNativeSeparators(QFileInfo(chosen).absolutePath());
    return true;
}

QString FileDialog::getOpenFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    FileDialog dialog(title, filter);
    dialog.setInitialDir(folder);
    return dialog.execute(parent) ? dialog.fileName() : QString();
}

void FileDialog::setTestMode(bool on)
{
    g_seam.setTestMode(on);
}

void FileDialog::setNextFileName(const QString &path)
{
    g_seam.queue(path);
}

QList<FileDialog::Shown> FileDialog::history()
{
    return g_seam.history();
}

void FileDialog::clearHistory()
{
    g_seam.clear();
}

} // namespace ld::gui
