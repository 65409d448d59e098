/*
 * Tests the results window end to end. A Fixture sets up a temporary application folder, creates
 * every window, writes runs and winners straight into the store's database, and opens the window
 * on the main window's activity. Each test then reads the run chooser (cb) and winner grid (sg),
 * or presses buttons by object name. MessageBox, SaveDialog and PrintDialog run in test mode, so
 * each answer must be queued with a setNext… call before the click that asks for it, and what was
 * shown is read back from their histories.
 */
#include "OperatorTexts.h"
#include "RunRows.h"
#include "TestSupport.h"
#include "Widgets.h"
#include "dialogs/MessageBox.h"
#include "dialogs/PrintDialog.h"
#include "dialogs/SaveDialog.h"
#include "draw/DrawTexts.h"
#include "mainwindow/TfrmWin.h"
#include "platform/TextCodec.h"
#include "results/ResultsExport.h"
#include "resultswindow/PhotoPreview.h"
#include "resultswindow/Tfrmview.h"
#include "shell/AppWindows.h"
#include "store/Store.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

using namespace ld;
using namespace ld::gui;
using namespace ld::test;

namespace {

/// A fresh application folder with every window created, and the results window at hand.
struct Fixture
{
    // Members are initialised in declaration order, so dir exists before createAll runs. After the
    // destructor body calls destroyAll, members are destroyed in reverse order, so the windows are
    // gone before dir is torn down.
    TempAppDir dir;
    // A member initialiser cannot fail a test, so the result of createAll is kept here and each
    // test checks it with QVERIFY.
    bool created = AppWindows::createAll();
    ~Fixture() { AppWindows::destroyAll(); }

    QSqlDatabase db() const { return AppWindows::main()->store().database(); }
    Tfrmview *view() const { return AppWindows::view(); }
    template <class T>
    T *child(const char *name) const
    {
        // Looks widgets up by object name beneath the results window, so every name passed in must
        // match one the window gives its own children.
        return ld::test::child<T>(view(), name);
    }
    QComboBox *cb() const { return child<QComboBox>("cb"); }
    QTableWidget *sg() const { return child<QTableWidget>("sg"); }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    QString header(int col) const { return sg()->horizontalHeaderItem(col)->text(); }
    QString cell(int row, int col) const
    {
        // Cells that were never filled have no item. They read as an empty string, so column()
        // treats unfilled and empty cells alike.
        const QTableWidgetItem *item = sg()->item(row, col);
        return item ? item->text() : QString();
    }
    QStringList column(int col) const
    {
        QStringList texts;
        for (int r = 0; r < sg()->rowCount(); ++r)
            texts << cell(r, col);
        return texts;
    }
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < cb()->count(); ++i)
            texts << cb()->itemText(i);
        return texts;
    }
    // Passes the main window's store, activity number, title and subtitle, the same arguments the
    // main window hands over when it opens the view.
    void setActivity() const
    {
        TfrmWin *win = AppWindows::main();
        const Activity activity = win->currentActivity();
        view()->setActivity(&win->store(), win->activityNo(), activity.title, activity.subtitle);
    }
    /// Opens the results window on the main window's activity, as the main window does.
    bool open() const
    {
        setActivity();
        view()->show();
        // Waits for the window to be exposed so that geometry, grabs and mouse clicks are valid.
        // It returns false if exposure does not happen in time.
        return QTest::qWaitForWindowExposed(view());
    }
    void reopen() const
    {
        // Hiding first makes the next show a fresh opening. Unlike open(), this does not wait for
        // exposure.
        view()->hide();
        setActivity();
        view()->show();
    }
    /// The operator picks entry i of the run chooser.
    void choose(int i) const
    {
        cb()->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, which Qt emits only on user interaction,
        // so the signal is emitted by hand to act as the operator would.
        emit cb()->activated(i);
    }
    void clickRow(int row) const
    {
        // Clicks the centre of the winner cell in column 2 of the given row, inside the grid's
        // viewport, where item rectangles are measured.
        QTest::mouseClick(sg()->viewport(), Qt::LeftButton, {}, sg()->visualItemRect(sg()->item(row, 2)).center());
    }
    /// A finished run of three classes, two winners each, drawn from the last class to the first.
    int sixWinnerRun(const QString &btime, const QString &tag) const
    {
        const int run = insertRun(db(), 1, btime);
        const QString classes[] = {QStringLiteral("一等奖"), QStringLiteral("二等奖"), QStringLiteral("三等奖")};
        // Winners go in from class 2 down to class 0, and within a class winner 1 before winner 2.
        // A view showing class 0 first with "-0-2" on top has therefore sorted the rows rather
        // than kept insertion order.
        for (int c = 2; c >= 0; --c)
            for (int w = 1; w <= 2; ++w)
                insertWinner(
                    db(), run, c, classes[c], QStringLiteral("D:\\photos\\%1-%2-%3.jpg").arg(tag).arg(c).arg(w));
        return run;
    }
};

