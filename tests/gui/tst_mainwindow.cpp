/*
 * Qt Test cases that drive the main activity window through the object names of its child widgets
 * and then check the controls, the window's in-memory prize classes or rows queried from the
 * store. Message boxes, file dialogs, font dialogs and the photo chooser run in test mode: answers
 * are queued before a click, and every request is recorded in a history that the tests read back.
 * Each test gets a fresh temporary program folder and a fresh set of application windows from
 * init, and cleanup tears them down. Switching tabs changes the loaded activity and saves the one
 * being left, so many tests switch away and back to prove a value was stored and reloaded.
 */
#include "DrawDriver.h"
#include "OperatorTexts.h"
#include "RunRows.h"
#include "TestSupport.h"
#include "Widgets.h"
#include "activity/FontDescriptor.h"
#include "activity/PrizeClasses.h"
#include "dialogs/DialogSeam.h"
#include "dialogs/FileDialog.h"
#include "dialogs/FontDialog.h"
#include "dialogs/MessageBox.h"
#include "draw/DrawTexts.h"
#include "drawwindow/TfrmRun.h"
#include "mainwindow/TfrmPhotoList.h"
#include "mainwindow/TfrmWin.h"
#include "photos/Candidates.h"
#include "platform/AppDir.h"
#include "shell/AppWindows.h"
#include "store/Store.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ld;
using namespace ld::gui;
using namespace ld::test;

// Each private slot is one test case; Qt Test calls init before each one and cleanup after it, and
// a slot ending in _data supplies the rows for the slot of the same name.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void settingsSurviveTabSwitch();
    void reorderedClassesStoredInOrder();
    void closingSaves();
    void runStateOnLoad();
    void startRefusals();
    void clear();
    void presetFileKeys();
    void addAndDeleteClasses();
    void classChangesDuringRun();
    void classEditorFields();
    void fontButtons();
    void photoFolderChooser();
    void filePickers();
    void layoutFollowsWindowSize();
    void damagedActivityRowLoads();
    void heldButtonsOpenOneBoxPerPress_data();
    void heldButtonsOpenOneBoxPerPress();
    void longValuesKeptWhole();
    void typingLimits_data();
    void typingLimits();
    void descriptionLimit();
    void wheelTurnsOnlyFocusedControls();
    void rehearsalBeforeDraw();
    void photoChooserLooks();

private:
    // Looks up a child widget of the main window by object name, so every test depends on these
    // names, not on the widgets' positions.
    template <typename T>
    T *w(const char *name) const
    {
        return child<T>(m_win, name);
    }
    // The window's own connection, so queries see exactly what the window has written and nothing
    // it still holds only in its controls.
    QSqlDatabase db() const { return m_win->store().database(); }
    // Tab index n holds activity n + 1, as the tests that follow show; changing it saves the
    // current activity and loads the other.
    void selectTab(int index) { w<QTabBar>("tc")->setCurrentIndex(index); }
    // First-column text of each top-level row of the class list, in on-screen order.
    QStringList listNames() const
    {
        QStringList names;
        auto *tv = w<QTreeWidget>("tvClass");
        for (int i = 0; i < tv->topLevelItemCount(); ++i)
            names << tv->topLevelItem(i)->text(0);
        return names;
    }
    void selectRow(int row)
    {
        auto *tv = w<QTreeWidget>("tvClass");
        tv->setCurrentItem(tv->topLevelItem(row));
    }
    // Gives -1 when no row is current, which the tests use to check that deleting the last class
    // leaves nothing selected.
    int selectedRow() const
    {
        auto *tv = w<QTreeWidget>("tvClass");
        return tv->currentItem() ? tv->indexOfTopLevelItem(tv->currentItem()) : -1;
    }
    // Rows come back as "classid:classname" in row-id order, so a test can check both the stored
    // class numbers and the order they were written in.
    QStringList storedClasses(int mid) const
    {
        return joinedRows(db(),
            QStringLiteral("select classid, classname from w_bingoclass where mid=%1 order by id").arg(mid),
            QLatin1Char(':'));
    }
    // An empty history yields a blank record with no icon and no buttons, so a comparison fails on
    // its values instead of calling last() on an empty list.
    MessageBox::Shown lastBox() const
    {
        const auto h = MessageBox::history();
        return h.isEmpty() ? MessageBox::Shown{QString(), QString(), MessageBox::NoIcon, 0} : h.last();
    }
    // The folder is created first because QImage::save does not create folders. Every file p0.jpg
    // … p(count-1).jpg holds the same 64×48 gradient picture; calling again with a larger count
    // rewrites the old files and adds new ones, so 1 then 15 leaves exactly 15 pictures.
    void makePictures(const QString &folder, int count)
    {
        QDir().mkpath(m_dir->file(folder));
        QImage photo(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
        }
        for (int i = 0; i < count; ++i)
            photo.save(m_dir->file(QStringLiteral("%1/p%2.jpg").arg(folder).arg(i)), "JPG");
    }
    // Every box, file dialog and font dialog asked for so far.
    static int dialogsAsked()
    {
        // Font dialogs are counted by their presets, one per opening, so a before/after difference
        // of this sum counts every dialog of any kind that one action opened.
        return int(MessageBox::history().size() + FileDialog::history().size() + FontDialog::presets().size());
    }

    // Owns the temporary program folder; cleanup resets it only after the windows are destroyed,
    // so the windows and their store go before the folder does.
    std::unique_ptr<TempAppDir> m_dir;
    // Not owned: taken from AppWindows::main in init and only cleared in cleanup.
    TfrmWin *m_win = nullptr;
};

// All four dialog seams are switched to test mode and their histories emptied before the windows
// are created, so anything shown during creation is recorded, and each test sees only its own
// requests.
void TestMainWindow::init()
{
    m_dir = std::make_unique<TempAppDir>();
    MessageBox::setTestMode(true);
    MessageBox::clearHistory();
    FontDialog::setTestMode(true);
    FontDialog::clearHistory();
    FileDialog::setTestMode(true);
    FileDialog::clearHistory();
    TfrmPhotoList::setTestMode(true);
    TfrmPhotoList::clearHistory();
    // A failed QVERIFY here ends this test case before m_win is set.
    QVERIFY(AppWindows::createAll());
    m_win = AppWindows::main();
}

void TestMainWindow::cleanup()
{
    // The hook set in heldButtonsOpenOneBoxPerPress captures that test's local counters by
    // reference; clearing it here keeps it from running after those locals are gone.
    DialogSeamShowing::whileShown = nullptr;
    AppWindows::destroyAll();
    m_win = nullptr;
    m_dir.reset();
}

