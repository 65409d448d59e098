/*
 * Startup tests of the draw program, run both in-process and as a separate process. In-process
 * tests call AppWindows::createAll with a TempAppDir as the program's folder and answer message
 * boxes through MessageBox's test mode. They then check which windows, folders, store and boxes
 * exist; each success is undone with destroyAll and a title reset, because createAll leaves the
 * main caption set. Process tests run an InstalledCopy of the built program offscreen and judge it
 * by exit code, by the files it makes (win.mdb, the tab folders) and by what the helper tools
 * holddb, holdmutex and fakeupdater do or record.
 */
#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "Widgets.h"
#include "dialogs/MessageBox.h"
#include "mainwindow/TfrmWin.h"
#include "platform/IniFile.h"
#include "platform/NamedMutex.h"
#include "shell/AppWindows.h"
#include "shell/TfrmAbout.h"
#include "startup/AppInfo.h"
#include "store/Store.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace ld;
using namespace ld::gui;
using namespace ld::test;

namespace {

// A copy of the ready-to-run folder with its own runtime folder for the named mutexes. Its update
// check asks a loopback port that refuses at once unless a test names its own server.
struct InstalledCopy
{
    // Holds the program and its files, and is removed with the copy.
    QTemporaryDir appDir;
    // Holds this copy's named-mutex lock files, apart from those of any other copy.
    QTemporaryDir runtimeDir;

    InstalledCopy()
    {
        // Only the program and ini.mdb are copied, not win.mdb, so the program makes its own
        // store; tests take the appearance of win.mdb as the sign it has started.
        for (const char *f : {"luckydraw", "ini.mdb"})
            QFile::copy(builtAppDir() + QLatin1Char('/') + QLatin1String(f), appDir.filePath(QLatin1String(f)));
        // Every copy starts pointed at a refused port, so its update check fails at once instead
        // of waiting.
        setUpdateHost(LocalHttpServer::refusingHostAndPort());
    }
    // Writes win.ini anew with only the [kestra] section and CRLF line ends, the host as Latin-1;
    // false when the file cannot be written.
    bool setUpdateHost(const QString &host) const
    {
        return writeAll(
            appDir.filePath(QStringLiteral("win.ini")), "[kestra]\r\nUpdateHost=" + host.toLatin1() + "\r\n");
    }
    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Pointing XDG_RUNTIME_DIR at this copy's own folder keeps its lock files apart from other
        // copies; processStartsWhenItCannotLock relies on this to block the lock's path.
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        // offscreen lets the program make its windows without a display.
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return e;
    }
    void start(QProcess &p, const QStringList &args = {}) const
    {
        p.setProcessEnvironment(env());
        // The program's error output goes to the test's own, so its messages show in the test log.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(appDir.filePath(QStringLiteral("luckydraw")), args);
    }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Boxes are recorded and answered instead of shown, so no test stops on a modal box;
        // clearing the history keeps every count checked below to one test.
        MessageBox::setTestMode(true);
        MessageBox::clearHistory();
    }
    void windowsCreatedMainFirst();
    void damagedDatabaseEndsBeforeAnyWindow_data();
    void damagedDatabaseEndsBeforeAnyWindow();
    void aboutWindow();
    void accessFileKeptAndSetAside();
    void processStartsWhenItCannotLock();
    void processStartsOnceAndStandsAsideForUpdater();
    void processHandsOverToUpdaterWithItsArguments();
};

void TestStartup::windowsCreatedMainFirst()
{
    TempAppDir dir;
    // With a fresh folder createAll succeeds and sets the application title to the main window's
    // caption.
    QVERIFY(AppWindows::createAll());
    TfrmWin *win = AppWindows::main();
    QVERIFY(win);
    QCOMPARE(win->windowTitle(), AppInfo::MainCaption);
    QCOMPARE(AppInfo::title(), AppInfo::MainCaption);
    QVERIFY(AppWindows::run() && AppWindows::view() && AppWindows::about() && AppWindows::imp()
        && AppWindows::photoList() && AppWindows::photo() && AppWindows::magicSet());
    // Start-up makes testimg and one folder per tab, 1 to 6, in the app folder.
    QVERIFY(QFileInfo(dir.file(QStringLiteral("testimg"))).isDir());
    for (int tab = 1; tab <= 6; ++tab)
        QVERIFY(QFileInfo(dir.file(QString::number(tab))).isDir());
    QVERIFY(win->store().isOpen());
    QVERIFY(MessageBox::history().isEmpty());

    win->show();
    QVERIFY(QTest::qWaitForWindowExposed(win));
    // RzBitBtn4 ends the program: the main window hides and the store closes, as the two checks
    // below hold.
    child<QPushButton>(win, "RzBitBtn4")->click();
    QVERIFY(!win->isVisible());
    QVERIFY(!win->store().isOpen());
    // destroyAll and the title reset undo createAll's global state for later tests, whose captions
    // are compared with AppTitle.
    AppWindows::destroyAll();
    AppInfo::setTitle(AppInfo::AppTitle);
}

