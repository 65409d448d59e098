/*
 * Shows the operator's guide, a Markdown file, in a text browser beside a contents tree. open()
 * loads the file unless the window is already visible, and sizes the window only on its first
 * showing. load() hands the file to the browser; polishDocument() then restyles headings, code,
 * quotes and tables, and fitPictures() shrinks pictures to the text width. fillContents() builds
 * the tree from the guide's headings, each item holding its heading's document position for
 * showHeading() to scroll to. Each resize of the viewport refits the pictures from the copies kept
 * in m_pictures.
 */
#include "help/HelpWindow.h"
#include "ui_HelpWindow.h"

#include "dialogs/MessageBox.h"
#include "help/Guide.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTreeWidgetItem>

namespace ld::gui {

namespace {

const QString kCaption = QStringLiteral("操作指南");
const QColor kHeadingColour(0xA5, 0x1C, 0x1C);
const QColor kNoteBackground(0xFF, 0xF6, 0xDD);
const QColor kCodeBackground(0xF3, 0xF3, 0xF3);
const QColor kTableHeader(0xF6, 0xE3, 0xCF);
const QColor kTableBorder(0xC8, 0xC8, 0xC8);

QFont readingFont()
{
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(15);
    return f;
}

// The picture as the document loaded it from its file.
QImage loadedPicture(QTextDocument *doc, const QString &name)
{
    // Depending on how the document got the resource, it holds an image, a pixmap or the file's
    // raw bytes; each becomes a QImage, and anything else a null image, which fitPictures leaves
    // as it is.
    const QVariant res = doc->resource(QTextDocument::ImageResource, QUrl(name));
    switch (res.typeId()) {
    case QMetaType::QImage:
        return res.value<QImage>();
    case QMetaType::QPixmap:
        return res.value<QPixmap>().toImage();
    case QMetaType::QByteArray:
        return QImage::fromData(res.toByteArray());
    default:
        return QImage();
    }
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::HelpWindow>())
{
    ui->setupUi(this);
    setWindowTitle(kCaption);
    ui->tbGuide->setFont(readingFont());
    ui->tvContents->setFont(readingFont());
    ui->tvContents->setStyleSheet(QStringLiteral("QTreeWidget::item { padding: 3px 2px; }"));
    // On resize the contents pane keeps its width and the guide takes the whole change; 230 and
    // 890 are only the starting split.
    ui->splGuide->setStretchFactor(0, 0);
    ui->splGuide->setStretchFactor(1, 1);
    ui->splGuide->setSizes({230, 890});
    ui->tbGuide->viewport()->installEventFilter(this);
    // A click, or walking the contents with the arrow keys, brings the chapter into view.
    connect(ui->tvContents, &QTreeWidget::itemClicked, this, &HelpWindow::showHeading);
    connect(ui->tvContents, &QTreeWidget::currentItemChanged, this, &HelpWindow::showHeading);
}

HelpWindow::~HelpWindow() = default;

bool HelpWindow::open()
{
    // A visible window is neither reread nor scrolled back; a failed load leaves the window
    // unshown.
    if (!isVisible() && !load())
        return false;
    // Sized and centred once only, so a size or place the user gives later stays from one opening
    // to the next.
    if (!m_placed)
        place();
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    return true;
}

bool HelpWindow::load()
{
    const QString path = Guide::filePath();
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFile::exists(path)) {
        MessageBox::warning(parentWidget(), kCaption,
            QStringLiteral("找不到操作指南文件“%1”。\r操作指南随软件放在软件文件夹的 docs 文件夹里，"
                           "请把安装包中的 docs 文件夹完整复制回软件文件夹，再按 F1。")
                .arg(shown));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBox::warning(
            parentWidget(), kCaption, QStringLiteral("无法打开操作指南文件“%1”：%2").arg(shown, file.errorString()));
        return false;
    }
    // The file is opened only to learn whether it can be read; the browser reads it itself below.
    file.close();

    // Read afresh each time the window opens, so a guide that was replaced shows as it is now.
    const QUrl source = QUrl::fromLocalFile(path);
    if (ui->tbGuide->source() == source)
        ui->tbGuide->reload();
    else
        ui->tbGuide->setSource(source, QTextDocument::MarkdownResource);
    // With undo off, the many format changes polishDocument makes are not recorded.
    ui->tbGuide->document()->setUndoRedoEnabled(false);
    m_pictures.clear();
    polishDocument();
    fillContents();
    ui->tbGuide->verticalScrollBar()->setValue(0);
    return true;
}

void HelpWindow::polishDocument()
{
    QTextDocument *doc = ui->tbGuide->document();
    doc->setDocumentMargin(22);

    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        if (format.headingLevel() > 0) {
            // A first-level heading gets 4 pixels above it, deeper ones 18; the whole heading text
            // is then selected and coloured.
            format.setTopMargin(format.headingLevel() == 1 ? 4 : 18);
            format.setBottomMargin(8);
            cursor.setBlockFormat(format);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat colour;
            colour.setForeground(kHeadingColour);
            cursor.mergeCharFormat(colour);
            // Headings, code, table cells and pictures skip the 135 % line height given at the end
            // of the loop.
            continue;
        }
        if (format.hasProperty(QTextFormat::BlockCodeFence)) {
            // A code block is one block per line: room above its first line and below its last.
            const auto isCode = [](const QTextBlock &b) {
                return b.isValid() && b.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
            };
            format.setBackground(kCodeBackground);
            format.setLeftMargin(format.leftMargin() + 8);
            // For a three-line code block the first line gets 6 above, the middle none, the last
            // 10 below, so the lines join into one shaded box.
            format.setTopMargin(isCode(block.previous()) ? 0 : 6);
            format.setBottomMargin(isCode(block.next()) ? 0 : 10);
            cursor.setBlockFormat(format);
            continue;
        }
        // Tables keep their own spacing.
        if (cursor.currentTable())
            continue;
        // A picture stands apart from the text around it; its line must not grow by a third of it.
        if (block.text().contains(QChar::ObjectReplacementCharacter)) {
            format.setTopMargin(4);
            format.setBottomMargin(12);
            cursor.setBlockFormat(format);
            continue;
        }
        if (format.property(QTextFormat::BlockQuoteLevel).toInt() > 0)
            format.setBackground(kNoteBackground);
        format.setLineHeight(135, QTextBlockFormat::ProportionalHeight);
        cursor.setBlockFormat(format);
    }