// Changes every setting of activity 1, leaves for activity 2 (whose different title proves a load
// happened) and comes back to check what was saved and reloaded.
void TestMainWindow::settingsSurviveTabSwitch()
{
    QCOMPARE(m_win->activityNo(), 1);
    QCOMPARE(w<QLineEdit>("edtTitle")->text(), QStringLiteral("年度盛典幸运大抽奖"));
    // Only song.wav is created, so the music paths that name it survive the reload while the
    // background and movie paths, which name no file, come back empty.
    QVERIFY(writeAll(m_dir->file("song.wav"), "x"));
    QDir().mkpath(m_dir->file("photos"));

    w<QLineEdit>("edtTitle")->setText(QStringLiteral("新的标题"));
    w<QLineEdit>("edtSubTitle")->setText(QStringLiteral("新的副标题"));
    w<QSpinBox>("sespeed")->setValue(77);
    w<QComboBox>("cbRebingo")->setCurrentIndex(1);
    w<QSpinBox>("seListWidth")->setValue(300);
    w<QComboBox>("cbPhotoSize")->setCurrentIndex(1);
    w<QCheckBox>("cbHidebtn")->setChecked(true);
    w<QCheckBox>("cbHideClassName")->setChecked(true);
    w<QLineEdit>("edtBkImg")->setText(QStringLiteral("gone.jpg"));
    w<QLineEdit>("edtmusic1")->setText(QStringLiteral("song.wav"));
    w<QLineEdit>("edtmusic2")->setText(m_dir->file("song.wav"));
    w<QLineEdit>("edtMovie")->setText(QStringLiteral("没有这个动画"));
    // The chooser's answer is queued before the click; the field shows it with native separators
    // at once, and after the reload it also carries a trailing folder separator.
    TfrmPhotoList::setNextAnswer(m_dir->file("photos"));
    w<QToolButton>("btnPersonList")->click();
    const QString folder = QDir::toNativeSeparators(m_dir->path() + QStringLiteral("photos"));
    QCOMPARE(w<QLineEdit>("edtPersonList")->text(), folder);
    // The font the dialog returns is built from descriptor text, so the title label can be
    // compared with that same text once the activity is reloaded.
    FontDialog::setNextAccept(TextToFont(QStringLiteral("0,\"Times New Roman\",255,30,0,1,0,0")));
    w<QToolButton>("btnTitleFont")->click();

    selectTab(1);
    QCOMPARE(m_win->activityNo(), 2);
    QCOMPARE(w<QLineEdit>("edtTitle")->text(), QStringLiteral("新春团拜会抽奖"));
    QCOMPARE(w<QTabBar>("tc")->currentIndex(), 1);
    selectTab(0);

    QCOMPARE(w<QLineEdit>("edtTitle")->text(), QStringLiteral("新的标题"));
    QCOMPARE(w<QLineEdit>("edtSubTitle")->text(), QStringLiteral("新的副标题"));
    QCOMPARE(w<QSpinBox>("sespeed")->value(), 77);
    QCOMPARE(w<QComboBox>("cbRebingo")->currentIndex(), 1);
    QCOMPARE(w<QSpinBox>("seListWidth")->value(), 300);
    QCOMPARE(w<QComboBox>("cbPhotoSize")->currentIndex(), 1);
    // Photo size index 1 hides the photo size panel.
    QVERIFY(!w<QFrame>("pnlphotosize")->isVisibleTo(m_win));
    QVERIFY(w<QCheckBox>("cbHidebtn")->isChecked());
    // This box was never touched; it must stay unchecked, so checked states do not leak from one
    // box into another.
    QVERIFY(!w<QCheckBox>("cbHidebingolist")->isChecked());
    QVERIFY(w<QCheckBox>("cbHideClassName")->isChecked());
    QCOMPARE(w<QLabel>("lblTitle")->text(), QStringLiteral("0,\"Times New Roman\",255,30,0,1,0,0"));
    // Paths of missing files come back empty; existing ones as they were typed.
    QCOMPARE(w<QLineEdit>("edtBkImg")->text(), QString());
    QCOMPARE(w<QLineEdit>("edtMovie")->text(), QString());
    QCOMPARE(w<QLineEdit>("edtmusic1")->text(), QStringLiteral("song.wav"));
    QCOMPARE(w<QLineEdit>("edtmusic2")->text(), m_dir->file("song.wav"));
    QCOMPARE(w<QLineEdit>("edtPersonList")->text(), folder + FolderSeparator());
    QCOMPARE(listNames(), QStringList({"特等奖", "一等奖", "二等奖", "三等奖"}));
    // The activity record the window keeps must hold the saved title too, not only the edit field.
    QCOMPARE(m_win->currentActivity().title, QStringLiteral("新的标题"));
}

// Button 8 moves the selected class up and button 9 moves it down. Trace: [A,B,C,D] with D
// selected, up twice gives [A,D,B,C] with row 1 selected, and the editor follows the moved class.
void TestMainWindow::reorderedClassesStoredInOrder()
{
    QCOMPARE(listNames(), QStringList({"特等奖", "一等奖", "二等奖", "三等奖"}));
    selectRow(3);
    w<QToolButton>("RzRapidFireButton8")->click();
    w<QToolButton>("RzRapidFireButton8")->click();
    QCOMPARE(listNames(), QStringList({"特等奖", "三等奖", "一等奖", "二等奖"}));
    QCOMPARE(selectedRow(), 1);
    QCOMPARE(w<QLineEdit>("edtClassname")->text(), QStringLiteral("三等奖"));
    QCOMPARE(w<QSpinBox>("seTotalNum")->value(), 4);
    // Up on the first row and down on the last change nothing.
    selectRow(0);
    w<QToolButton>("RzRapidFireButton8")->click();
    selectRow(3);
    w<QToolButton>("RzRapidFireButton9")->click();
    selectRow(2);
    w<QToolButton>("RzRapidFireButton9")->click();
    QCOMPARE(listNames(), QStringList({"特等奖", "三等奖", "二等奖", "一等奖"}));
    QCOMPARE(selectedRow(), 3);

    // Leaving activity 1 saves it, and the stored class numbers are renumbered 0 to 3 in the new
    // on-screen order.
    selectTab(2);
    QCOMPARE(storedClasses(1), QStringList({"0:特等奖", "1:三等奖", "2:二等奖", "3:一等奖"}));
    selectTab(0);
    QCOMPARE(listNames(), QStringList({"特等奖", "三等奖", "二等奖", "一等奖"}));
    // After reloading, the other fields of each class travel with its name: the moved class keeps
    // its 4 winners and its prize.
    QCOMPARE(m_win->prizeClasses().at(1).rec.TotalNum, 4);
    QCOMPARE(m_win->prizeClasses().at(3).rec.Prize, QStringLiteral("平板电脑"));
}

// Button 6 adds a class and RzBitBtn4 closes the window; closing must save the changed title and
// the fifth class, and close the store.
void TestMainWindow::closingSaves()
{
    w<QLineEdit>("edtTitle")->setText(QStringLiteral("关闭前改的"));
    w<QToolButton>("RzRapidFireButton6")->click();
    w<QPushButton>("RzBitBtn4")->click();
    QVERIFY(!m_win->store().isOpen());

    // A second Store opened after the window has closed its own reads what reached the database
    // file, not what one connection holds.
    Store check;
    QVERIFY(check.OpenDatabase());
    QCOMPARE(scalar(check.database(), "select title from w_bingo where id=1").toString(), QStringLiteral("关闭前改的"));
    QCOMPARE(queryInt(check.database(), "select count(*) from w_bingoclass where mid=1"), 5);
}

// Run 11 of activity 1 has one winner; run 12 of activity 3 has none.
void TestMainWindow::runStateOnLoad()
{
    // An open run of activity 1 with winners, and a run of activity 3 without any.
    for (const char *sql : {"insert into w_run(id,bingoid,btime,curclass,curbingonum) values(11,1,'',3,3)",
             "insert into w_rundetail(runid,classid,classname,bingoperson,personline) values(11,3,'三等奖','a',0)",
             "update w_bingo set runid=11 where id=1",
             "insert into w_run(id,bingoid,btime,curclass,curbingonum) values(12,3,'',0,0)",
             "update w_bingo set runid=12 where id=3"})
        QVERIFY2(exec(db(), QString::fromUtf8(sql)), sql);
    selectTab(1);
    // Once activity 2 is loaded, the winnerless run 12 is gone while run 11, which has a winner,
    // is kept.
    QCOMPARE(scalar(db(), "select count(*) from w_run where id=12").toInt(), 0);
    QCOMPARE(scalar(db(), "select count(*) from w_run where id=11").toInt(), 1);
    // Activity 3 now has no run: the state label, the start caption and curClass -1 all show that.
    selectTab(2);
    QCOMPARE(w<QLabel>("lblState")->text(), OperatorTexts::stateNoRun());
    QCOMPARE(w<QPushButton>("btnStart")->text(), DrawTexts::mainStartCaption());
    QCOMPARE(m_win->runState().curClass, -1);

    // Back on activity 1 the run's class and count are loaded and the start button offers to
    // continue.
    selectTab(0);
    QCOMPARE(m_win->runState().curClass, 3);
    QCOMPARE(m_win->runState().curBingoNum, 3);
    QCOMPARE(w<QLabel>("lblState")->text(), DrawTexts::stateRunning(QStringLiteral("三等奖"), 3));
    QCOMPARE(w<QPushButton>("btnStart")->text(), OperatorTexts::continueCaption());
}

