/*
 * Drives the main window. The constructor builds the designer form, registers the window as the
 * instance, hides the two labels that carry the run state and resets that state. FormCreate then
 * makes the folders beside the program and opens the store. The run state lives in the dynamic
 * "Tag" property of those hidden labels, read and written by runState and setRunState. Every close
 * reaches FormClose, which closes the store only once.
 */
#include "TfrmWin.h"
#include "ui_TfrmWin.h"

#include "AppDir.h"
#include "AppInfo.h"
#include "MessageBox.h"
#include "Store.h"
#include "TfrmAbout.h"
#include "Windows.h"

#include <QCloseEvent>
#include <QDir>

namespace ld::gui {

namespace {
// The window instance() hands out; set by the constructor, cleared by the destructor.
TfrmWin *g_instance = nullptr;
}

TfrmWin::TfrmWin(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmWin>())
    , m_store(std::make_unique<Store>())
{
    ui->setupUi(this);
    g_instance = this;
    ui->lblCurClass->hide();
    ui->lblCurBingoNum->hide();
    showNoOpenRun();
    connect(ui->btnAbout, &QPushButton::clicked, this, &TfrmWin::btnAboutClick);
    connect(ui->RzBitBtn4, &QPushButton::clicked, this, &TfrmWin::RzBitBtn4Click);
}

TfrmWin::~TfrmWin()
{
    // Cleared only when it still points here, so destroying an older window leaves a newer one
    // registered.
    if (g_instance == this)
        g_instance = nullptr;
}

TfrmWin *TfrmWin::instance()
{
    return g_instance;
}

bool TfrmWin::FormCreate()
{
    const QString appDir = AppDir::path();
    QDir().mkpath(appDir + QStringLiteral("testimg"));
    setWindowTitle(AppInfo::MainCaption);
    // One folder per activity tab, named 1 to 6 to match activityNo().
    for (int tab = 1; tab <= 6; ++tab)
        QDir().mkpath(appDir + QString::number(tab));

    // The folders are made first, so they exist even when the database fails to open and
    // FormCreate returns false.
    if (!m_store->OpenDatabase()) {
        MessageBox::plain(this, QStringLiteral("数据连接错误。请点\"关于\"按钮查看我们联系方式。与我们联系解决问题！"));
        return false;
    }

    AppInfo::setTitle(windowTitle());
    return true;
}

int TfrmWin::activityNo() const
{
    // Tab indexes start at 0, so the first tab is activity 1.
    return ui->tc->currentIndex() + 1;
}

RunState TfrmWin::runState() const
{
    RunState s;
    // A label whose Tag was never set gives 0, since an invalid QVariant converts to 0.
    s.curClass = ui->lblCurClass->property("Tag").toInt();
    s.curBingoNum = ui->lblCurBingoNum->property("Tag").toInt();
    return s;
}

void TfrmWin::setRunState(const RunState &state)
{
    ui->lblCurClass->setProperty("Tag", state.curClass);
    ui->lblCurBingoNum->setProperty("Tag", state.curBingoNum);
}

void TfrmWin::setStateLine(const QString &state, const QString &startCaption)
{
    ui->lblState->setText(state);
    ui->btnStart->setText(startCaption);
}

void TfrmWin::showNoOpenRun()
{
    setRunState(RunState());
    setStateLine(QStringLiteral("当前尚未开始新抽奖"), QStringLiteral("开始当前抽奖"));
}

void TfrmWin::btnAboutClick()
{
    Windows::about()->exec();
}

void TfrmWin::RzBitBtn4Click()
{
    close();
}

void TfrmWin::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TfrmWin::FormClose()
{
    // closeEvent can arrive more than once; the flag keeps the store from being closed twice.
    if (m_closed)
        return;
    m_closed = true;
    m_store->close();
}

} // namespace ld::gui