    // Tables: a light grid with room in the cells and a tinted header row.
    const QList<QTextFrame *> frames = doc->rootFrame()->childFrames();
    for (QTextFrame *frame : frames) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorder(1);
        format.setBorderBrush(kTableBorder);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellPadding(6);
        format.setCellSpacing(0);
        format.setTopMargin(6);
        format.setBottomMargin(10);
        table->setFormat(format);
        for (int c = 0; c < table->columns(); ++c) {
            QTextTableCell cell = table->cellAt(0, c);
            QTextCharFormat cellFormat = cell.format();
            cellFormat.setBackground(kTableHeader);
            cell.setFormat(cellFormat);
        }
    }
    // Reset so fitPictures runs even when the width is unchanged, since the freshly loaded
    // document holds its pictures unfitted.
    m_fittedWidth = -1;
    fitPictures();
}

void HelpWindow::fitPictures()
{
    // Screenshots are larger than a narrow window: each picture shrinks to the text width,
    // proportions kept, and never grows beyond its own size. The document would scale it
    // coarsely while painting, so it gets a smoothly scaled copy of the size it shows.
    QTextDocument *doc = ui->tbGuide->document();
    // The text width: the viewport less both document margins and 8 more pixels; a 900-pixel
    // viewport with the margin of 22 gives 900 - 44 - 8 = 848.
    const int available = ui->tbGuide->viewport()->width() - 2 * int(doc->documentMargin()) - 8;
    // Nothing to do before the viewport has a width, or when the pictures were already fitted to
    // this width.
    if (available <= 0 || available == m_fittedWidth)
        return;
    m_fittedWidth = available;
    const qreal ratio = ui->tbGuide->devicePixelRatioF();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QString name = image.name();
            // Taken from the document only once: addResource below replaces the document's
            // resource with the shrunk copy, and a later fit must start from the full size.
            if (!m_pictures.contains(name))
                m_pictures.insert(name, loadedPicture(doc, name));
            const QImage own = m_pictures.value(name);
            if (own.isNull())
                continue;
            // For a 1600 × 1000 picture, 848 wide at device pixel ratio 1.5: height round(1000 ×
            // 848 / 1600) = 530, and the copy is 1272 × 795 pixels with ratio 1.5.
            const int width = qMin(own.width(), available);
            const int height = qRound(double(own.height()) * width / own.width());
            QImage shown = width == own.width() ? own
                                                : own.scaled(QSize(qRound(width * ratio), qRound(height * ratio)),
                                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            shown.setDevicePixelRatio(width == own.width() ? 1.0 : ratio);
            doc->addResource(QTextDocument::ImageResource, QUrl(name), shown);
            image.setWidth(width);
            image.setHeight(height);
            QTextCursor cursor(doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

void HelpWindow::place()
{
    // The first time: as large as the screenshots need, within the screen of the main window,
    // and centred on it.
    m_placed = true;
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    // m_placed is already set, so with no screen found the window keeps its default size and
    // placing is not tried again.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Nine tenths of the available area, capped at 1360 × 900: a 1280 × 680 area gives 1152 × 612.
    const QSize size(qMin(1360, area.width() * 9 / 10), qMin(900, area.height() * 9 / 10));
    resize(size);
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void HelpWindow::fillContents()
{
    // Blocking the tree's signals keeps clearing and refilling it from firing currentItemChanged,
    // which would scroll the guide.
    const QSignalBlocker quiet(ui->tvContents);
    ui->tvContents->clear();
    QTreeWidgetItem *chapter = nullptr;
    for (const Guide::Heading &h : Guide::outline(*ui->tbGuide->document())) {
        QTreeWidgetItem *item = nullptr;
        // A level-3 heading goes under the latest chapter; every other heading, and a level-3 one
        // before any chapter, becomes a bold top-level chapter.
        if (h.level == 3 && chapter)
            item = new QTreeWidgetItem(chapter, {h.text});
        else {
            item = chapter = new QTreeWidgetItem(ui->tvContents, {h.text});
            QFont bold = ui->tvContents->font();
            bold.setBold(true);
            item->setFont(0, bold);
        }
        item->setData(0, Qt::UserRole, h.position);
    }
    // Chapters open, so every section can be reached with one click.
    ui->tvContents->expandAll();
}

void HelpWindow::showHeading(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QTextDocument *doc = ui->tbGuide->document();
    const QTextBlock block = doc->findBlock(item->data(0, Qt::UserRole).toInt());
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    ui->tbGuide->setTextCursor(cursor);
    // The heading goes to the top of the view, not just somewhere into it.
    const QRectF rect = doc->documentLayout()->blockBoundingRect(block);
    // The block's top in document coordinates is the scroll value that puts it at the top of the
    // view, as far as the scroll range allows.
    ui->tbGuide->verticalScrollBar()->setValue(int(rect.top()));
}

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->tbGuide->viewport() && event->type() == QEvent::Resize)
        fitPictures();
    return QWidget::eventFilter(watched, event);
}

} // namespace ld::gui