// Clicks start in states that each hit one refusal, in the order the checks run: no classes, no
// photo folder, too few photos, and finally a state that gets past all of them.
void TestMainWindow::startRefusals()
{
    // Clearing first means the returned history holds only the boxes of this one click.
    auto start = [&] {
        MessageBox::clearHistory();
        w<QPushButton>("btnStart")->click();
        return MessageBox::history();
    };
    // An empty expected text skips the text comparison; the caller then checks parts of the text
    // itself.
    auto expectError = [&](const QList<MessageBox::Shown> &shown, const QString &text) {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).caption, OperatorTexts::errorCaption());
        QCOMPARE(shown.at(0).icon, MessageBox::Critical);
        if (!text.isEmpty())
            QCOMPARE(shown.at(0).text, text);
    };

    selectTab(1); // activity 2 has no classes and no photo folder
    // The refusal still saves the activity first, as the stored title proves.
    w<QLineEdit>("edtTitle")->setText(QStringLiteral("先保存"));
    expectError(start(), OperatorTexts::noClassesRefusal());
    QCOMPARE(scalar(db(), "select title from w_bingo where id=2").toString(), QStringLiteral("先保存"));

    w<QToolButton>("RzRapidFireButton6")->click();
    expectError(start(), OperatorTexts::noPhotoFolderRefusal());

    // One picture in the chosen folder: the refusal text now ends with the folder's photo count.
    makePictures(QStringLiteral("photos"), 1);
    TfrmPhotoList::setNextAnswer(m_dir->file("photos"));
    w<QToolButton>("btnPersonList")->click();
    // The refusal says what the folder holds.
    expectError(start(), QStringLiteral("没有抽奖名单，请先设置抽奖名单！\r照片文件夹中：照片 1 张"));

    makePictures(QStringLiteral("photos"), 15);
    w<QToolButton>("RzRapidFireButton6")->click(); // two classes of 10 winners: 20 > 15
    const auto tooMany = start();
    expectError(tooMany, QString());
    QVERIFY(tooMany.at(0).text.contains(QStringLiteral("20")) && tooMany.at(0).text.contains(QStringLiteral("15")));

    // Winners may win again: after the check of what the draw uses (its music is not there), the
    // draw window opens, modally.
    w<QComboBox>("cbRebingo")->setCurrentIndex(1);
    // closeModalWhenShown sets shownModal to the modal widget it closes, so the comparison below
    // proves the draw window opened.
    QWidget *shownModal = nullptr;
    closeModalWhenShown(this, shownModal);
    MessageBox::clearHistory();
    // Yes answers the rehearsal box that the music check shows; with winners allowed to win again,
    // 20 winners from 15 photos is no longer refused.
    MessageBox::setNextAnswer(MessageBox::Yes);
    w<QPushButton>("btnStart")->click();
    QCOMPARE(MessageBox::history().size(), 1);
    QCOMPARE(lastBox().caption, OperatorTexts::rehearsalCaption());
    QCOMPARE(shownModal, static_cast<QWidget *>(AppWindows::run()));
    // Start saved the changed rule before opening the draw.
    QCOMPARE(scalar(db(), "select rebingo from w_bingo where id=2").toInt(), 1);

    // Files that are no photos: a word before the draw opens, once for what the folder holds.
    QVERIFY(writeAll(m_dir->file("photos/名单.xlsx"), "x"));
    // Pass 0 queues Ok for the note about the .xlsx file and then Yes for the rehearsal box; pass
    // 1 queues only Yes, because the note is shown once for the same folder contents. Each pass
    // arms a new modal closer.
    for (int i = 0; i < 2; ++i) {
        closeModalWhenShown(this, shownModal);
        MessageBox::clearHistory();
        if (i == 0)
            MessageBox::setNextAnswer(MessageBox::Ok);
        MessageBox::setNextAnswer(MessageBox::Yes);
        w<QPushButton>("btnStart")->click();
        const auto shown = MessageBox::history();
        QCOMPARE(shownModal, static_cast<QWidget *>(AppWindows::run()));
        // Then the check of what the draw uses, as before.
        QCOMPARE(shown.size(), i == 0 ? 2 : 1);
        QCOMPARE(shown.last().caption, OperatorTexts::rehearsalCaption());
        if (i == 0) {
            QCOMPARE(shown.at(0).caption, OperatorTexts::infoCaption());
            QCOMPARE(shown.at(0).text,
                QStringLiteral("照片文件夹中：照片 15 张；另有 1 个文件不是可用的照片（.xlsx），它们不参加抽奖。"));
        }
    }
}

// clearNow clears the history and queues an answer only when one is given, so without one the box
// gets its default.
void TestMainWindow::clear()
{
    auto clearNow = [&](MessageBox::Button answer = MessageBox::NoButton) {
        MessageBox::clearHistory();
        if (answer != MessageBox::NoButton)
            MessageBox::setNextAnswer(answer);
        w<QPushButton>("btnClear")->click();
    };
    clearNow();
    QCOMPARE(lastBox().caption, OperatorTexts::infoCaption());
    QCOMPARE(lastBox().text, OperatorTexts::nothingToClear());
    // A window state naming no class still counts as nothing to clear, whatever winner count it
    // carries.
    m_win->setRunState({-1, 2});
    clearNow();
    QCOMPARE(lastBox().text, OperatorTexts::nothingToClear());

    for (const char *sql : {"insert into w_run(id,bingoid,btime,curclass,curbingonum) values(21,1,'',2,1)",
             "insert into w_rundetail(runid,classid,classname,bingoperson,personline) values(21,2,'二等奖','a',0)",
             "update w_bingo set runid=21 where id=1"})
        QVERIFY2(exec(db(), QString::fromUtf8(sql)), sql);
    // The run was written straight into the store, so switching away and back is what makes
    // activity 1 load it.
    selectTab(1);
    selectTab(0);
    QCOMPARE(w<QPushButton>("btnStart")->text(), OperatorTexts::continueCaption());

    // Answering No keeps the run in memory and in the store; the box asks with Yes and No only.
    clearNow(MessageBox::No);
    QCOMPARE(lastBox().caption, OperatorTexts::confirmCaption());
    QCOMPARE(
        lastBox().text, QStringLiteral("当前抽奖尚未完成，此操作将删除当前已抽出的奖项\r重新开始抽奖,确定要清除吗？"));
    QCOMPARE(lastBox().buttons, int(MessageBox::Yes | MessageBox::No));
    QCOMPARE(m_win->runState().curClass, 2);
    QCOMPARE(scalar(db(), "select count(*) from w_rundetail where runid=21").toInt(), 1);

    // Yes clears the window state and the label and caption, unlinks the run from the activity
    // (runid -1) and deletes the run and its winner rows.
    clearNow(MessageBox::Yes);
    QCOMPARE(m_win->runState().curClass, -1);
    QCOMPARE(m_win->runState().curBingoNum, 0);
    QCOMPARE(w<QLabel>("lblState")->text(), OperatorTexts::stateNoRun());
    QCOMPARE(w<QPushButton>("btnStart")->text(), DrawTexts::mainStartCaption());
    QCOMPARE(scalar(db(), "select runid from w_bingo where id=1").toInt(), -1);
    QCOMPARE(scalar(db(), "select count(*) from w_run where id=21").toInt(), 0);
    QCOMPARE(scalar(db(), "select count(*) from w_rundetail where runid=21").toInt(), 0);
}

void TestMainWindow::presetFileKeys()
{
    auto exists = [&](const char *name) { return QFileInfo::exists(m_dir->file(QLatin1String(name))); };
    for (const char *name : {"bingo1.txt", "tmp1.txt", "bingo.txt", "tmp.txt", "bingo3.txt"})
        QVERIFY(writeAll(m_dir->file(QLatin1String(name)), name));
    QVERIFY(writeAll(m_dir->file("tmp3.txt"), "prepared"));

    // Activity 3: F6 turns tmp3.txt into bingo3.txt, whichever control has the focus.
    selectTab(2);
    QTest::keyClick(w<QLineEdit>("edtTitle"), Qt::Key_F6);
    QCOMPARE(readAll(m_dir->file("bingo3.txt")), QByteArray("prepared"));
    QVERIFY(exists("tmp3.txt"));
    // Shift+F3 deletes only activity 3's pair; the un-numbered files and activity 1's files stay.
    QTest::keyClick(w<QTreeWidget>("tvClass"), Qt::Key_F3, Qt::ShiftModifier);
    QVERIFY(!exists("bingo3.txt") && !exists("tmp3.txt"));
    QVERIFY(exists("bingo.txt") && exists("tmp.txt") && exists("bingo1.txt"));
    // F6 with no prepared file leaves the rest alone.
    QTest::keyClick(w<QSpinBox>("sespeed"), Qt::Key_F6);
    QVERIFY(!exists("bingo3.txt"));

    // Activity 1: the un-numbered files belong to it too.
    selectTab(0);
    // Plain F3 sent to the window itself deletes the numbered and the un-numbered pair of activity
    // 1.
    QTest::keyClick(m_win, Qt::Key_F3);
    for (const char *name : {"bingo1.txt", "tmp1.txt", "bingo.txt", "tmp.txt"})
        QVERIFY2(!exists(name), name);
}