// The exact text expected in the delete confirmation box.
const QString kConfirm = QStringLiteral("确定要删除此次开奖记录吗？删除后不能恢复！");

} // namespace

class TestFrmview : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function. Test mode keeps the dialogs from blocking, and cleared
    // histories make each test's counts start at zero.
    void init()
    {
        MessageBox::setTestMode(true);
        MessageBox::clearHistory();
        SaveDialog::setTestMode(true);
        SaveDialog::clearHistory();
        PrintDialog::setTestMode(true);
        PrintDialog::clearHistory();
    }
    void activityWithoutRuns();
    void runShownByClassNewestFirst();
    void deletingNewestOfThreeRuns();
    void deletingOpenRunEndsIt_data();
    void deletingOpenRunEndsIt();
    void photoPreview();
    void damagedPhotoInPreview_data();
    void damagedPhotoInPreview();
    void exportsOfTheRunShown();
    void reportAndPrintOfTheRunShown();
    void buttonsSideBySide();
    void absentWinnerMarked();
};

void TestFrmview::activityWithoutRuns()
{
    Fixture f;
    QVERIFY(f.created);
    // Another activity's run is not this activity's.
    insertWinner(f.db(), insertRun(f.db(), 2, QStringLiteral("2027-01-05 09:07:03")), 0, QStringLiteral("一等奖"),
        QStringLiteral("x.jpg"));
    QVERIFY(f.open());

    QCOMPARE(f.view()->windowTitle(), QStringLiteral("查看抽奖结果"));
    QCOMPARE(f.view()->size(), QSize(969, 538));
    QCOMPARE(f.cb()->count(), 0);
    QVERIFY(f.view()->runIds().isEmpty());
    // With no run the column 1 header has four leading spaces; once a run is shown it has one.
    QCOMPARE(f.header(1), QStringLiteral("    奖项"));
    QCOMPARE(f.header(2), QStringLiteral("中奖人"));
    QCOMPARE(f.sg()->rowCount(), 0);
    QVERIFY(!f.child<QWidget>("Panel1")->isVisible());

    // With no run loaded, every action button must do nothing: no message box, no save dialog and
    // no print dialog.
    for (const char *b : {"RzBitBtn4", "RzBitBtn1", "RzBitBtn2", "btnReport", "btnPrint"})
        f.button(b)->click();
    QVERIFY(MessageBox::history().isEmpty());
    QVERIFY(SaveDialog::history().isEmpty());
    QCOMPARE(PrintDialog::shownCount(), 0);

    // The window is hidden so that exec opens it again as a modal dialog. The zero-delay timer
    // queues the click to run inside exec's event loop, and that click must end it with Accepted.
    f.view()->hide();
    QTimer::singleShot(0, f.view(), [&f] { f.button("RzBitBtn3")->click(); });
    QCOMPARE(f.view()->exec(), int(QDialog::Accepted));
}

