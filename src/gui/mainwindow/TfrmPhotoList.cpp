#include "mainwindow/TfrmPhotoList.h"
#include "ui_TfrmPhotoList.h"

#include "dialogs/DialogSeam.h"
#include "photos/Candidates.h"

#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QtConcurrent>

namespace ld::gui {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int FilledRole = Qt::UserRole + 1;

// Answered with a folder; asked with the folder preselected.
DialogSeam<QString, QString> g_seam;

Qt::CaseSensitivity pathCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

QString clean(const QString &folder)
{
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(f).absolutePath());
}

// The same folders as fill() lists: a folder whose only subfolders are hidden cannot be opened.
constexpr QDir::Filters kShownFolders = QDir::Dirs | QDir::NoDotAndDotDot;

bool hasSubfolder(const QString &path)
{
    QDirIterator it(path, kShownFolders);
    return it.hasNext();
}

bool isUnder(const QString &path, const QString &root)
{
    if (path.compare(root, pathCase()) == 0)
        return true;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix, pathCase());
}

QTreeWidgetItem *childHolding(QTreeWidgetItem *item, const QString &target)
{
    for (int i = 0; i < item->childCount(); ++i) {
        if (isUnder(target, item->child(i)->data(0, PathRole).toString()))
            return item->child(i);
    }
    return nullptr;
}

} // namespace

TfrmPhotoList::TfrmPhotoList(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmPhotoList>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TfrmPhotoList"));
    setFixedSize(size());
    // The note's two items with a small gap for the empty line between them: as three full lines
    // in this system's fonts the second item would not fit above the buttons.
    const QStringList items = ui->Label2->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString note;
    for (const QString &item : items) {
        note += QStringLiteral("<p style=\"margin-top:%1px; margin-bottom:0px\">").arg(note.isEmpty() ? 0 : 5)
            + item.toHtmlEscaped() + QStringLiteral("</p>");
    }
    ui->Label2->setTextFormat(Qt::RichText);
    ui->Label2->setText(note);
    // The selection stays visible while the buttons have the focus.
    QPalette pal = ui->stv->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    ui->stv->setPalette(pal);

    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->stv, &QTreeWidget::itemExpanded, this, &TfrmPhotoList::fill);
    // What a folder holds is counted away from the window: a folder of 60,000 photos takes a while.
    m_census = new QFutureWatcher<QString>(this);
    connect(m_census, &QFutureWatcherBase::finished, this, [this] {
        m_count = m_census->result();
        ui->lblPhotoCount->setText(QStringLiteral("此文件夹中：") + m_count);
    });
    connect(ui->stv, &QTreeWidget::currentItemChanged, this, &TfrmPhotoList::countPhotos);

    // The roots: the desktop and the home folder first, then the drives (the file system root here).
    QFileIconProvider icons;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QDir(desktop).exists()) {
        addFolder(nullptr, clean(desktop), QStringLiteral("桌面"))->setIcon(0, icons.icon(QFileIconProvider::Desktop));
    }
    const QString home = QDir::homePath();
    if (QDir(home).exists() && clean(home) != clean(desktop))
        addFolder(nullptr, clean(home), QStringLiteral("主文件夹"));
    for (const QFileInfo &drive : QDir::drives()) {
        const QString path = drive.absoluteFilePath();
        addFolder(nullptr, path, QDir::toNativeSeparators(path))->setIcon(0, icons.icon(QFileIconProvider::Drive));
    }
}

TfrmPhotoList::~TfrmPhotoList() = default;

QTreeWidgetItem *TfrmPhotoList::addFolder(QTreeWidgetItem *parent, const QString &path, const QString &label)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui->stv);
    item->setText(0, label);
    item->setData(0, PathRole, path);
    item->setData(0, FilledRole, false);
    static const QIcon folderIcon = QFileIconProvider().icon(QFileIconProvider::Folder);
    item->setIcon(0, folderIcon);
    // Children are read when the folder is opened; until then a folder with subfolders only shows
    // that it can be opened.
    item->setChildIndicatorPolicy(
        hasSubfolder(path) ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
    return item;
}

void TfrmPhotoList::fill(QTreeWidgetItem *item)
{
    if (!item || item->data(0, FilledRole).toBool())
        return;
    item->setData(0, FilledRole, true);
    const QString path = item->data(0, PathRole).toString();
    QDir dir(path);
    const QFileInfoList subs = dir.entryInfoList(kShownFolders, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : subs)
        addFolder(item, clean(fi.absoluteFilePath()), fi.fileName());
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TfrmPhotoList::countPhotos(QTreeWidgetItem *item)
{
    m_count.clear();
    if (!item) {
        ui->lblPhotoCount->clear();
        m_census->setFuture(QFuture<QString>());
        return;
    }
    ui->lblPhotoCount->setText(QStringLiteral("正在统计照片…"));
    QString folder = QDir::toNativeSeparators(item->data(0, PathRole).toString());
    if (!EndsInSeparator(folder))
        folder += FolderSeparator();
    // A later selection replaces this count: the watcher reports only the future it holds.
    m_census->setFuture(QtConcurrent::run([folder] {
        QStringList photos;
        return CensusText(CensusPhotoFolder(folder, photos));
    }));
}

QString TfrmPhotoList::photoCount() const
{
    return m_count;
}

void TfrmPhotoList::setSelectedFolder(const QString &folder)
{
    m_preselected = QDir::toNativeSeparators(clean(folder));
    const QString target = clean(folder);
    // The root that holds the folder most closely.
    QTreeWidgetItem *best = nullptr;
    int bestLength = -1;
    for (int i = 0; i < ui->stv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *root = ui->stv->topLevelItem(i);
        const QString rootPath = root->data(0, PathRole).toString();
        if (isUnder(target, rootPath) && rootPath.size() > bestLength) {
            best = root;
            bestLength = int(rootPath.size());
        }
    }
    QTreeWidgetItem *item = best;
    while (item) {
        const QString here = item->data(0, PathRole).toString();
        if (here.compare(target, pathCase()) == 0)
            break;
        fill(item);
        QTreeWidgetItem *next = childHolding(item, target);
        if (!next) {
            // The folder may have been made since this branch was read.
            qDeleteAll(item->takeChildren());
            item->setData(0, FilledRole, false);
            fill(item);
            next = childHolding(item, target);
        }
        if (!next)
            break;
        item->setExpanded(true);
        item = next;
    }
    if (item) {
        ui->stv->setCurrentItem(item);
        ui->stv->scrollToItem(item);
    } else {
        ui->stv->setCurrentItem(nullptr);
    }
}

QString TfrmPhotoList::selectedFolder() const
{
    const QTreeWidgetItem *item = ui->stv->currentItem();
    if (!item)
        return QString();
    return QDir::toNativeSeparators(item->data(0, PathRole).toString());
}

bool TfrmPhotoList::execute()
{
    std::optional<QString> answer;
    if (g_seam.intercept(m_preselected, answer)) {
        if (!answer || answer->isEmpty())
            return false;
        setSelectedFolder(*answer);
        return true;
    }
    ui->stv->setFocus();
    return exec() == QDialog::Accepted && ui->stv->currentItem();
}

void TfrmPhotoList::setTestMode(bool on)
{
    g_seam.setTestMode(on);
}

void TfrmPhotoList::setNextAnswer(const QString &folder)
{
    g_seam.queue(folder);
}

QStringList TfrmPhotoList::preselections()
{
    return g_seam.history();
}

void TfrmPhotoList::clearHistory()
{
    g_seam.clear();
}

} // namespace ld::gui