// Activity 2 starts with no classes, so the class editor group is disabled until the first add.
void TestMainWindow::addAndDeleteClasses()
{
    selectTab(1);
    QVERIFY(listNames().isEmpty());
    QVERIFY(!w<QGroupBox>("gb")->isEnabled());
    auto *add = w<QToolButton>("RzRapidFireButton6");
    auto *del = w<QToolButton>("RzRapidFireButton7");
    // Each add takes the default name, then that name with 1, 2 and so on, selects the new row and
    // fills the editor with the default field values shown below.
    add->click();
    add->click();
    add->click();
    QCOMPARE(listNames(), QStringList({"新奖项", "新奖项1", "新奖项2"}));
    QCOMPARE(selectedRow(), 2);
    QVERIFY(w<QGroupBox>("gb")->isEnabled());
    QCOMPARE(w<QLineEdit>("edtClassname")->text(), QStringLiteral("新奖项2"));
    QCOMPARE(w<QLineEdit>("edtPrize")->text(), QStringLiteral("奖品"));
    QCOMPARE(w<QPlainTextEdit>("MemoPrize")->toPlainText(), QStringLiteral("奖品介绍"));
    QCOMPARE(w<QSpinBox>("seTotalNum")->value(), 10);
    QCOMPARE(w<QSpinBox>("seScreenNum")->value(), 1);
    QCOMPARE(w<QComboBox>("cbCols")->currentText(), QStringLiteral("1列"));
    QCOMPARE(w<QComboBox>("cbShowPicName")->currentText(), QStringLiteral("显示照片名称"));
    QCOMPARE(w<QLineEdit>("edtClassFont")->text(), QStringLiteral("134,幼圆,16777215,24,0,0,0,0"));
    QCOMPARE(w<QLineEdit>("edtClassNameFont")->text(), QStringLiteral("134,幼圆,16777215,24,0,0,0,0"));
    QCOMPARE(w<QLineEdit>("edtPic")->text(), QString());

    // Renaming the first frees its name for the next class.
    selectRow(0);
    w<QLineEdit>("edtClassname")->setText(QStringLiteral("特等奖"));
    // With the base name free again it is taken first; the next add skips 1 and 2, which are in
    // use, and takes 3.
    add->click();
    QCOMPARE(listNames(), QStringList({"特等奖", "新奖项1", "新奖项2", "新奖项"}));
    add->click();
    QCOMPARE(listNames().last(), QStringLiteral("新奖项3"));

    // No answer is No: nothing is deleted.
    selectRow(4);
    // No answer was queued, so the confirmation gets No and the list keeps its five classes.
    del->click();
    QCOMPARE(lastBox().text, QStringLiteral("确定要删除此奖项吗？删除后不能恢复！"));
    QCOMPARE(lastBox().caption, OperatorTexts::confirmCaption());
    QCOMPARE(listNames().size(), 5);
    // The last row: the new last is selected; the first: the new first.
    MessageBox::setNextAnswer(MessageBox::Yes);
    // Trace: [特等奖,新奖项1,新奖项2,新奖项,新奖项3] with row 4 deleted leaves row 3 (新奖项) selected; deleting row
    // 0 then selects the new row 0.
    del->click();
    QCOMPARE(selectedRow(), 3);
    QCOMPARE(w<QLineEdit>("edtClassname")->text(), QStringLiteral("新奖项"));
    selectRow(0);
    MessageBox::setNextAnswer(MessageBox::Yes);
    del->click();
    QCOMPARE(listNames(), QStringList({"新奖项1", "新奖项2", "新奖项"}));
    QCOMPARE(selectedRow(), 0);
    QCOMPARE(w<QLineEdit>("edtClassname")->text(), QStringLiteral("新奖项1"));
    // One Yes is queued per click, because each confirmation takes one answer; three deletions
    // empty the list.
    for (int i = 0; i < 3; ++i) {
        MessageBox::setNextAnswer(MessageBox::Yes);
        del->click();
    }
    QVERIFY(listNames().isEmpty());
    QCOMPARE(selectedRow(), -1);
    QVERIFY(!w<QGroupBox>("gb")->isEnabled());
    QCOMPARE(w<QLineEdit>("edtClassname")->text(), QString());
    QCOMPARE(w<QLabel>("lblClassName")->text(), QString());

    // Without a selection delete and move do nothing and say nothing; the editor is closed.
    MessageBox::clearHistory();
    // With no row selected, neither delete nor move asks anything.
    del->click();
    w<QToolButton>("RzRapidFireButton8")->click();
    QVERIFY(MessageBox::history().isEmpty());
    QVERIFY(!w<QToolButton>("btnPic")->isEnabled());

    // Button 3 shows the tips box with its own caption.
    w<QToolButton>("RzRapidFireButton3")->click();
    QCOMPARE(lastBox().caption, QStringLiteral("小技巧"));
    QCOMPARE(lastBox().text, PrizeClasses::Tips());
    QVERIFY(lastBox().text.endsWith(QStringLiteral("\r   中奖数为0的奖项，待需要加奖时，修改此奖项即可！")));
}

// setRunState({1, 0}) makes the window treat a run as open, so adding, deleting or moving classes
// is refused.
void TestMainWindow::classChangesDuringRun()
{
    m_win->setRunState({1, 0});
    const QStringList before = listNames();
    selectRow(2);
    for (const char *button :
        {"RzRapidFireButton6", "RzRapidFireButton7", "RzRapidFireButton8", "RzRapidFireButton9"}) {
        MessageBox::clearHistory();
        // A Yes is queued anyway: the single warning box takes it and no confirmation follows, so
        // the list stays as it was.
        MessageBox::setNextAnswer(MessageBox::Yes);
        w<QToolButton>(button)->click();
        QCOMPARE(MessageBox::history().size(), 1);
        QCOMPARE(lastBox().caption, OperatorTexts::warningCaption());
        QCOMPARE(lastBox().text, PrizeClasses::RunOpenWarning());
        QCOMPARE(listNames(), before);
    }
    // Fields stay editable and are saved with the activity.
    w<QSpinBox>("seTotalNum")->setValue(33);
    w<QLineEdit>("edtClassname")->setText(QStringLiteral("加码二等奖"));
    // The photo folder cannot change either.
    MessageBox::clearHistory();
    w<QToolButton>("btnPersonList")->click();
    QCOMPARE(lastBox().caption, OperatorTexts::warningCaption());
    QVERIFY(lastBox().text.startsWith(QStringLiteral("抽奖进行中，如果要修改抽奖名单\r")));
    // An empty preselection history means the chooser never opened after the warning.
    QVERIFY(TfrmPhotoList::preselections().isEmpty());

    // SaveActivity is called directly, without a tab switch, and must store the edits made while
    // the run is open.
    m_win->SaveActivity();
    QCOMPARE(storedClasses(1).at(2), QStringLiteral("2:加码二等奖"));
    QCOMPARE(scalar(db(), "select TotalNum from w_bingoclass where mid=1 and classid=2").toInt(), 33);
}