void TestFrmview::runShownByClassNewestFirst()
{
    Fixture f;
    const int older = f.sixWinnerRun(QStringLiteral("2027-01-05 09:07:03"), QStringLiteral("old"));
    const int newer = f.sixWinnerRun(QStringLiteral("2027-01-06 19:30:00"), QStringLiteral("new"));
    QVERIFY(f.open());

    // Entries are listed newest first, and runIds lists the run ids in the same order as the
    // entries.
    QCOMPARE(f.entries(),
        (QStringList{QStringLiteral("开奖时间:2027-01-06 19:30:00"), QStringLiteral("开奖时间:2027-01-05 09:07:03")}));
    QCOMPARE(f.view()->runIds(), (QList<int>{newer, older}));
    QCOMPARE(f.cb()->currentIndex(), 0);
    QCOMPARE(f.header(1), QStringLiteral(" 奖项"));
    QCOMPARE(f.header(2), QStringLiteral("中奖人"));
    QCOMPARE(f.sg()->columnWidth(0), 20);
    QCOMPARE(f.sg()->columnWidth(1), 154);
    QCOMPARE(f.sg()->columnWidth(2), 473);
    QCOMPARE(f.column(0), QStringList(6, QString()));
    // The class name, with one leading space, appears only on the first row of each class. Later
    // rows of the same class are left blank.
    QCOMPARE(f.column(1), (QStringList{" 一等奖", "", " 二等奖", "", " 三等奖", ""}));
    // Within a class the later-inserted winner comes first, so "-2" precedes "-1".
    QCOMPARE(f.column(2),
        (QStringList{"D:\\photos\\new-0-2.jpg", "D:\\photos\\new-0-1.jpg", "D:\\photos\\new-1-2.jpg",
            "D:\\photos\\new-1-1.jpg", "D:\\photos\\new-2-2.jpg", "D:\\photos\\new-2-1.jpg"}));

    // Entry 1 is the older run; its top row comes from the "old" set.
    f.choose(1);
    QCOMPARE(f.cell(0, 2), QStringLiteral("D:\\photos\\old-0-2.jpg"));
    QCOMPARE(f.sg()->rowCount(), 6);

    // Every opening starts again from the newest run.
    f.reopen();
    QCOMPARE(f.cb()->currentIndex(), 0);
    QCOMPARE(f.cell(0, 2), QStringLiteral("D:\\photos\\new-0-2.jpg"));
}

void TestFrmview::deletingNewestOfThreeRuns()
{
    Fixture f;
    const int first = f.sixWinnerRun(QStringLiteral("2027-01-05 09:00:00"), QStringLiteral("r1"));
    const int second = f.sixWinnerRun(QStringLiteral("2027-01-05 10:00:00"), QStringLiteral("r2"));
    const int third = f.sixWinnerRun(QStringLiteral("2027-01-05 11:00:00"), QStringLiteral("r3"));
    QVERIFY(f.open());

    // Answering No keeps everything: three runs of six winners each still give 18 detail rows.
    MessageBox::setNextAnswer(MessageBox::No);
    f.button("RzBitBtn4")->click();
    QCOMPARE(f.cb()->count(), 3);
    QCOMPARE(queryInt(f.db(), QStringLiteral("select count(*) from w_rundetail")), 18);

    MessageBox::setNextAnswer(MessageBox::Yes);
    f.button("RzBitBtn4")->click();
    const auto shown = MessageBox::history();
    // Two boxes were shown, one answered No and one answered Yes. The second is checked for text,
    // caption, icon and buttons.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(1).text, kConfirm);
    QCOMPARE(shown.at(1).caption, OperatorTexts::confirmCaption());
    QCOMPARE(shown.at(1).icon, MessageBox::Warning);
    QCOMPARE(shown.at(1).buttons, MessageBox::Yes | MessageBox::No);

    QCOMPARE(queryInt(f.db(), QStringLiteral("select count(*) from w_run where id=%1").arg(third)), 0);
    QCOMPARE(queryInt(f.db(), QStringLiteral("select count(*) from w_rundetail where runid=%1").arg(third)), 0);
    QCOMPARE(f.entries(),
        (QStringList{QStringLiteral("开奖时间:2027-01-05 10:00:00"), QStringLiteral("开奖时间:2027-01-05 09:00:00")}));
    QCOMPARE(f.view()->runIds(), (QList<int>{second, first}));
    // After a deletion nothing is selected and the grid is empty. The header keeps its one-space
    // form because runs remain.
    QCOMPARE(f.cb()->currentIndex(), -1);
    QCOMPARE(f.sg()->rowCount(), 0);
    QCOMPARE(f.header(1), QStringLiteral(" 奖项"));

    // Nothing selected: exports, reports and deletion do nothing.
    MessageBox::clearHistory();
    for (const char *b : {"RzBitBtn1", "RzBitBtn2", "RzBitBtn4", "btnReport", "btnPrint"})
        f.button(b)->click();
    QVERIFY(SaveDialog::history().isEmpty());
    QCOMPARE(PrintDialog::shownCount(), 0);
    QVERIFY(MessageBox::history().isEmpty());

    // The entries still lead to their own runs.
    f.choose(1);
    QCOMPARE(f.cell(5, 2), QStringLiteral("D:\\photos\\r1-2-1.jpg"));
    f.choose(0);
    QCOMPARE(f.cell(5, 2), QStringLiteral("D:\\photos\\r2-2-1.jpg"));
    // Deleting the selected second run leaves only the first, with all six of its detail rows.
    MessageBox::setNextAnswer(MessageBox::Yes);
    f.button("RzBitBtn4")->click();
    QCOMPARE(queryInt(f.db(), QStringLiteral("select count(*) from w_run")), 1);
    QCOMPARE(queryInt(f.db(), QStringLiteral("select id from w_run")), first);
    QCOMPARE(queryInt(f.db(), QStringLiteral("select count(*) from w_rundetail where runid=%1").arg(first)), 6);
    QCOMPARE(f.view()->runIds(), QList<int>{first});
    QCOMPARE(f.entries(), QStringList{QStringLiteral("开奖时间:2027-01-05 09:00:00")});
}

