/*
 * Tests the help window that F1 opens from the main window. Before each test, init copies the
 * built docs folder into a fresh TempAppDir, puts MessageBox into test mode with its history
 * cleared, and creates and shows the application windows; cleanup destroys the windows before
 * removing the folder. The expected headings and picture paths are read with regular expressions
 * from the built guide.md, not from the copy, so the checks follow whatever text the guide has.
 */
#include "TestSupport.h"
#include "Widgets.h"
#include "dialogs/MessageBox.h"
#include "mainwindow/TfrmWin.h"
#include "shell/AppWindows.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

using namespace ld;
using namespace ld::gui;
using namespace ld::test;

namespace {

// The guide as the build ships it beside the program.
QString shippedGuide()
{
    return builtAppDir() + QStringLiteral("/docs/guide.md");
}

QString markdown()
{
    return QString::fromUtf8(readAll(shippedGuide()));
}

// The headings of one level, read from the Markdown text itself.
QStringList headings(const QString &marks)
{
    QStringList out;
    // MultilineOption makes ^ and $ match at each line. With marks "#", the line "# Guide  "
    // yields "Guide", while "## Setup" does not match, because a space must come straight after
    // the marks.
    const QRegularExpression re(
        QStringLiteral("^") + marks + QStringLiteral(" +(.+?)\\s*$"), QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(markdown()); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Keeps the path below the source root: with from "/app/docs" and file
        // "/app/docs/img/a.png", the target is to + "/img/a.png".
        const QString target = to + file.mid(from.size());
        // Stops at the first folder or copy that fails; QFile::copy also fails when the target
        // already exists.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

QSize resourceSize(QTextDocument *doc, const QString &name)
{
    // The browser may hold an image resource as a pixmap, an image or raw bytes, so each form is
    // turned into a size. An unloaded or unreadable resource gives an empty size, which the caller
    // treats as failure.
    const QVariant res = doc->resource(QTextDocument::ImageResource, QUrl(name));
    if (res.typeId() == QMetaType::QPixmap)
        return res.value<QPixmap>().size();
    if (res.typeId() == QMetaType::QImage)
        return res.value<QImage>().size();
    return QImage::fromData(res.toByteArray()).size();
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void f1OpensTheGuide();
    void contentsLeadToChapters();
    void reopeningReadsTheFileAfresh();
    void missingGuideIsSaid();

private:
    // Returns null until the first F1 creates the help window as a descendant of the main window.
    QWidget *helpWindow() const { return m_win->findChild<QWidget *>(QStringLiteral("frmHelp")); }
    QTextBrowser *browser() const { return child<QTextBrowser>(m_win, "tbGuide"); }

    std::unique_ptr<TempAppDir> m_dir;
    TfrmWin *m_win = nullptr;
};

void TestHelp::init()
{
    m_dir = std::make_unique<TempAppDir>();
    // The tests rewrite or delete this copy of the guide, so the built folder is never changed.
    QVERIFY(copyTree(builtAppDir() + QStringLiteral("/docs"), m_dir->file(QStringLiteral("docs"))));
    // Test mode lets the tests check, through history(), which message boxes were shown.
    MessageBox::setTestMode(true);
    MessageBox::clearHistory();
    QVERIFY(AppWindows::createAll());
    m_win = AppWindows::main();
    m_win->show();
}

void TestHelp::cleanup()
{
    AppWindows::destroyAll();
    m_win = nullptr;
    // The folder is reset only after the windows are gone, so they never outlive the files they
    // read.
    m_dir.reset();
}

void TestHelp::f1OpensTheGuide()
{
    QVERIFY(!helpWindow());
    // F1 works whichever control of the main window has the focus.
    QTest::keyClick(child<QLineEdit>(m_win, "edtTitle"), Qt::Key_F1);
    QWidget *help = helpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(help->isWindow());
    // An empty history means the guide opened without any error box.
    QVERIFY(MessageBox::history().isEmpty());

    // The guide is shown rendered: its title is the first block, as a heading.
    QTextDocument *doc = browser()->document();
    const QStringList titles = headings(QStringLiteral("#"));
    QVERIFY(!titles.isEmpty());
    QCOMPARE(doc->firstBlock().text(), titles.first());
    QCOMPARE(doc->firstBlock().blockFormat().headingLevel(), 1);

    // Every picture the guide names is loaded, and none is wider than the page.
    QStringList names;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QTextImageFormat image = f.toImageFormat();
            names << image.name();
            QVERIFY2(!resourceSize(doc, image.name()).isEmpty(), qPrintable(image.name()));
            // Each picture's width must be positive and no wider than the browser's viewport.
            QVERIFY(image.width() > 0 && image.width() <= browser()->viewport()->width());
            // The text after a picture follows it closely: the picture's line is not stretched.
            const QAbstractTextDocumentLayout *layout = doc->documentLayout();
            // This is the vertical gap between the picture's block and the next block. It must be
            // under 40 pixels and never negative.
            const qreal room
                = layout->blockBoundingRect(block.next()).top() - layout->blockBoundingRect(block).bottom();
            QVERIFY2(room >= 0 && room < 40, qPrintable(image.name()));
        }
    }
    const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)\\)"));
    QStringList named;
    for (auto it = picture.globalMatch(markdown()); it.hasNext();)
        named << it.next().captured(1);
    QVERIFY(!named.isEmpty());
    // Order and count must match, so a picture named twice in the Markdown must be loaded twice.
    QCOMPARE(names, named);

    // F1 again brings the same window forward instead of opening another.
    QTest::keyClick(m_win, Qt::Key_F1);
    // Exactly one frmHelp must exist after a second F1.
    QCOMPARE(m_win->findChildren<QWidget *>(QStringLiteral("frmHelp")).size(), 1);

    // Closing the main window ends the program: the guide does not keep it running.
    QVERIFY(m_win->close());
    QVERIFY(!help->isVisible());
}