// Edits every field of class 1 and checks that they land in that class's record only.
void TestMainWindow::classEditorFields()
{
    selectRow(1);
    w<QLineEdit>("edtPrize")->setText(QStringLiteral("新奖品"));
    w<QPlainTextEdit>("MemoPrize")->setPlainText(QStringLiteral("第一行\n第二行"));
    w<QSpinBox>("seScreenNum")->setValue(5);
    w<QComboBox>("cbCols")->setCurrentIndex(3);
    w<QComboBox>("cbShowPicName")->setCurrentIndex(0);
    w<QLineEdit>("edtClassname")->setText(QStringLiteral("头奖"));
    // The vertical label puts a line break after every character of the class name: 头奖 becomes 头,
    // break, 奖, break.
    QCOMPARE(w<QLabel>("lblClassName")->text(), QStringLiteral("头\n奖\n"));
    // Selecting another row and back never writes one class into the other.
    selectRow(2);
    QCOMPARE(w<QLineEdit>("edtPrize")->text(), QStringLiteral("蓝牙耳机"));
    selectRow(1);
    const PrizeClass c = m_win->prizeClasses().at(1);
    QCOMPARE(c.name, QStringLiteral("头奖"));
    QCOMPARE(c.rec.Prize, QStringLiteral("新奖品"));
    // The record stores the memo's line break as CR LF while the editor shows a plain LF.
    QCOMPARE(c.rec.MemoPrize, QStringLiteral("第一行\r\n第二行"));
    QCOMPARE(c.rec.ScreenNum, 5);
    QCOMPARE(c.rec.Cols, 3);
    QCOMPARE(c.rec.ShowPicName, 0);
    QCOMPARE(m_win->prizeClasses().at(2).rec.Prize, QStringLiteral("蓝牙耳机"));
    QCOMPARE(w<QPlainTextEdit>("MemoPrize")->toPlainText(), QStringLiteral("第一行\n第二行"));

    // An empty name empties the vertical label and the class's row text too.
    w<QLineEdit>("edtClassname")->setText(QString());
    QCOMPARE(w<QLabel>("lblClassName")->text(), QString());
    QCOMPARE(listNames().at(1), QString());

    // The picture field takes no typing: it puts back what the picture dialog returned last,
    // here a background picture.
    const QString picture = m_dir->file("bk.jpg");
    QVERIFY(writeAll(picture, "x"));
    w<QLineEdit>("edtPic")->setText(QStringLiteral("typed"));
    QCOMPARE(w<QLineEdit>("edtPic")->text(), QString());
    FileDialog::setNextFileName(picture);
    w<QToolButton>("RzRapidFireButton4")->click();
    // Typing a key makes the field restore the path the last picture dialog returned, which is
    // written into the field and into class 1's record.
    QTest::keyClicks(w<QLineEdit>("edtPic"), QStringLiteral("x"));
    QCOMPARE(w<QLineEdit>("edtPic")->text(), QDir::toNativeSeparators(picture));
    QCOMPARE(m_win->prizeClasses().at(1).rec.Pic, QDir::toNativeSeparators(picture));
    // The prize picture picker starts where the background picker left off.
    const QString other = m_dir->file("bkimg/prize.jpg");
    FileDialog::setNextFileName(other);
    w<QToolButton>("btnPic")->click();
    // The prize picker opens in the folder of the last background choice: the program folder, with
    // chopped(1) removing its trailing separator.
    QCOMPARE(FileDialog::history().last().initialDir, QDir::toNativeSeparators(m_dir->path().chopped(1)));
    QCOMPARE(m_win->prizeClasses().at(1).rec.Pic, QDir::toNativeSeparators(other));

    // Class fonts: preset from the field, cancelled changes nothing, confirmed writes field and record.
    FontDialog::setNextCancel();
    w<QToolButton>("btnClassFont")->click();
    QCOMPARE(FontDialog::presets().last(), TextToFont(QStringLiteral("134,幼圆,16777215,24,0,0,0,0")));
    QCOMPARE(w<QLineEdit>("edtClassFont")->text(), QStringLiteral("134,幼圆,16777215,24,0,0,0,0"));
    FontDialog::setNextAccept(TextToFont(QStringLiteral("134,黑体,255,30,1,0,0,0")));
    // A double click on the font field opens the same dialog as the button, and accepting writes
    // both the field and the record.
    QTest::mouseDClick(w<QLineEdit>("edtClassNameFont"), Qt::LeftButton);
    QCOMPARE(w<QLineEdit>("edtClassNameFont")->text(), QStringLiteral("134,黑体,255,30,1,0,0,0"));
    QCOMPARE(m_win->prizeClasses().at(1).rec.ClassNameFont, QStringLiteral("134,黑体,255,30,1,0,0,0"));
}

void TestMainWindow::fontButtons()
{
    // The list font: cancelling keeps the text byte for byte, even one the dialog could not show.
    const QString odd = QStringLiteral("134,\"a,b\",-16777201,14,1,0,0,0");
    w<QLineEdit>("edtListFont")->setText(odd);
    FontDialog::setNextCancel();
    w<QToolButton>("btnListFont")->click();
    QCOMPARE(w<QLineEdit>("edtListFont")->text(), odd);
    // Accepting with no font given must not rewrite the descriptor either.
    FontDialog::setNextAccept();
    QTest::mouseDClick(w<QLineEdit>("edtListFont"), Qt::LeftButton);
    QCOMPARE(w<QLineEdit>("edtListFont")->text(), odd);

    // An empty descriptor gives the main window's font; confirming stores its descriptor.
    selectTab(1);
    w<QLabel>("lblSubTitle")->setText(QString());
    FontDialog::setNextAccept();
    QTest::mouseDClick(w<QLineEdit>("edtSubTitle"), Qt::LeftButton);
    QCOMPARE(FontDialog::presets().last(), MainWindowFont());
    QCOMPARE(w<QLabel>("lblSubTitle")->text(), FontToText(MainWindowFont()));
}

// The stored folder is relative, while the chooser is preselected with it resolved against the
// program folder; an empty answer leaves the field as it was.
void TestMainWindow::photoFolderChooser()
{
    // Activity 1 holds "testimg\", relative to the program folder, which start-up created.
    const QString sample = QDir::toNativeSeparators(m_dir->path() + QStringLiteral("testimg"));
    TfrmPhotoList::setNextAnswer(QString());
    w<QToolButton>("btnPersonList")->click();
    QCOMPARE(TfrmPhotoList::preselections().last(), sample);
    QCOMPARE(w<QLineEdit>("edtPersonList")->text(), QStringLiteral("testimg\\"));

    // A folder that no longer exists opens the chooser on the sample folder.
    makePictures(QStringLiteral("party"), 3);
    TfrmPhotoList::setNextAnswer(m_dir->file("party"));
    // A double click on the field opens the chooser like the button does.
    QTest::mouseDClick(w<QLineEdit>("edtPersonList"), Qt::LeftButton);
    QCOMPARE(w<QLineEdit>("edtPersonList")->text(), QDir::toNativeSeparators(m_dir->file("party")));
    TfrmPhotoList::setNextAnswer(QString());
    w<QToolButton>("btnPersonList")->click();
    QCOMPARE(TfrmPhotoList::preselections().last(), QDir::toNativeSeparators(m_dir->file("party")));
    // Once the folder is deleted, the next opening falls back to the sample folder.
    QVERIFY(QDir(m_dir->file("party")).removeRecursively());
    TfrmPhotoList::setNextAnswer(QString());
    w<QToolButton>("btnPersonList")->click();
    QCOMPARE(TfrmPhotoList::preselections().last(), sample);

    // The real chooser preselects in its tree and returns the path without a separator.
    TfrmPhotoList::setTestMode(false);
    makePictures(QStringLiteral("deep/er"), 1);
    TfrmPhotoList *chooser = AppWindows::photoList();
    QVERIFY(writeAll(m_dir->file("deep/er/p1.webp"), "x"));
    QVERIFY(writeAll(m_dir->file("deep/er/IMG_0001.HEIC"), "x"));
    chooser->setSelectedFolder(m_dir->path() + QStringLiteral("deep\\er\\"));
    QCOMPARE(chooser->selectedFolder(), QDir::toNativeSeparators(m_dir->file("deep/er")));
    // The chooser says what the folder holds.
    const QString held = QStringLiteral("照片 2 张；另有 1 个文件不是可用的照片（.heic）");
    // Polled, since the count may only be ready after events are processed.
    QTRY_COMPARE(chooser->photoCount(), held);
    QCOMPARE(child<QLabel>(chooser, "lblPhotoCount")->text(), QStringLiteral("此文件夹中：") + held);
    // A zero-delay timer clicks inside execute's event loop; execute gives true for OK and false
    // for Cancel.
    QTimer::singleShot(0, this, [&] { child<QPushButton>(chooser, "btnOk")->click(); });
    QVERIFY(chooser->execute());
    QTimer::singleShot(0, this, [&] { child<QPushButton>(chooser, "btnCancel")->click(); });
    QVERIFY(!chooser->execute());
}