void TestFrmview::deletingOpenRunEndsIt_data()
{
    QTest::addColumn<bool>("deleteOpenRun");
    QTest::newRow("open run deleted") << true;
    QTest::newRow("finished run deleted") << false;
}

void TestFrmview::deletingOpenRunEndsIt()
{
    QFETCH(bool, deleteOpenRun);
    Fixture f;
    TfrmWin *win = AppWindows::main();
    const int finished = f.sixWinnerRun(QStringLiteral("2027-01-05 09:00:00"), QStringLiteral("done"));
    // The open run: the last class is done, the second of three is being drawn.
    const int open = insertRun(f.db(), 1, QStringLiteral("2027-01-05 10:00:00"), 1, 0);
    insertWinner(f.db(), open, 2, QStringLiteral("三等奖"), QStringLiteral("D:\\photos\\o1.jpg"));
    // Row 1 of w_bingo points at the open run, as the main window's saved draw state.
    QVERIFY(exec(f.db(), QStringLiteral("update w_bingo set runid=%1 where id=1").arg(open)));
    // The main window's run state and state line are set to match the open run, so the test can
    // see whether deleting it resets them.
    win->setRunState({1, 0});
    win->setStateLine(DrawTexts::stateRunning(QStringLiteral("二等奖"), 0), OperatorTexts::continueCaption());
    QVERIFY(f.open());

    // Entry 0 selects the open run, entry 1 the finished one.
    f.choose(deleteOpenRun ? 0 : 1);
    MessageBox::setNextAnswer(MessageBox::Yes);
    f.button("RzBitBtn4")->click();
    QCOMPARE(
        queryInt(f.db(), QStringLiteral("select count(*) from w_run where id=%1").arg(deleteOpenRun ? open : finished)),
        0);

    // What the next draw finds: with no open run in the window and runid -1 it starts a new run
    // rather than taking the newest remaining (finished) run for the open one.
    const int runid = queryInt(f.db(), QStringLiteral("select runid from w_bingo where id=1"));
    const QString state = child<QLabel>(win, "lblState")->text();
    const QString start = child<QPushButton>(win, "btnStart")->text();
    // Deleting the open run resets the draw: runid -1, class -1, count 0, the "no run" state text
    // and the starting caption. Deleting the finished run leaves all of them as they were.
    if (deleteOpenRun) {
        QCOMPARE(runid, -1);
        QCOMPARE(win->runState().curClass, -1);
        QCOMPARE(win->runState().curBingoNum, 0);
        QCOMPARE(state, OperatorTexts::stateNoRun());
        QCOMPARE(start, DrawTexts::mainStartCaption());
    } else {
        QCOMPARE(runid, open);
        QCOMPARE(win->runState().curClass, 1);
        QCOMPARE(start, OperatorTexts::continueCaption());
    }
}

