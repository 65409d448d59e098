/*
 * Sends save-file requests through a DialogSeam that is given the asking dialog's name and filter.
 * Otherwise it shows the toolkit save dialog, starting in the folder of the last file chosen.
 */
#include "dialogs/SaveDialog.h"

#include "dialogs/DialogSeam.h"

#include <QFileDialog>

namespace ld::gui {

namespace {
DialogSeam<QString, SaveDialog::Asked> g_seam;
// Empty until a file is first chosen, then kept for the life of the process.
QString g_lastFolder;
} // namespace

QString SaveDialog::getSaveFileName(QWidget *parent, const QString &name, const QString &filter)
{
    std::optional<QString> answer;
    if (g_seam.intercept({name, filter}, answer))
        return answer.value_or(QString());
    const QString chosen = QFileDialog::getSaveFileName(
        parent, QStringLiteral("另存为"), g_lastFolder, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty())
        g_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

void SaveDialog::setTestMode(bool on)
{
    g_seam.setTestMode(on);
}

void SaveDialog::setNextFileName(const QString &fileName)
{
    g_seam.queue(fileName);
}

void SaveDialog::setNextCancel()
{
    g_seam.queue(QString());
}

QList<SaveDialog::Asked> SaveDialog::history()
{
    return g_seam.history();
}

void SaveDialog::clearHistory()
{
    g_seam.clear();
}

} // namespace ld::gui