void TestMainWindow::filePickers()
{
    // The background picker starts in the pictures' folder "bkimg"; where there is none, in the
    // program's folder (a missing folder would be typed into the dialog's file name box).
    FileDialog::setNextFileName(QString());
    w<QToolButton>("RzRapidFireButton4")->click();
    QCOMPARE(FileDialog::history().last().initialDir, QDir::toNativeSeparators(m_dir->path()));
    // The folder is created as "BkImg", and the picker then opens it under the name it has on
    // disk.
    QVERIFY(QDir().mkpath(m_dir->file("BkImg")));
    FileDialog::setNextFileName(QString());
    w<QToolButton>("RzRapidFireButton4")->click();
    QCOMPARE(
        FileDialog::history().last().initialDir, QDir::toNativeSeparators(m_dir->path() + QStringLiteral("BkImg")));
    // A cancelled pick leaves the stored background name.
    QCOMPARE(w<QLineEdit>("edtBkImg")->text(), QStringLiteral("bkimg.jpg"));

    const QString song = m_dir->file("music/a.wav");
    FileDialog::setNextFileName(song);
    // A double click on the winner-music field opens its picker; the filter lists each format in
    // lower and upper case.
    QTest::mouseDClick(w<QLineEdit>("edtmusic2"), Qt::LeftButton);
    QCOMPARE(FileDialog::history().last().initialDir, QDir::toNativeSeparators(m_dir->path()));
    QCOMPARE(FileDialog::history().last().filter,
        QStringLiteral("wav,mid,wma,mp3,ogg,flac,m4a文件 (*.wav *.mid *.wma *.mp3 *.ogg *.flac *.m4a *.WAV *.MID *.WMA "
                       "*.MP3 *.OGG *.FLAC *.M4A)"));
    QCOMPARE(w<QLabel>("lblMediaNote")->text(), QStringLiteral("(支持wav、mid、wma、mp3、ogg、flac、m4a)"));
    QCOMPARE(w<QLineEdit>("edtmusic2")->text(), QDir::toNativeSeparators(song));
    QCOMPARE(w<QLineEdit>("edtmusic1")->text(), QStringLiteral("bk.wav"));
    FileDialog::setNextFileName(QString());
    // Button 1 is the background music picker; a cancelled pick keeps its stored value.
    w<QToolButton>("RzRapidFireButton1")->click();
    QCOMPARE(FileDialog::history().last().initialDir, QDir::toNativeSeparators(m_dir->path()));
    QCOMPARE(w<QLineEdit>("edtmusic1")->text(), QStringLiteral("bk.wav"));

    // The number mask: unchecking the hidden box zeroes both values, and the save stores them.
    QVERIFY(exec(db(), "update w_bingo set maskfrom=3, maskto=5 where id=4"));
    selectTab(3);
    QVERIFY(w<QCheckBox>("cbMask")->isChecked());
    QVERIFY(w<QSpinBox>("seMaskFrom")->isEnabled());
    w<QCheckBox>("cbMask")->setChecked(false);
    QCOMPARE(w<QSpinBox>("seMaskFrom")->value(), 0);
    QVERIFY(!w<QSpinBox>("seMaskTo")->isEnabled());
    selectTab(0);
    // 3*10+5 would give 35, so 0 shows both stored values are zero.
    QCOMPARE(scalar(db(), "select maskfrom * 10 + maskto from w_bingo where id=4").toInt(), 0);
}

// The window must be shown and exposed so geometries are real before they are measured.
void TestMainWindow::layoutFollowsWindowSize()
{
    m_win->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_win));
    auto *page = w<QWidget>("pgActivity");
    auto place = [&](const char *name) { return w<QWidget>(name)->geometry(); };
    const QRect image = place("Image2");
    const QRect notice = place("Label23");
    const int imageGap = page->height() - image.bottom();
    const int closeGap = w<QWidget>("pnlTool")->width() - place("RzBitBtn4").right();
    const QRect title = place("edtTitle");
    const QRect group = place("GroupBox1");

    // The page's layout runs after the resize is processed, so the first comparison is polled.
    m_win->resize(m_win->width() + 150, m_win->height() + 120);
    // Image2 keeps its distance to the page bottom and the close button its distance to the
    // toolbar's right edge; Label23 moves with Image2, and the bevel and state panel stretch with
    // the page.
    QTRY_COMPARE(page->height() - place("Image2").bottom(), imageGap);
    QCOMPARE(w<QWidget>("pnlTool")->width() - place("RzBitBtn4").right(), closeGap);
    QCOMPARE(place("Image2").x(), image.x());
    QCOMPARE(place("Label23").y() - place("Image2").y(), notice.y() - image.y());
    QCOMPARE(place("Bevel1").right(), page->width() - 9);
    QCOMPARE(place("pnlState").width(), page->width() - 2);
    // Everything else keeps its place.
    QCOMPARE(place("edtTitle"), title);
    QCOMPARE(place("GroupBox1"), group);
}

// Writes a damaged activity 2 and checks that it still loads and can be used.
void TestMainWindow::damagedActivityRowLoads()
{
    // An activity as a damaged or hand-edited file may hold it: values out of every range, texts of
    // the wrong kind, a run that names a class the list does not have.
    QSqlQuery q(m_win->store().database());
    QVERIFY(q.prepare(QStringLiteral("update w_bingo set title=?,subtitle=NULL,speed=?,listwidth=?,photosize=99,"
                                     "rebingo=-7,maskfrom='abc',maskto=?,titlefont=?,listfont=?,runid=77 where id=2")));
    q.addBindValue(QString(100000, QLatin1Char('x')));
    // INT_MIN is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    q.addBindValue(-2147483647 - 1);
    q.addBindValue(2147483647);
    q.addBindValue(QStringLiteral("9999999999999"));
    q.addBindValue(QStringLiteral("\"\"\",,,,,,,,,,,,"));
    // A three-byte blob with a zero byte in it, bound as binary, where the list font text belongs.
    q.addBindValue(QByteArray("\xff\x00\xfe", 3));
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    // One class row with a NULL name, a negative winner count, zero per screen, 100000 columns, a
    // short font text, a non-number picture-name flag, a 5000-character prize and a memo of 1 <<
    // 20 characters.
    QVERIFY(q.prepare(QStringLiteral("insert into w_bingoclass(mid,classid,classname,Prize,MemoPrize,TotalNum,"
                                     "ScreenNum,Cols,ClassFont,classNamefont,showPicName) values(2,0,NULL,?,?,-5,0,"
                                     "100000,'1,2',NULL,'x')")));
    q.addBindValue(QString(5000, QChar(0x4E00)));
    q.addBindValue(QString(1 << 20, QLatin1Char('m')));
    QVERIFY(q.exec());
    // Run 77, which activity 2 names, points at class 999, which the list does not have, with a
    // negative count and a winner row whose line is not a number.
    QVERIFY(exec(
        db(), QStringLiteral("insert into w_run(id,bingoid,btime,curclass,curbingonum) values(77,2,NULL,999,-3)")));
    QVERIFY(exec(db(),
        QStringLiteral("insert into w_rundetail(runid,classid,classname,bingoperson,personline) "
                       "values(77,999,NULL,NULL,'abc')")));

    selectTab(1);
    QCOMPARE(m_win->activityNo(), 2);
    // Every control shows what it can take; the run stays the operator's to continue or clear.
    QCOMPARE(w<QLineEdit>("edtTitle")->text(), QString(100000, QLatin1Char('x')));
    // Out-of-range numbers are clamped to the spin boxes' limits, and photo size 99 matches no
    // item, so the combo box selects nothing.
    QCOMPARE(w<QSpinBox>("sespeed")->value(), w<QSpinBox>("sespeed")->minimum());
    QCOMPARE(w<QSpinBox>("seListWidth")->value(), w<QSpinBox>("seListWidth")->maximum());
    QCOMPARE(w<QComboBox>("cbPhotoSize")->currentIndex(), -1);
    // The run state is kept as stored, and the label shows an empty class name with -3.
    QCOMPARE(m_win->runState().curClass, 999);
    QCOMPARE(w<QLabel>("lblState")->text(), DrawTexts::stateRunning(QString(), -3));
    QCOMPARE(listNames(), QStringList(QString()));
    selectRow(0);

    // Starting refuses for want of photos, saving what the controls hold; switching back and
    // forth loads that again.
    w<QPushButton>("btnStart")->click();
    QCOMPARE(lastBox().caption, OperatorTexts::errorCaption());
    selectTab(0);
    selectTab(1);
    QCOMPARE(w<QSpinBox>("sespeed")->value(), w<QSpinBox>("sespeed")->minimum());
    QCOMPARE(scalar(db(), QStringLiteral("select count(*) from w_rundetail where runid=77")).toInt(), 1);
}

