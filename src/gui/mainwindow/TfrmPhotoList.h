#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QTreeWidgetItem;
template <typename T>
class QFutureWatcher;

namespace Ui {
class TfrmPhotoList;
}

namespace ld::gui {

/// The photo folder chooser: a tree of the file system's folders. The caller preselects a
/// folder, runs execute() and on OK reads selectedFolder().
///
/// Tests queue answers: while answers are queued or test mode is on nothing is shown, the
/// preselected folder is recorded, and an unanswered chooser is cancelled.
class TfrmPhotoList : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPhotoList(QWidget *parent = nullptr);
    ~TfrmPhotoList() override;

    /// Opens the tree down to `folder` (a full path; either separator) and selects it.
    void setSelectedFolder(const QString &folder);
    /// The full path of the selected folder in this system's form, without a trailing separator
    /// except for a root; empty when nothing is selected.
    QString selectedFolder() const;

    /// What the selected folder holds ("照片 120 张；另有 3 个…"), as the line under the tree says it;
    /// empty while it is being counted or when no folder is selected.
    QString photoCount() const;

    /// Shows the chooser modally; true when the operator left it with "确定".
    bool execute();

    // Test seam.
    static void setTestMode(bool on);
    /// The next execute() selects `folder` and confirms; an empty text cancels.
    static void setNextAnswer(const QString &folder);
    /// The folders preselected when the chooser was shown, oldest first.
    static QStringList preselections();
    static void clearHistory();

private:
    QTreeWidgetItem *addFolder(QTreeWidgetItem *parent, const QString &path, const QString &label);
    void fill(QTreeWidgetItem *item);
    void countPhotos(QTreeWidgetItem *item);

    std::unique_ptr<Ui::TfrmPhotoList> ui;
    QString m_preselected;
    QFutureWatcher<QString> *m_census = nullptr;
    QString m_count;
};

} // namespace ld::gui