void TestStartup::damagedDatabaseEndsBeforeAnyWindow_data()
{
    QTest::addColumn<QByteArray>("working");
    QTest::addColumn<bool>("held"); // another program holds the file for writing
    // Three unusable working files: bytes that are no database, a recorded file with 8192 bytes
    // from its middle overwritten, and an intact recorded file held open by holddb.
    QTest::newRow("not a database") << QByteArray(4096, '\x5a') << false;
    QByteArray garbled = recordedWorkingFile(2000);
    garbled.replace(garbled.size() / 2, 8192, QByteArray(8192, 'Z'));
    QTest::newRow("pages garbled") << garbled << false;
    QTest::newRow("held by another program") << recordedWorkingFile(10) << true;
}

void TestStartup::damagedDatabaseEndsBeforeAnyWindow()
{
    QFETCH(QByteArray, working);
    QFETCH(bool, held);
    TempAppDir dir;
    QVERIFY(writeAll(dir.file(QStringLiteral("win.mdb")), working));
    QProcess holder;
    if (held) {
        // The test goes on only after holddb prints something, taken as the sign the file is held,
        // so createAll meets the hold.
        holder.start(testToolsDir() + QStringLiteral("/holddb"),
            {dir.file(QStringLiteral("win.mdb")), QStringLiteral("immediate")});
        QVERIFY(holder.waitForReadyRead(10000));
    }
    QVERIFY(!AppWindows::createAll());
    // Closing the holder's input and waiting lets it end before the file is read back; when held
    // is false the holder never started and both calls return at once.
    holder.closeWriteChannel();
    holder.waitForFinished(10000);
    // Nothing recorded is touched: the operator can have the file looked at or close the other program.
    QCOMPARE(readAll(dir.file(QStringLiteral("win.mdb"))), working);
    QVERIFY(!AppWindows::main());
    QVERIFY(!AppWindows::run());
    const auto shown = MessageBox::history();
    // Exactly one box, the connection error, captioned with AppTitle, not the main window's
    // caption.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).text, QStringLiteral("数据连接错误。请点\"关于\"按钮查看我们联系方式。与我们联系解决问题！"));
    QCOMPARE(shown.at(0).caption, AppInfo::AppTitle);
    // Passes when there are no top-level widgets or none of them is visible.
    QVERIFY(QApplication::topLevelWidgets().isEmpty()
        || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
            [](QWidget *w) { return w->isVisible(); }));
}

void TestStartup::accessFileKeptAndSetAside()
{
    TempAppDir dir;
    // Store takes these bytes for an Access file, so createAll asks about the file instead of
    // failing.
    const QByteArray old = QByteArray("\x00\x01\x00\x00Standard ACE DB\x00", 20) + QByteArray(8192, '\x03');
    QVERIFY(writeAll(dir.file(QStringLiteral("win.mdb")), old));

    // "否": the program ends before any window, the file as it was.
    MessageBox::setNextAnswer(MessageBox::No);
    // With No, createAll fails and no main window exists, after one Yes/No box whose text is
    // Store::accessFileQuestion.
    QVERIFY(!AppWindows::createAll());
    QVERIFY(!AppWindows::main());
    QCOMPARE(MessageBox::history().size(), 1);
    const MessageBox::Shown asked = MessageBox::history().at(0);
    QCOMPARE(asked.text, Store::accessFileQuestion());
    QVERIFY(asked.text.contains(QStringLiteral("Access")));
    QCOMPARE(asked.buttons, int(MessageBox::Yes | MessageBox::No));
    QCOMPARE(asked.caption, AppInfo::AppTitle);
    QCOMPARE(readAll(dir.file(QStringLiteral("win.mdb"))), old);

    // "是": the old file is kept under another name and the program starts on a new store.
    MessageBox::clearHistory();
    MessageBox::setNextAnswer(MessageBox::Yes);
    // With Yes, createAll succeeds after the same single question; the old bytes are under
    // win-旧版.mdb, and the working file is a new store that is no longer an Access file.
    QVERIFY(AppWindows::createAll());
    QCOMPARE(MessageBox::history().size(), 1);
    QCOMPARE(readAll(dir.file(QStringLiteral("win-旧版.mdb"))), old);
    QVERIFY(AppWindows::main()->store().isOpen());
    QVERIFY(!Store::isAccessFile(Store::workingFile()));
    AppWindows::destroyAll();
    AppInfo::setTitle(AppInfo::AppTitle);
}

void TestStartup::processStartsWhenItCannotLock()
{
    // The lock file's place is taken by a folder: the lock cannot be made, which says nothing about
    // another copy. The program starts (and tells the operator), instead of ending unseen.
    InstalledCopy copy;
    // A folder at the lock file's path makes the lock impossible to create.
    QVERIFY(QDir().mkpath(copy.runtimeDir.filePath(AppInfo::InstanceMutexName + QStringLiteral(".lock"))));
    const QString win = copy.appDir.filePath(QStringLiteral("win.mdb"));
    QProcess program;
    copy.start(program);
    QVERIFY(program.waitForStarted());
    // win.mdb appearing shows the program got past the lock; the half second more checks it did
    // not end just after.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(win), 15000);
    QTest::qWait(500);
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    QVERIFY(program.waitForFinished());
}