void TestHelp::contentsLeadToChapters()
{
    QTest::keyClick(m_win, Qt::Key_F1);
    auto *contents = child<QTreeWidget>(m_win, "tvContents");
    const QStringList chapters = headings(QStringLiteral("##"));
    QStringList listed;
    for (int i = 0; i < contents->topLevelItemCount(); ++i)
        listed << contents->topLevelItem(i)->text(0);
    QCOMPARE(listed, chapters);

    // A click on the last chapter brings its heading to the top of the page.
    QTextBrowser *tb = browser();
    // Resizing the help window sets the browser's size, so the guide can be taller than the
    // viewport. QTRY then waits for a relayout to give the scroll bar some range.
    tb->parentWidget()->window()->resize(900, 600);
    QTRY_VERIFY(tb->verticalScrollBar()->maximum() > 0);
    QTreeWidgetItem *last = contents->topLevelItem(contents->topLevelItemCount() - 1);
    // Scrolling first puts the item's rect inside the viewport, so the click lands on it.
    contents->scrollToItem(last);
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(last).center());
    QVERIFY(tb->verticalScrollBar()->value() > 0);
    const QTextBlock heading = tb->textCursor().block();
    QCOMPARE(heading.text(), chapters.last());
    const QRect shown = tb->cursorRect();
    // The heading's cursor must sit within the top third of the viewport.
    QVERIFY2(shown.top() >= 0 && shown.top() < tb->viewport()->height() / 3, "the chapter is not at the top");
}

void TestHelp::reopeningReadsTheFileAfresh()
{
    QTest::keyClick(m_win, Qt::Key_F1);
    // Esc closes the guide, wherever the focus is in it.
    QTest::keyClick(browser(), Qt::Key_Escape);
    QVERIFY(!helpWindow()->isVisible());
    // The guide copy is replaced while the window is closed. The next F1 must show the new title,
    // not the earlier document.
    QVERIFY(writeAll(m_dir->file(QStringLiteral("docs/guide.md")), QByteArray("# 新版指南\n\n内容。\n")));
    QTest::keyClick(m_win, Qt::Key_F1);
    QVERIFY(helpWindow()->isVisible());
    QCOMPARE(browser()->document()->firstBlock().text(), QStringLiteral("新版指南"));
}

void TestHelp::missingGuideIsSaid()
{
    QVERIFY(QDir(m_dir->file(QStringLiteral("docs"))).removeRecursively());
    QTest::keyClick(m_win, Qt::Key_F1);
    QCOMPARE(MessageBox::history().size(), 1);
    const MessageBox::Shown box = MessageBox::history().first();
    QCOMPARE(box.caption, QStringLiteral("操作指南"));
    // The message must give the missing guide's full path with native separators.
    QVERIFY(box.text.contains(QDir::toNativeSeparators(m_dir->file(QStringLiteral("docs/guide.md")))));
    // The help window either was never created or stays hidden.
    QVERIFY(!helpWindow() || !helpWindow()->isVisible());
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
