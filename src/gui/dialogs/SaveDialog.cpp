#include "dialogs/SaveDialog.h"

#include <QFileDialog>
#include <QQueue>

namespace ld::gui {

namespace {
bool g_testMode = false;
QQueue<QString> g_answers;
QList<SaveDialog::Asked> g_history;
QString g_lastFolder;
} // namespace

QString SaveDialog::getSaveFileName(QWidget *parent, const QString &name, const QString &filter)
{
    if (g_testMode || !g_answers.isEmpty()) {
        g_history.append({name, filter});
        // Unanswered in tests: cancelled, never writing anywhere.
        return g_answers.isEmpty() ? QString() : g_answers.dequeue();
    }
    const QString chosen = QFileDialog::getSaveFileName(
        parent, QStringLiteral("另存为"), g_lastFolder, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty())
        g_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

void SaveDialog::setTestMode(bool on)
{
    g_testMode = on;
}

void SaveDialog::setNextFileName(const QString &fileName)
{
    g_answers.enqueue(fileName);
}

void SaveDialog::setNextCancel()
{
    g_answers.enqueue(QString());
}

QList<SaveDialog::Asked> SaveDialog::history()
{
    return g_history;
}

void SaveDialog::clearHistory()
{
    g_history.clear();
    g_answers.clear();
}

} // namespace ld::gui