// One row per auto-repeat button of the class editor; each opens a box or dialog when pressed.
void TestMainWindow::heldButtonsOpenOneBoxPerPress_data()
{
    QTest::addColumn<QString>("button");
    for (const char *name : {"RzRapidFireButton6", "RzRapidFireButton7", "RzRapidFireButton8", "RzRapidFireButton9",
             "RzRapidFireButton3", "btnPic", "btnClassFont", "btnClassNameFont"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMainWindow::heldButtonsOpenOneBoxPerPress()
{
    QFETCH(QString, button);
    // Shown, so mouse presses reach the buttons; the open run makes the list buttons warn, and row
    // 2 is selected so the others have a class to act on.
    m_win->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_win));
    m_win->setRunState({1, 0});
    selectRow(2);
    const QStringList before = listNames();
    // A shown box runs its own event loop until it is answered; here each box stays "open" for
    // 300 ms, and a box opened while another is open is counted and closed at once.
    int open = 0;
    int stacked = 0;
    // The hook runs while a dialog is shown and blocks for 300 ms the way a real box's event loop
    // would; a second dialog shown meanwhile only bumps stacked.
    DialogSeamShowing::whileShown = [&] {
        if (open > 0) {
            ++stacked;
            return;
        }
        ++open;
        QTest::qWait(300);
        --open;
    };
    auto *b = child<QToolButton>(m_win, button);
    QVERIFY(b->autoRepeat());
    const int asked = dialogsAsked();
    // Held for 2 s, an auto-repeating button would fire many times; exactly one dialog must have
    // been asked for, with none stacked.
    QTest::mousePress(b, Qt::LeftButton);
    QTest::qWait(2000);
    QCOMPARE(dialogsAsked() - asked, 1);
    QCOMPARE(stacked, 0);
    // The mouse, still held, moves over the button: the press does not start again.
    const QPointF at = b->rect().center() + QPointF(1, 1);
    // A move event carrying the held left button, sent straight to the button.
    QMouseEvent move(QEvent::MouseMove, at, b->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &move);
    QTest::qWait(700);
    QTest::mouseRelease(b, Qt::LeftButton);
    QTest::qWait(500);
    // Neither the move nor the release opens another dialog, and the list order is unchanged.
    QCOMPARE(dialogsAsked() - asked, 1);
    QCOMPARE(stacked, 0);
    QCOMPARE(listNames(), before);
}

void TestMainWindow::longValuesKeptWhole()
{
    // Paths and texts longer than the fields let the operator type: a picker's choice and a value
    // from the store are kept and saved whole.
    const QString deep
        = m_dir->path() + QString(120, QLatin1Char('d')) + QLatin1Char('/') + QString(120, QLatin1Char('e'));
    QVERIFY(QDir().mkpath(deep));
    QVERIFY(deep.size() > 250);
    const QString picture = deep + QStringLiteral("/背景.jpg");
    const QString song = deep + QStringLiteral("/音乐.wav");
    const QString prize = deep + QStringLiteral("/奖品.jpg");
    for (const QString &f : {picture, song, prize})
        QVERIFY(writeAll(f, "x"));
    // Title 80, subtitle 160, class name 73 and prize 60 characters, all over the 50-character
    // typing limit.
    const QString title = QString(80, QChar(0x5E74));
    const QString subtitle = QString(160, QChar(0x5E74));
    const QString className = QStringLiteral("一等奖") + QString(70, QLatin1Char('+'));
    const QString prizeName = QString(60, QChar(0x5956));
    // This exec overload binds the list's values to the ? placeholders in order.
    QVERIFY(exec(db(), QStringLiteral("update w_bingo set title=?, subtitle=? where id=2"), {title, subtitle}));
    QVERIFY(exec(db(),
        QStringLiteral("insert into w_bingoclass(mid,classid,classname,Prize,Pic,MemoPrize,TotalNum,"
                       "ScreenNum,Cols,ClassFont,classNamefont,showPicName) values(2,0,?,?,'','',1,1,0,'','',1)"),
        {className, prizeName}));

    selectTab(1);
    QCOMPARE(w<QLineEdit>("edtTitle")->text(), title);
    QCOMPARE(w<QLineEdit>("edtSubTitle")->text(), subtitle);
    QCOMPARE(w<QLineEdit>("edtClassname")->text(), className);
    QCOMPARE(w<QLineEdit>("edtPrize")->text(), prizeName);
    FileDialog::setNextFileName(picture);
    w<QToolButton>("RzRapidFireButton4")->click();
    FileDialog::setNextFileName(song);
    w<QToolButton>("RzRapidFireButton1")->click();
    FileDialog::setNextFileName(song);
    // Button 2 is the winner-music picker; both music fields get the same long path.
    w<QToolButton>("RzRapidFireButton2")->click();
    FileDialog::setNextFileName(prize);
    w<QToolButton>("btnPic")->click();
    TfrmPhotoList::setNextAnswer(deep);
    w<QToolButton>("btnPersonList")->click();
    QCOMPARE(w<QLineEdit>("edtBkImg")->text(), QDir::toNativeSeparators(picture));
    QCOMPARE(w<QLineEdit>("edtPersonList")->text(), QDir::toNativeSeparators(deep));

    // Leaving activity 2 saves it: every long value is stored whole, and the photo folder gains a
    // trailing separator.
    selectTab(0);
    QCOMPARE(scalar(db(), "select bkimg from w_bingo where id=2").toString(), QDir::toNativeSeparators(picture));
    QCOMPARE(scalar(db(), "select music1 from w_bingo where id=2").toString(), QDir::toNativeSeparators(song));
    QCOMPARE(scalar(db(), "select music2 from w_bingo where id=2").toString(), QDir::toNativeSeparators(song));
    QCOMPARE(scalar(db(), "select personlist from w_bingo where id=2").toString(),
        QDir::toNativeSeparators(deep) + FolderSeparator());
    QCOMPARE(scalar(db(), "select title from w_bingo where id=2").toString(), title);
    QCOMPARE(scalar(db(), "select Pic from w_bingoclass where mid=2").toString(), QDir::toNativeSeparators(prize));
    QCOMPARE(scalar(db(), "select classname from w_bingoclass where mid=2").toString(), className);
    // Reloading shows the long values whole again.
    selectTab(1);
    QCOMPARE(w<QLineEdit>("edtmusic1")->text(), QDir::toNativeSeparators(song));
    QCOMPARE(w<QLineEdit>("edtPic")->text(), QDir::toNativeSeparators(prize));
    QCOMPARE(w<QLineEdit>("edtSubTitle")->text(), subtitle);
}

// Text fields take 50 typed characters, path fields 250.
void TestMainWindow::typingLimits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("limit");
    for (const char *name : {"edtTitle", "edtSubTitle", "edtClassname", "edtPrize"})
        QTest::newRow(name) << QString::fromLatin1(name) << 50;
    for (const char *name : {"edtBkImg", "edtmusic1", "edtmusic2", "edtMovie"})
        QTest::newRow(name) << QString::fromLatin1(name) << 250;
}

void TestMainWindow::typingLimits()
{
    QFETCH(QString, edit);
    QFETCH(int, limit);
    m_win->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_win));
    // A class row is selected so the class fields are enabled and take keys.
    selectRow(0);
    auto *e = child<QLineEdit>(m_win, edit);
    e->setFocus();

    // Typed up to the limit; at the limit a key in the middle changes nothing and the cursor stays.
    e->setText(QString(limit - 1, QLatin1Char('a')));
    e->setCursorPosition(3);
    QTest::keyClicks(e, QStringLiteral("bc"));
    QCOMPARE(e->text(), QStringLiteral("aaab") + QString(limit - 4, QLatin1Char('a')));
    QCOMPARE(e->cursorPosition(), 4);
    // Backspace makes room, and the next key goes where the cursor is.
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, QStringLiteral("z"));
    QCOMPARE(e->text(), QStringLiteral("aaaz") + QString(limit - 4, QLatin1Char('a')));

    // A paste is cut to what fits, once.
    e->setText(QStringLiteral("xy"));
    e->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(QString(limit * 4, QLatin1Char('p')));
    e->paste();
    QCOMPARE(e->text(), QStringLiteral("x") + QString(limit - 2, QLatin1Char('p')) + QStringLiteral("y"));
    QCOMPARE(e->cursorPosition(), limit - 1);

    // A longer text set by the program stays whole; typing cannot make it longer, deleting can
    // make it shorter.
    const QString longer = QString(limit + 37, QLatin1Char('L'));
    e->setText(longer);
    QCOMPARE(e->text(), longer);
    e->setCursorPosition(10);
    QTest::keyClicks(e, QStringLiteral("q"));
    QCOMPARE(e->text(), longer);
    QTest::keyClick(e, Qt::Key_Backspace);
    QCOMPARE(e->text().size(), longer.size() - 1);
}

