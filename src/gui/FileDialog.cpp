/*
 * Routes every open-file request through a test seam held in three file-scope globals: while test
 * mode is on or answers are queued, the request is recorded in the history and answered from the
 * queue; otherwise the Qt dialog is shown. clearHistory empties both the record and the queue.
 */
#include "FileDialog.h"

#include <QFileDialog>
#include <QQueue>

namespace ld::gui {

namespace {
bool g_testMode = false;
QQueue<QString> g_answers;
QList<FileDialog::Shown> g_history;
} // namespace

QString FileDialog::getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    // Queued answers alone turn interception on; in test mode an empty queue answers with an empty
    // name, which callers take as Cancel.
    if (g_testMode || !g_answers.isEmpty()) {
        g_history.append({caption, folder, filter});
        return g_answers.isEmpty() ? QString() : g_answers.dequeue();
    }
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void FileDialog::setTestMode(bool on)
{
    g_testMode = on;
}

void FileDialog::setNextFileName(const QString &fileName)
{
    g_answers.enqueue(fileName);
}

QList<FileDialog::Shown> FileDialog::history()
{
    return g_history;
}

void FileDialog::clearHistory()
{
    g_history.clear();
    g_answers.clear();
}

} // namespace ld::gui
