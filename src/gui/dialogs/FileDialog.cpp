#include "dialogs/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>

namespace ld::gui {

namespace {
bool g_testMode = false;
QQueue<QString> g_answers;
QList<FileDialog::Shown> g_history;
} // namespace

FileDialog::FileDialog(const QString &title, const QString &filter)
    : m_title(title)
    , m_filter(filter)
{ }

bool FileDialog::execute(QWidget *parent)
{
    QString chosen;
    if (g_testMode || !g_answers.isEmpty()) {
        g_history.append({m_title, m_initialDir, m_filter});
        if (!g_answers.isEmpty())
            chosen = g_answers.dequeue();
    } else {
        chosen = QFileDialog::getOpenFileName(parent, m_title, QDir::fromNativeSeparators(m_initialDir), m_filter);
    }
    if (chosen.isEmpty())
        return false;
    m_fileName = QDir::toNativeSeparators(chosen);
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
    g_testMode = on;
}

void FileDialog::setNextFileName(const QString &path)
{
    g_answers.enqueue(path);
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