void TestFrmview::photoPreview()
{
    Fixture f;
    const QString a = f.dir.file(QStringLiteral("照片a.jpg"));
    const QString b = f.dir.file(QStringLiteral("b.bmp"));
    const QString bad = f.dir.file(QStringLiteral("bad.jpg"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QVERIFY(photo.save(a));
    photo = QImage(20, 50, QImage::Format_RGB32);
    photo.fill(Qt::darkMagenta);
    QVERIFY(photo.save(b));
    // A file with a picture's extension but text content, so it cannot be decoded.
    QVERIFY(writeAll(bad, "not a picture"));
    // Shown newest first: a, a moved photo, an empty winner, b (stored with backslashes), bad.
    const int run = insertRun(f.db(), 1, QStringLiteral("2027-01-05 09:00:00"));
    // Winners are inserted in reverse of display order. Rows end up as 0 = a, 1 = moved.jpg (never
    // created), 2 = empty path, 3 = b with backslashes, 4 = bad.
    for (const QString &p : {bad, QString(b).replace(QLatin1Char('/'), QLatin1Char('\\')), QString(),
             f.dir.file(QStringLiteral("moved.jpg")), a})
        insertWinner(f.db(), run, 0, QStringLiteral("一等奖"), p);
    QVERIFY(f.open());
    QWidget *panel = f.child<QWidget>("Panel1");
    QLabel *image = f.child<QLabel>("Image1");
    auto shownSize = [image] { return image->pixmap().size(); };

    // A photo that does not exist leaves the panel hidden and, as the later history count shows,
    // raises no message.
    f.clickRow(1);
    QVERIFY(!panel->isVisible());
    // A click on the header row picks no winner and must not open the panel.
    QTest::mouseClick(f.sg()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(200, 5));
    QVERIFY(!panel->isVisible());

    // The photo is shown as large as the panel allows, centred, in its own proportions.
    auto *preview = qobject_cast<PhotoPreview *>(image);
    QVERIFY(preview);
    // Checks that the drawn rectangle fits the contents area, touches one pair of its edges, and
    // keeps the photo's ratio. For example, 40x30 drawn as 400x300 gives 400*30 - 300*40 = 0. The
    // tolerance max(w,h) allows about one pixel of rounding. The rectangle must also be centred to
    // within a pixel and show the photo's colour at its centre, within 24 per channel.
    auto keepsProportions = [&](QSize photo, const QColor &colour) {
        const QRect area = preview->contentsRect();
        const QRect r = preview->photoRect();
        QVERIFY(area.contains(r));
        QVERIFY(r.width() == area.width() || r.height() == area.height());
        QVERIFY2(qAbs(r.width() * photo.height() - r.height() * photo.width()) <= qMax(photo.width(), photo.height()),
            qPrintable(QStringLiteral("%1 x %2").arg(r.width()).arg(r.height())));
        QVERIFY(qAbs(r.center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(r.center().y() - area.center().y()) <= 1);
        const QImage shown = preview->grab().toImage();
        const auto near = [&](QPoint at) {
            const QColor c = shown.pixelColor(at);
            return qAbs(c.red() - colour.red()) < 24 && qAbs(c.green() - colour.green()) < 24
                && qAbs(c.blue() - colour.blue()) < 24;
        };
        QVERIFY(near(r.center()));
        // Where the photo does not reach, the panel shows.
        const QPoint beside = r.width() < area.width() ? QPoint(area.left() + 1, r.center().y())
                                                       : QPoint(r.center().x(), area.top() + 1);
        // If the photo fills the area in both directions, the point lies inside it and there is
        // nothing to compare.
        if (!r.contains(beside))
            QVERIFY(!near(beside));
    };
    f.clickRow(0);
    QVERIFY(panel->isVisible());
    // The pixmap keeps the photo's own size; scaling to the panel happens only when drawing.
    QCOMPARE(shownSize(), QSize(40, 30));
    keepsProportions(QSize(40, 30), QColor(Qt::darkCyan));
    // The moved photo and the empty path both leave the previous photo in place.
    f.clickRow(1);
    f.clickRow(2);
    QCOMPARE(shownSize(), QSize(40, 30));
    f.clickRow(3);
    // The path stored with backslashes still loads.
    QCOMPARE(shownSize(), QSize(20, 50));
    keepsProportions(QSize(20, 50), QColor(Qt::darkMagenta));
    // A larger window, a larger panel: still in proportion.
    f.view()->resize(f.view()->size() + QSize(300, 200));
    keepsProportions(QSize(20, 50), QColor(Qt::darkMagenta));

    // An undecodable file brings one error box and keeps the photo already shown.
    f.clickRow(4);
    QCOMPARE(MessageBox::history().size(), 1);
    QCOMPARE(MessageBox::history().at(0).caption, OperatorTexts::errorCaption());
    QCOMPARE(shownSize(), QSize(20, 50));

    // Once shown, the panel stays for later openings, with its photo.
    f.reopen();
    QVERIFY(panel->isVisible());
    QCOMPARE(shownSize(), QSize(20, 50));
}

void TestFrmview::damagedPhotoInPreview_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Every third pixel gets a gradient, so the JPEG carries real compressed image data and
    // cutting it in half truncates that data.
    QImage photo(320, 240, QImage::Format_RGB32);
    photo.fill(Qt::darkYellow);
    for (int y = 0; y < 240; y += 3)
        for (int x = 0; x < 320; x += 3)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, 40));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(photo.save(&buffer, "JPG"));
    const QByteArray gif = solidGif(QSize(200, 150), qRgb(10, 20, 30));
    QTest::newRow("JPEG cut in its image data") << "cut.jpg" << jpeg.left(jpeg.size() / 2);
    QTest::newRow("GIF cut in its image data") << "cut.gif" << gif.left(gif.size() / 2);
    // An empty file and a run of one repeated byte are the other damaged forms.
    QTest::newRow("zero-byte GIF") << "empty.gif" << QByteArray();
    QTest::newRow("random bytes") << "noise.jpg" << QByteArray(5000, '\x9c');
}