// The memo takes at most 250 stored characters.
void TestMainWindow::descriptionLimit()
{
    m_win->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_win));
    selectRow(0);
    auto *memo = w<QPlainTextEdit>("MemoPrize");
    memo->setFocus();
    memo->selectAll();
    // A paste far beyond the limit is cut once to what fits; the cursor stays behind it.
    QGuiApplication::clipboard()->setText(QString(200000, QChar(0x5B57)));
    memo->paste();
    QCOMPARE(memo->toPlainText(), QString(250, QChar(0x5B57)));
    QCOMPARE(memo->textCursor().position(), 250);
    QCOMPARE(m_win->prizeClasses().at(0).rec.MemoPrize.size(), 250);

    // At the limit a key in the middle is refused: nothing is deleted and the cursor stays.
    QTextCursor c = memo->textCursor();
    c.setPosition(100);
    memo->setTextCursor(c);
    QTest::keyClicks(memo, QStringLiteral("x"));
    QCOMPARE(memo->toPlainText(), QString(250, QChar(0x5B57)));
    QCOMPARE(memo->textCursor().position(), 100);
    // After a deletion the next key is taken where the cursor is.
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClicks(memo, QStringLiteral("x"));
    QCOMPARE(memo->toPlainText(), QString(99, QChar(0x5B57)) + QStringLiteral("x") + QString(150, QChar(0x5B57)));
    QCOMPARE(memo->textCursor().position(), 100);

    // A line break is stored as two characters: it fits only where two do.
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText().size(), 249);
    // Two more backspaces leave 247 characters with the cursor at 97; the break now fits, stored
    // as 97 + CR LF + 150 = 249 characters.
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(m_win->prizeClasses().at(0).rec.MemoPrize,
        QString(97, QChar(0x5B57)) + QStringLiteral("\r\n") + QString(150, QChar(0x5B57)));
}

void TestMainWindow::wheelTurnsOnlyFocusedControls()
{
    m_win->show();
    m_win->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_win));
    selectRow(1);
    // One notch down: angle delta -120 and no pixel delta, sent at the widget's centre.
    auto wheel = [](QWidget *target) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    auto *speed = w<QSpinBox>("sespeed");
    auto *rule = w<QComboBox>("cbRebingo");
    auto *winners = w<QSpinBox>("seTotalNum");
    auto *tabs = w<QTabBar>("tc");
    // With the focus on the title field, the wheel over the other controls must not change any of
    // them, nor the class record or the tab.
    w<QLineEdit>("edtTitle")->setFocus();
    QTRY_VERIFY(w<QLineEdit>("edtTitle")->hasFocus());
    const int speedBefore = speed->value();
    const int winnersBefore = winners->value();
    for (QWidget *target : std::initializer_list<QWidget *>{speed, rule, winners, tabs})
        wheel(target);
    QCOMPARE(speed->value(), speedBefore);
    QCOMPARE(rule->currentIndex(), 0);
    QCOMPARE(winners->value(), winnersBefore);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(m_win->prizeClasses().at(1).rec.TotalNum, winnersBefore);
    // A control with the focus turns as it always did.
    for (QWidget *target : std::initializer_list<QWidget *>{speed, rule, winners}) {
        QCOMPARE(target->focusPolicy(), Qt::StrongFocus);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        wheel(target);
    }
    QVERIFY(speed->value() != speedBefore);
    QCOMPARE(rule->currentIndex(), 1);
    QVERIFY(winners->value() != winnersBefore);
}

// Builds an activity that passes every start check but has things for the rehearsal check to
// report.
void TestMainWindow::rehearsalBeforeDraw()
{
    // Activity 2 with 5 photos, one of them cut short, and music that is not there.
    selectTab(1);
    w<QToolButton>("RzRapidFireButton6")->click();
    w<QSpinBox>("seTotalNum")->setValue(2);
    makePictures(QStringLiteral("party"), 5);
    const QByteArray whole = readAll(m_dir->file("party/p3.jpg"));
    // The last 40 bytes of p3.jpg are cut off, making it the only incomplete picture.
    QVERIFY(writeAll(m_dir->file("party/p3.jpg"), whole.left(whole.size() - 40)));
    TfrmPhotoList::setNextAnswer(m_dir->file("party"));
    w<QToolButton>("btnPersonList")->click();
    w<QLineEdit>("edtmusic1")->setText(QStringLiteral("没有的音乐.wav"));
    // An empty winner-music path and an empty background path are not reported, only the named
    // music file that does not exist.
    w<QLineEdit>("edtmusic2")->setText(QString());
    w<QLineEdit>("edtBkImg")->setText(QString());

    QWidget *shownModal = nullptr;
    const auto closeDraw = [&] { closeModalWhenShown(this, shownModal); };
    // "否" goes back to the main window.
    closeDraw();
    MessageBox::clearHistory();
    MessageBox::setNextAnswer(MessageBox::No);
    w<QPushButton>("btnStart")->click();
    QCOMPARE(MessageBox::history().size(), 1);
    const MessageBox::Shown box = lastBox();
    QCOMPARE(box.caption, OperatorTexts::rehearsalCaption());
    QCOMPARE(box.buttons, int(MessageBox::Yes | MessageBox::No));
    QVERIFY2(box.text.contains(QStringLiteral("p3.jpg：文件不完整")), qPrintable(box.text));
    QVERIFY(!box.text.contains(QStringLiteral("p2.jpg")));
    QVERIFY2(box.text.contains(QStringLiteral("背景音乐“没有的音乐.wav”：文件不存在")), qPrintable(box.text));
    QVERIFY(!box.text.contains(QStringLiteral("中奖音乐")));
    // The wait gives a draw window time to appear; none does after No.
    QTest::qWait(50);
    QVERIFY(!shownModal);

    // "是" opens the draw all the same.
    closeDraw();
    MessageBox::setNextAnswer(MessageBox::Yes);
    w<QPushButton>("btnStart")->click();
    QCOMPARE(shownModal, static_cast<QWidget *>(AppWindows::run()));

    // With nothing to say, the draw opens without a box.
    QVERIFY(writeAll(m_dir->file("party/p3.jpg"), whole));
    w<QLineEdit>("edtmusic1")->setText(QString());
    closeDraw();
    MessageBox::clearHistory();
    w<QPushButton>("btnStart")->click();
    QCOMPARE(shownModal, static_cast<QWidget *>(AppWindows::run()));
    for (const MessageBox::Shown &shown : MessageBox::history())
        QVERIFY(shown.caption != OperatorTexts::rehearsalCaption());
}

void TestMainWindow::photoChooserLooks()
{
    // A folder whose only subfolders are hidden cannot be opened, so it shows no expander.
    QVERIFY(QDir().mkpath(m_dir->file("shown/.hidden")));
    QVERIFY(QDir().mkpath(m_dir->file("shown/sub/.hidden")));
    TfrmPhotoList *chooser = AppWindows::photoList();
    chooser->setSelectedFolder(m_dir->file("shown/sub"));
    auto *tree = child<QTreeWidget>(chooser, "stv");
    QTreeWidgetItem *sub = tree->currentItem();
    QVERIFY(sub);
    QCOMPARE(sub->text(0), QStringLiteral("sub"));
    QCOMPARE(sub->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    // The hidden folder is not listed: "shown" has "sub" as its only child, and "sub" shows no
    // expander.
    QCOMPARE(sub->parent()->childCount(), 1);

    // The note shows both of its lines in full.
    auto *note = child<QLabel>(chooser, "Label2");
    QVERIFY(note->text().contains(QStringLiteral("1、照片格式支持jpg,jpeg,bmp,gif")));
    QVERIFY(note->text().contains(QStringLiteral("2、单张照片大小请不要超过512K,否则可能影响照片刷新效果")));
    // The note label must be at least as large as its size hint and must not cover the OK button.
    const QSize needed = note->sizeHint();
    QVERIFY2(note->width() >= needed.width() && note->height() >= needed.height(),
        qPrintable(QStringLiteral("%1x%2 for %3x%4")
                       .arg(note->width())
                       .arg(note->height())
                       .arg(needed.width())
                       .arg(needed.height())));
    const QRect ok = child<QPushButton>(chooser, "btnOk")->geometry();
    QVERIFY(!note->geometry().intersects(ok));
}

// QTEST_MAIN creates the application object and runs every test slot; the .moc include builds the
// Q_OBJECT code of this file's class.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