void TestStartup::aboutWindow()
{
    TfrmAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("关于澄野抽奖软件"));
    QCOMPARE(about.size(), QSize(421, 238));
    QCOMPARE(child<QLabel>(&about, "lblName")->text(), AppInfo::ProductName);
    QCOMPARE(child<QLabel>(&about, "lblVersion")->text(), QStringLiteral("8.3"));
    QVERIFY(child<QLabel>(&about, "lblCopyright")->text().contains(QStringLiteral("发邮件给我们")));
    QVERIFY(!child<QLabel>(&about, "imgLogo")->pixmap().isNull());
    // The click is queued to run once exec's own loop turns; without it exec would wait for a user
    // and the test would hang.
    QTimer::singleShot(0, &about, [&] { child<QPushButton>(&about, "btnOk")->click(); });
    QCOMPARE(about.exec(), int(QDialog::Accepted));
}

void TestStartup::processStartsOnceAndStandsAsideForUpdater()
{
    InstalledCopy copy;
    const QString win = copy.appDir.filePath(QStringLiteral("win.mdb"));

    QProcess first;
    copy.start(first);
    QVERIFY(first.waitForStarted());
    // The first copy counts as fully started once win.mdb and the last tab folder, 6, exist.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(win), 15000);
    QTRY_VERIFY(QFileInfo(copy.appDir.filePath(QStringLiteral("6"))).isDir());
    QVERIFY(QFileInfo(copy.appDir.filePath(QStringLiteral("testimg"))).isDir());

    QProcess second;
    copy.start(second);
    // A second copy, finding the first running, ends by itself with code 0 while the first keeps
    // running.
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    first.kill();
    QVERIFY(first.waitForFinished());

    // While the updater holds its mutex nothing starts, not even a first copy.
    QFile::remove(win);
    QProcess updater;
    QProcessEnvironment env = copy.env();
    // The holder gets the copy's environment, so it takes the mutex in the same runtime folder the
    // program looks in.
    updater.setProcessEnvironment(env);
    updater.start(testToolsDir() + QStringLiteral("/holdmutex"), {AppInfo::UpdaterMutexName, QStringLiteral("60000")});
    // The third copy is started only after the holder writes, taken as the sign the updater mutex
    // is held.
    QVERIFY(updater.waitForReadyRead(10000));
    QProcess third;
    copy.start(third);
    QVERIFY(third.waitForFinished(15000));
    QCOMPARE(third.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(win));
    updater.kill();
    updater.waitForFinished();
}

void TestStartup::processHandsOverToUpdaterWithItsArguments()
{
    InstalledCopy copy;
    LocalHttpServer server;
    // The server answers the update check with 8.4, newer than the 8.3 the About window shows;
    // fakeupdater is put in place as liveupdate1.exe.
    server.setResponse(LocalHttpServer::response(200, "8.4\r\n"));
    QVERIFY(copy.setUpdateHost(server.hostAndPort()));
    QVERIFY(QFile::copy(
        testToolsDir() + QStringLiteral("/fakeupdater"), copy.appDir.filePath(QStringLiteral("liveupdate1.exe"))));

    QProcess program;
    copy.start(program, {QStringLiteral("a"), QStringLiteral("b c")});
    QVERIFY(program.waitForStarted());
    // The test's server answers only while this loop turns.
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 30000);
    // Handing over ends the program normally with code 0.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const QString record = copy.appDir.filePath(QStringLiteral("updater-args.json"));
    // fakeupdater writes the arguments it got as a JSON array; the file may appear after the
    // program ended, hence the retry.
    QTRY_VERIFY(QFileInfo::exists(record));
    QStringList updaterGot;
    for (const QJsonValue &v : QJsonDocument::fromJson(readAll(record)).array())
        updaterGot << v.toString();
    // The updater gets the new version, the current one, then the program's own arguments, with "b
    // c" kept as one argument.
    QCOMPARE(updaterGot,
        (QStringList{QStringLiteral("8.4"), QStringLiteral("8.3"), QStringLiteral("a"), QStringLiteral("b c")}));
    // The program also sets ignoreupdate=1 in win.ini's [kestra] section.
    QCOMPARE(IniFile(copy.appDir.filePath(QStringLiteral("win.ini")))
                 .value(QStringLiteral("kestra"), QStringLiteral("ignoreupdate")),
        QStringLiteral("1"));
    // The handover happens before any store is made.
    QVERIFY(!QFileInfo::exists(copy.appDir.filePath(QStringLiteral("win.mdb"))));
    writeAll(copy.appDir.filePath(QStringLiteral("updater-release")), QByteArray());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