void TestFrmview::damagedPhotoInPreview()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    Fixture f;
    const QString good = f.dir.file(QStringLiteral("good.jpg"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QVERIFY(photo.save(good));
    QVERIFY(writeAll(f.dir.file(name), bytes));
    const int run = insertRun(f.db(), 1, QStringLiteral("2027-01-05 09:00:00"));
    QVERIFY(insertWinner(f.db(), run, 0, QStringLiteral("一等奖"), f.dir.file(name)));
    QVERIFY(insertWinner(f.db(), run, 0, QStringLiteral("一等奖"), good));
    QVERIFY(f.open());
    QLabel *image = f.child<QLabel>("Image1");

    // The good photo was inserted last, so it is row 0 and is loaded first.
    f.clickRow(0);
    QCOMPARE(image->pixmap().size(), QSize(40, 30));
    // The operator is told the photo cannot be shown; the window goes on with the photo it had.
    f.clickRow(1);
    QCOMPARE(MessageBox::history().size(), 1);
    QCOMPARE(MessageBox::history().at(0).caption, OperatorTexts::errorCaption());
    // The message names the damaged file by its native path.
    QVERIFY(MessageBox::history().at(0).text.contains(QDir::toNativeSeparators(f.dir.file(name))));
    QCOMPARE(image->pixmap().size(), QSize(40, 30));
}

void TestFrmview::exportsOfTheRunShown()
{
    Fixture f;
    const int run = insertRun(f.db(), 1, QStringLiteral("2027-01-05 09:00:00"));
    // Class 1 goes in first and, within class 0, 0012 before 0007. The export must list class 0
    // first, newest winner first.
    insertWinner(f.db(), run, 1, QStringLiteral("二等奖"), QStringLiteral("D:\\photos\\0003.jpg"));
    insertWinner(f.db(), run, 0, QStringLiteral("一等奖"), QStringLiteral("D:\\photos\\0012.jpg"));
    insertWinner(f.db(), run, 0, QStringLiteral("一等奖"), QStringLiteral("D:\\photos\\0007.jpg"));
    QVERIFY(f.open());

    SaveDialog::setNextFileName(f.dir.file(QStringLiteral("结果")));
    f.button("RzBitBtn1")->click();
    // ".txt" is appended to the chosen name. The file holds a heading line per class followed by
    // its winners, with CRLF line endings, and is compared as raw encoded bytes.
    QCOMPARE(readAll(f.dir.file(QStringLiteral("结果.txt"))),
        QByteArray("====== \xD2\xBB\xB5\xC8\xBD\xB1 ======\r\nD:\\photos\\0007.jpg\r\nD:\\photos\\0012.jpg\r\n"
                   "====== \xB6\xFE\xB5\xC8\xBD\xB1 ======\r\nD:\\photos\\0003.jpg\r\n"));

    // A name already ending in ".XLS", in any case, is used as given, with no second extension.
    SaveDialog::setNextFileName(f.dir.file(QStringLiteral("结果.XLS")));
    f.button("RzBitBtn2")->click();
    // The file must begin with the expected signature bytes.
    QVERIFY(readAll(f.dir.file(QStringLiteral("结果.XLS"))).startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    QVERIFY(!QFile::exists(f.dir.file(QStringLiteral("结果.XLS.xls"))));

    // One save dialog per export, each with its own name and filter.
    const auto asked = SaveDialog::history();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).name, QStringLiteral("sdtxt"));
    QCOMPARE(asked.at(0).filter, QStringLiteral("文本文件(*.txt)"));
    QCOMPARE(asked.at(1).name, QStringLiteral("sdXls"));
    QCOMPARE(asked.at(1).filter, QStringLiteral("Excel文件(*.xls)"));
    QVERIFY(MessageBox::history().isEmpty());

    // Cancelled: nothing written. Unwritable: the operator is told.
    const QStringList before = QDir(f.dir.path()).entryList(QDir::Files);
    SaveDialog::setNextCancel();
    f.button("RzBitBtn1")->click();
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), before);
    // The folder "missing" does not exist, so the write fails and exactly one error box is shown.
    SaveDialog::setNextFileName(f.dir.file(QStringLiteral("missing/结果")));
    f.button("RzBitBtn2")->click();
    QCOMPARE(MessageBox::history().size(), 1);
    QCOMPARE(MessageBox::history().at(0).caption, OperatorTexts::errorCaption());
}

void TestFrmview::reportAndPrintOfTheRunShown()
{
    Fixture f;
    TfrmWin *win = AppWindows::main();
    // The title as the operator has typed it, not yet saved.
    child<QLineEdit>(win, "edtTitle")->setText(QStringLiteral("春节联欢会"));
    child<QLineEdit>(win, "edtSubTitle")->setText(QStringLiteral("幸运大抽奖"));
    // The older run's winner must not reach the report of the newer run shown.
    const int older = insertRun(f.db(), 1, QStringLiteral("2027-01-05 09:00:00"));
    insertWinner(f.db(), older, 0, QStringLiteral("一等奖"), f.dir.file(QStringLiteral("旧人.jpg")));
    const int run = insertRun(f.db(), 1, QStringLiteral("2027-01-06 19:30:00"));
    const QStringList names{QStringLiteral("马超"), QStringLiteral("黄磊"), QStringLiteral("周婷")};
    for (int i = 0; i < names.size(); ++i) {
        QImage photo(60 + 20 * i, 80, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(100 * i, 150, 200));
        QVERIFY(photo.save(f.dir.file(names.at(i) + QStringLiteral(".jpg"))));
        // The third winner is class 0 and the other two are class 1, so the report has two class
        // sections.
        insertWinner(f.db(), run, i == 2 ? 0 : 1, i == 2 ? QStringLiteral("一等奖") : QStringLiteral("二等奖"),
            f.dir.file(names.at(i) + QStringLiteral(".jpg")));
    }
    QVERIFY(f.open());
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // pdftotext writes the extracted text to standard output when given "-"; the wait is capped at
    // 60 seconds.
    auto textOf = [&pdftotext](const QString &pdf) {
        QProcess p;
        p.start(pdftotext, {pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };

    // The report: ".pdf" appended as the exports append theirs; cancelled, nothing written.
    SaveDialog::setNextCancel();
    f.button("btnReport")->click();
    SaveDialog::setNextFileName(f.dir.file(QStringLiteral("报告")));
    f.button("btnReport")->click();
    SaveDialog::setNextFileName(f.dir.file(QStringLiteral("副本.Pdf")));
    f.button("btnReport")->click();
    SaveDialog::setNextFileName(f.dir.file(QStringLiteral("missing/报告")));
    f.button("btnReport")->click();
    const auto asked = SaveDialog::history();
    QCOMPARE(asked.size(), 4);
    for (const auto &a : asked) {
        QCOMPARE(a.name, QStringLiteral("sdPdf"));
        QCOMPARE(a.filter, QStringLiteral("PDF文件(*.pdf)"));
    }
    // Only two PDFs exist, so the cancelled and failed attempts wrote nothing.
    QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.Pdf")}, QDir::Files),
        (QStringList{QStringLiteral("副本.Pdf"), QStringLiteral("报告.pdf")}));
    QVERIFY(readAll(f.dir.file(QStringLiteral("报告.pdf"))).startsWith("%PDF"));
    QCOMPARE(MessageBox::history().size(), 1);
    QCOMPARE(MessageBox::history().at(0).caption, OperatorTexts::errorCaption());
    QVERIFY(MessageBox::history().at(0).text.contains(QStringLiteral("missing")));

    // Printing: the print dialog decides; cancelled, nothing printed.
    PrintDialog::setNextCancel();
    f.button("btnPrint")->click();
    PrintDialog::setNextAccept(f.dir.file(QStringLiteral("printed.pdf")));
    f.button("btnPrint")->click();
    QCOMPARE(PrintDialog::shownCount(), 2);
    QVERIFY(readAll(f.dir.file(QStringLiteral("printed.pdf"))).startsWith("%PDF"));
    QCOMPARE(MessageBox::history().size(), 1);

    // Everything above has already been checked, so only the read-back of page text is skipped.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: the pages were not read back");
    for (const QString &pdf : {f.dir.file(QStringLiteral("报告.pdf")), f.dir.file(QStringLiteral("printed.pdf"))}) {
        const QString text = textOf(pdf);
        for (const QString &expected :
            QStringList{QStringLiteral("春节联欢会"), QStringLiteral("幸运大抽奖"),
                QStringLiteral("2027-01-06 19:30:00"), QStringLiteral("一等奖"), QStringLiteral("二等奖")}
                + names)
            QVERIFY2(text.contains(expected), qPrintable(expected));
        QVERIFY(!text.contains(QStringLiteral("旧人")));
    }
}

void TestFrmview::buttonsSideBySide()
{
    Fixture f;
    QVERIFY(f.open());
    QCOMPARE(f.button("btnReport")->text(), QStringLiteral("生成报告"));
    QCOMPARE(f.button("btnPrint")->text(), QStringLiteral("打印"));
    // The report buttons follow the exports; nothing in the top panel overlaps, all of it shows.
    QCOMPARE(f.button("btnReport")->geometry().left() > f.button("RzBitBtn2")->geometry().right(), true);
    QCOMPARE(f.button("btnPrint")->geometry().left() > f.button("btnReport")->geometry().right(), true);
    const QWidget *panel = f.child<QWidget>("RzPanel1");
    const QList<QWidget *> controls = panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Exactly eight direct children of the top panel; each must lie within it and none may overlap
    // another.
    QCOMPARE(controls.size(), 8);
    for (const QWidget *a : controls) {
        QVERIFY2(panel->rect().contains(a->geometry()), qPrintable(a->objectName()));
        for (const QWidget *b : controls)
            QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                qPrintable(a->objectName() + QLatin1Char('/') + b->objectName()));
    }
    // The new buttons show their icon and text whole.
    for (const char *name : {"btnReport", "btnPrint"}) {
        QPushButton *b = f.button(name);
        // A width at least the size hint means neither icon nor text is clipped.
        QVERIFY2(b->sizeHint().width() <= b->width(),
            qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(b->sizeHint().width()).arg(b->width())));
    }
}

void TestFrmview::absentWinnerMarked()
{
    Fixture f;
    const QString absent = f.dir.file(QStringLiteral("不在场.jpg"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QVERIFY(photo.save(absent));
    const int run = insertRun(f.db(), 1, QStringLiteral("2027-01-05 09:00:00"));
    insertWinner(f.db(), run, 0, QStringLiteral("一等奖"), QStringLiteral("D:\\photos\\0003.jpg"));
    insertWinner(f.db(), run, 0, QStringLiteral("一等奖"), absent);
    // The row just inserted, the one with the real photo, has the highest id, so only it is marked
    // absent.
    QVERIFY(exec(f.db(),
        QStringLiteral("update w_rundetail set absent=1 where id=(select max(id) from "
                       "w_rundetail)")));
    insertWinner(f.db(), run, 0, QStringLiteral("一等奖"), QStringLiteral("D:\\photos\\0009.jpg"));
    QVERIFY(f.open());

    // The marked winner shows its path followed by the absent mark, in the middle row since rows
    // run newest first.
    QCOMPARE(f.column(2),
        QStringList({QStringLiteral("D:\\photos\\0009.jpg"), absent + DrawTexts::absentMark(),
            QStringLiteral("D:\\photos\\0003.jpg")}));
    // The mark is not part of the photo's name: the preview still finds the photo.
    f.clickRow(1);
    QVERIFY(f.child<QWidget>("Panel1")->isVisible());
    QCOMPARE(f.child<QLabel>("Image1")->pixmap().size(), QSize(40, 30));

    SaveDialog::setNextFileName(f.dir.file(QStringLiteral("结果.txt")));
    f.button("RzBitBtn1")->click();
    QCOMPARE(readAll(f.dir.file(QStringLiteral("结果.txt"))).split('\n').at(2),
        TextCodec::toGbk(absent + DrawTexts::absentMark() + QLatin1Char('\r')));
    QVERIFY(MessageBox::history().isEmpty());
}

QTEST_MAIN(TestFrmview)
#include "tst_frmview.moc"
