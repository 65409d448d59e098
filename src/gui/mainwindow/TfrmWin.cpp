/*
 * The main window: a tab bar of six activities over one settings page and one prize class editor,
 * a toolbar that starts the draw, shows results and clears the run, and a status bar with a clock
 * and the lock keys. Each tab switch saves the activity on screen through ActivityStore, then
 * loads the new one into both editors. The run state lives in the Tag properties of two hidden
 * labels. FormCreate must follow the constructor, because it opens the store, loads the activities
 * and makes the media player; FormClose saves and closes the store, once.
 */
#include "mainwindow/TfrmWin.h"
#include "ui_TfrmWin.h"

#include "activity/ActivityStore.h"
#include "activity/MainCommands.h"
#include "activity/PrizeClasses.h"
#include "activity/RehearsalCheck.h"
#include "dialogs/MessageBox.h"
#include "draw/RandomSource.h"
#include "drawwindow/TfrmRun.h"
#include "help/HelpWindow.h"
#include "magicwindows/PlayMagic.h"
#include "magicwindows/TfrmMagicset.h"
#include "mainwindow/ActivityForm.h"
#include "mainwindow/ClassEditor.h"
#include "mainwindow/DrawScreenChooser.h"
#include "mainwindow/KeyLocks.h"
#include "mainwindow/TfrmPhotoList.h"
#include "photos/Candidates.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "resultswindow/Tfrmview.h"
#include "shell/TfrmAbout.h"
#include "sound/AudioPlayer.h"
#include "sound/DrawMusic.h"
#include "startup/AppInfo.h"
#include "store/Store.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

namespace ld::gui {

namespace {

// When set through setPlayerFactory before FormCreate, it makes the media player instead of an
// AudioPlayer.
TfrmWin::PlayerFactory g_playerFactory;

// The height of the tab control's area and the width of the toolbar at the window's normal
// size; controls kept at the bottom or right edge keep their distance to them.
constexpr int kDesignPageHeight = 620;
constexpr int kDesignToolWidth = 1013;

// Each extension is listed in both cases, so the filter matches either spelling.
const QString kPictureFilter
    = QStringLiteral("图片文件 (*.jpg *.jpeg *.bmp *.gif *.png *.webp *.JPG *.JPEG *.BMP *.GIF *.PNG *.WEBP)");

QIcon picture(const char *name)
{
    return QIcon(QStringLiteral(":/images/") + QLatin1String(name) + QStringLiteral(".png"));
}

QFont pixelFont(const QString &face, int pixels, bool bold)
{
    QFont f(face);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

TfrmWin::TfrmWin(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmWin>())
    , m_store(std::make_unique<Store>())
    , m_random(std::make_unique<Mt64Random>(Mt64Random::fromClock()))
    , m_pictureDialog(QStringLiteral("打开图片"), kPictureFilter)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont windowFont(QStringLiteral("宋体"));
    windowFont.setPixelSize(12);
    setFont(windowFont);

    // Tab i shows activity i + 1; tcChanging loads newIndex + 1.
    for (const char *caption : {"抽奖活动一", "抽奖活动二", "抽奖活动三", "抽奖活动四", "抽奖活动五", "抽奖活动六"})
        ui->tc->addTab(picture("tab_idle"), QString::fromUtf8(caption));
    ui->tc->setTabIcon(0, picture("tab_active"));
    // Tag 0 means a tab change saves the activity being left; FormCreate sets it to 1 while it
    // loads.
    ui->tc->setProperty("Tag", 0);
    ui->tc->setDrawBase(false);
    ui->tc->setExpanding(false);

    m_settings = ui->pnlSettings;
    m_settings->setPictureDialog(&m_pictureDialog);
    m_classes = ui->GroupBox1;
    // The editor asks for the run state through this callback each time, so it always sees the
    // labels' current Tags.
    m_classes->attach(&m_pictureDialog, [this] { return runState(); });
    m_drawScreens = new DrawScreenChooser(ui->cbDrawScreen, ui->btnIdentifyScreens, this);
    setupLook();

    ui->lblCurClass->hide();
    ui->lblCurBingoNum->hide();
    // No run is open until FormCreate loads an activity.
    showNoOpenRun();

    connect(ui->btnStart, &QPushButton::clicked, this, &TfrmWin::btnStartClick);
    connect(ui->btnView, &QPushButton::clicked, this, &TfrmWin::btnViewClick);
    connect(ui->btnClear, &QPushButton::clicked, this, &TfrmWin::btnClearClick);
    connect(ui->btnAbout, &QPushButton::clicked, this, &TfrmWin::btnAboutClick);
    connect(ui->RzBitBtn4, &QPushButton::clicked, this, &TfrmWin::RzBitBtn4Click);
    connect(m_settings, &ActivityForm::photoFolderRequested, this, &TfrmWin::btnPersonListClick);
    connect(m_settings, &ActivityForm::movieRequested, this, &TfrmWin::RzRapidFireButton5Click);
    // currentChanged comes after the index changes but before loadActivity, so the save in
    // tcChanging still uses the old m_activityNo and the old editors' contents.
    connect(ui->tc, &QTabBar::currentChanged, this, &TfrmWin::tcChanging);

    // These four receive clicks (Label23, Image2) and resizes (pgActivity, pnlTool) through
    // eventFilter.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->Label23, ui->Image2, ui->pgActivity, ui->pnlTool})
        w->installEventFilter(this);
    // Only the widgets that exist now; widgets made later are handled when they are polished.
    for (QWidget *w : findChildren<QWidget *>())
        keepWheelFocus(w);
    // The application-wide filter lets the window see every key before its controls do.
    qApp->installEventFilter(this);
}

TfrmWin::~TfrmWin()
{
    // Without this, the application would keep calling a filter whose object is gone.
    qApp->removeEventFilter(this);
}

void TfrmWin::setPlayerFactory(PlayerFactory factory)
{
    // Only players made by a later FormCreate use the new factory.
    g_playerFactory = std::move(factory);
}

void TfrmWin::setupLook()
{
    ui->pnlTool->setFrameShape(QFrame::NoFrame);
    const struct
    {
        QPushButton *button;
        const char *icon;
    } tools[] = {{ui->btnStart, "tb_start"}, {ui->btnView, "tb_view"}, {ui->btnClear, "tb_clear"},
        {ui->btnAbout, "tb_about"}, {ui->RzBitBtn4, "tb_close"}};
    for (const auto &t : tools) {
        t.button->setIcon(picture(t.icon));
        t.button->setIconSize(QSize(20, 20));
    }
    ui->pnlState->setStyleSheet(QStringLiteral(
        "QFrame#pnlState { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #808000, stop:0.55 #4C8A1C, "
        "stop:1 #1E7A2E); } QLabel { color: white; background: transparent; }"));
    ui->Label1->setFont(pixelFont(QStringLiteral("宋体"), 14, true));
    ui->lblState->setFont(pixelFont(QStringLiteral("宋体"), 14, false));
    ui->Label23->setStyleSheet(QStringLiteral("color: #0000ff;"));
    ui->Image2->setPixmap(QPixmap(QStringLiteral(":/images/magic_preview.png")));
    ui->imgArrow->setPixmap(QPixmap(QStringLiteral(":/images/order_arrow.png")));
    ui->lblState->setTextFormat(Qt::PlainText);

    // The status bar: a clock, then Caps Lock, Num Lock and Insert.
    statusBar()->setFixedHeight(19);
    statusBar()->setSizeGripEnabled(true);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("lblClock"));
    m_caps = new QLabel(QStringLiteral("大写"), this);
    m_caps->setObjectName(QStringLiteral("lblCapsLock"));
    m_num = new QLabel(QStringLiteral("数字"), this);
    m_num->setObjectName(QStringLiteral("lblNumLock"));
    m_insert = new QLabel(QStringLiteral("插入"), this);
    m_insert->setObjectName(QStringLiteral("lblInsert"));
    statusBar()->addWidget(m_clock, 0);
    for (QLabel *l : {m_caps, m_num, m_insert}) {
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(48);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(l, 0);
    }
    m_clock->setMinimumWidth(150);
    m_clock->setFrameShape(QFrame::StyledPanel);
    m_clock->setFrameShadow(QFrame::Sunken);
    m_statusTimer = new QTimer(this);
    // The clock and the lock keys are refreshed every second.
    m_statusTimer->setInterval(1000);
    connect(m_statusTimer, &QTimer::timeout, this, &TfrmWin::updateStatus);
    m_statusTimer->start();
    // The first refresh happens at once, so the labels are not blank for the first second.
    updateStatus();
}

void TfrmWin::updateStatus()
{
    m_clock->setText(QStringLiteral(" ") + Clock::instance().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const KeyLocks::State locks = KeyLocks::query();
    // An active lock is drawn in the normal text colour and an inactive one in the disabled
    // colour. Where KeyLocks cannot tell, both show as off.
    auto show = [this](QLabel *label, bool on) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText,
            on ? palette().color(QPalette::WindowText) : palette().color(QPalette::Disabled, QPalette::WindowText));
        label->setPalette(pal);
    };
    show(m_caps, locks.capsLock);
    show(m_num, locks.numLock);
    // On Windows the keyboard's own toggle is read; elsewhere m_insertOn is used, which
    // eventFilter flips.
    const bool insert = KeyLocks::insertOn(m_insertOn);
    m_insert->setText(insert ? QStringLiteral("插入") : QStringLiteral("改写"));
}

// Returns false when the program cannot go on: the operator declines to set aside the old working
// file, setting it aside fails, or the store will not open.
bool TfrmWin::FormCreate()
{
    const QString appDir = AppDir::path();
    ui->Label23->setText(
        QStringLiteral("我们还有文字抽奖软件\n如有需要，请访问主页\n") + AppInfo::WebAddress.toUpper());

    m_settings->showPhotoEdition();
    m_classes->showPhotoEdition();

    // testimg is the photo folder preselected when an activity has none; folders 1 to 6 belong to
    // the six activities.
    QDir().mkpath(appDir + QStringLiteral("testimg"));
    setWindowTitle(AppInfo::MainCaption);
    for (int tab = 1; tab <= 6; ++tab)
        QDir().mkpath(appDir + QString::number(tab));

    // The working file of an earlier, Access-based edition: kept, and set aside if the operator agrees.
    if (Store::isAccessFile(Store::workingFile())) {
        // Nothing is on screen yet: the box stands on its own, in the middle of the screen.
        if (MessageBox::show(
                nullptr, Store::accessFileQuestion(), QString(), MessageBox::Warning, MessageBox::Yes | MessageBox::No)
            != MessageBox::Yes)
            return false;
        QString error;
        // An empty path means the set-aside failed, and error holds the reason.
        if (Store::setAsideWorkingFile(&error).isEmpty()) {
            MessageBox::plain(nullptr, error);
            return false;
        }
    }
    if (!m_store->OpenDatabase()) {
        MessageBox::plain(this, QStringLiteral("数据连接错误。请点\"关于\"按钮查看我们联系方式。与我们联系解决问题！"));
        return false;
    }

    ui->lblCurClass->hide();
    ui->lblCurBingoNum->hide();
    // The class list is emptied before the activities are loaded into it.
    m_classes->setClasses({});

    // Activity 2 and then activity 1 are loaded, without saving anything on the way.
    ui->tc->setProperty("Tag", 1);
    // Tag 1 keeps tcChanging from saving. Tab 0 is already current, so setCurrentIndex(0) alone
    // would emit nothing; going to 1 and back makes both loads happen, and activity 1 ends up on
    // screen.
    ui->tc->setCurrentIndex(1);
    ui->tc->setCurrentIndex(0);
    // From here on, each tab change saves the activity it leaves.
    ui->tc->setProperty("Tag", 0);

    // The media player; its end notices make the background music repeat.
    m_mp = g_playerFactory ? g_playerFactory(this) : new AudioPlayer(this);
    m_music = new DrawMusic(m_mp, this);

    AppInfo::setTitle(windowTitle());
    return true;
}

int TfrmWin::activityNo() const
{
    return m_activityNo;
}

RunState TfrmWin::runState() const
{
    RunState s;
    // btnClearClick treats a curClass of -1 as no open run.
    s.curClass = ui->lblCurClass->property("Tag").toInt();
    s.curBingoNum = ui->lblCurBingoNum->property("Tag").toInt();
    return s;
}

void TfrmWin::setRunState(const RunState &state)
{
    ui->lblCurClass->setProperty("Tag", state.curClass);
    ui->lblCurBingoNum->setProperty("Tag", state.curBingoNum);
}

void TfrmWin::showRunState(const RunState &state, const QString &stateLine, const QString &startCaption)
{
    setRunState(state);
    // An empty stateLine leaves the state text and the start button's caption as they are.
    if (!stateLine.isEmpty())
        setStateLine(stateLine, startCaption);
}

void TfrmWin::setStateLine(const QString &state, const QString &startCaption)
{
    ui->lblState->setText(state);
    ui->btnStart->setText(startCaption);
}

void TfrmWin::showNoOpenRun()
{
    setRunState(RunState());
    const StateLine line = ActivityStore::stateLineFor(RunState(), QString());
    setStateLine(line.state, line.startCaption);
}

Activity TfrmWin::currentActivity() const
{
    // The settings page supplies everything but the classes, which come from the class editor.
    Activity a = m_settings->activity(m_activityNo);
    a.classes = m_classes->classes();
    return a;
}

DrawSession TfrmWin::drawSession() const
{
    DrawSession s;
    s.store = m_store.get();
    s.activity = currentActivity();
    s.runState = runState();
    s.music = m_music;
    s.random = m_random.get();
    s.screen = m_drawScreens->chosenScreen();
    return s;
}

QString TfrmWin::personListFolder() const
{
    return m_settings->personListFolder();
}

QList<PrizeClass> TfrmWin::prizeClasses() const
{
    return m_classes->classes();
}

void TfrmWin::SaveActivity()
{
    Activity a = currentActivity();
    ActivityStore::save(*m_store, a);
    // The photo folder now ends in a separator, on screen as well.
    m_settings->setPersonListFolder(a.personlist);
}

void TfrmWin::tcChanging(int newIndex)
{
    if (ui->tc->property("Tag").toInt() == 0)
        SaveActivity();
    for (int i = 0; i < ui->tc->count(); ++i)
        ui->tc->setTabIcon(i, picture(i == newIndex ? "tab_active" : "tab_idle"));
    loadActivity(newIndex + 1);
}

void TfrmWin::loadActivity(int n)
{
    m_activityNo = n;
    // The classes are loaded last, after the run state and the state line are set.
    const LoadedActivity loaded = ActivityStore::load(*m_store, n);
    m_settings->setActivity(loaded.activity);
    setRunState(loaded.run);
    const StateLine line = ActivityStore::stateLineFor(loaded.run, loaded.curClassName);
    setStateLine(line.state, line.startCaption);
    m_classes->setClasses(loaded.activity.classes);
}

void TfrmWin::btnStartClick()
{
    // The store holds what is on screen before the start check and the draw read it.
    SaveActivity();
    const MainCommands::StartCheck check = MainCommands::CheckStart(currentActivity());
    if (!check.refusal.isEmpty()) {
        MessageBox::error(this, QStringLiteral("错误"), check.refusal);
        return;
    }
    // Files of the folder that cannot be drawn are worth a word, once for what the folder holds,
    // not at every opening of the draw.
    if (!check.note.isEmpty() && check.note != m_photoNoteShown) {
        m_photoNoteShown = check.note;
        MessageBox::information(this, QStringLiteral("信息"), check.note);
    }
    // False when the operator declines to go on after the check found problems.
    if (!rehearse(check.candidates))
        return;
    // The draw window tells every change of the run state back (showRunState).
    if (m_dialogs.run) {
        // The session is built afresh for each opening, with the display chosen at that moment.
        m_dialogs.run->setSession(drawSession());
        m_dialogs.run->exec();
    }
}

bool TfrmWin::rehearse(const QStringList &candidates)
{
    const Activity a = currentActivity();

    // A folder of tens of thousands of photos takes a while: the check shows its progress and can
    // be cut short, keeping what it found so far.
    QProgressDialog progress(
        QStringLiteral("正在检查抽奖照片……"), QStringLiteral("跳过检查"), 0, int(candidates.size()), this);
    progress.setObjectName(QStringLiteral("dlgRehearsal"));
    progress.setWindowTitle(QStringLiteral("开始抽奖前的检查"));
    progress.setMinimumWidth(360);
    progress.setWindowModality(Qt::WindowModal);
    // A check that ends within half a second never shows the dialog.
    progress.setMinimumDuration(500);
    // Reaching the maximum neither resets nor hides the dialog; it is closed explicitly after the
    // check.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);
    // Once the dialog shows, setting its value lets events through; it blocks this window meanwhile.
    const RehearsalCheck::Report report = RehearsalCheck::run(a, candidates, [&progress](int checked, int) {
        progress.setValue(checked);
        // Returning false stops the check, and the report keeps what was found so far.
        return !progress.wasCanceled();
    });
    progress.close();
    if (!report.hasProblems())
        return true;
    // Yes starts the draw despite the problems; No stays in the main window.
    return MessageBox::show(this, report.summary(), QStringLiteral("开始抽奖前的检查"), MessageBox::Warning,
               MessageBox::Yes | MessageBox::No)
        == MessageBox::Yes;
}

void TfrmWin::btnViewClick()
{
    if (m_dialogs.view) {
        const Activity activity = currentActivity();
        m_dialogs.view->setActivity(m_store.get(), m_activityNo, activity.title, activity.subtitle);
        m_dialogs.view->exec();
    }
}

void TfrmWin::btnClearClick()
{
    // -1 means no run is open, so there is nothing to clear.
    if (runState().curClass == -1) {
        MessageBox::information(this, QStringLiteral("信息"), QStringLiteral("当前未开始抽奖，不需要清除"));
        return;
    }
    if (!MessageBox::confirm(this, QStringLiteral("确认"),
            QStringLiteral("当前抽奖尚未完成，此操作将删除当前已抽出的奖项\r重新开始抽奖,确定要清除吗？")))
        return;
    // The screen is reset before the run is cleared in the store.
    showNoOpenRun();
    MainCommands::ClearRun(*m_store, m_activityNo);
}

void TfrmWin::btnAboutClick()
{
    if (m_dialogs.about)
        m_dialogs.about->exec();
}

void TfrmWin::RzBitBtn4Click()
{
    close();
}

void TfrmWin::btnPersonListClick()
{
    // While StructureLocked holds, the photo folder cannot change.
    if (PrizeClasses::StructureLocked(runState())) {
        MessageBox::error(this, QStringLiteral("警告"),
            QStringLiteral("抽奖进行中，如果要修改抽奖名单\r请先点\"清除当前抽奖\"中止当前正在进行的抽奖，"
                           "抽奖名单修改后将重新开奖。"));
        return;
    }
    TfrmPhotoList *chooser = m_dialogs.photoList;
    if (!chooser)
        return;
    const QString text = m_settings->personListFolder();
    // A stored folder is resolved against the program folder; without one, testimg is preselected.
    const QString preselect = !ActivityStore::storedFolder(text).isEmpty()
        ? AppDir::resolve(text)
        : AppDir::path() + QStringLiteral("testimg") + FolderSeparator();
    chooser->setSelectedFolder(preselect);
    // Only "确定" changes the folder; cancelling leaves the settings page as it was.
    if (chooser->execute())
        m_settings->setPersonListFolder(chooser->selectedFolder());
}

void TfrmWin::RzRapidFireButton5Click()
{
    TfrmMagicset *chooser = m_dialogs.magicSet;
    if (chooser && chooser->exec() == QDialog::Accepted)
        m_settings->setMovie(chooser->selectedCaption());
}

void TfrmWin::Image2Click()
{
    PlayMagic(QStringLiteral("从天而降"), this);
}

void TfrmWin::showGuide()
{
    // The guide window is made once and then reused.
    if (!m_help)
        m_help = new HelpWindow(this);
    m_help->open();
}

// True when the key was handled (F1, F3, F6), so the filter swallows it.
bool TfrmWin::FormKeyDown(int key)
{
    if (key == Qt::Key_F1) {
        showGuide();
        return true;
    }
    if (key == Qt::Key_F3) {
        MainCommands::DeletePresetFiles(m_activityNo);
        return true;
    }
    if (key == Qt::Key_F6) {
        MainCommands::ActivatePresetFile(m_activityNo);
        return true;
    }
    return false;
}

bool TfrmWin::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The window sees every key before its controls do.
        auto *w = qobject_cast<QWidget *>(watched);
        // Keys in other windows, such as open dialogs, are left alone.
        if (!w || w->window() != this)
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        // A key travels up from the focused control; Insert toggles once, at its first stop.
        QWidget *first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // Auto-repeat is excluded, so holding Insert down counts as a single press.
        if (key->key() == Qt::Key_Insert && !key->isAutoRepeat() && w == first) {
            m_insertOn = !m_insertOn;
            // Deferred until the press has been processed, so the label shows the new state.
            QTimer::singleShot(0, this, &TfrmWin::updateStatus);
        }
        // Handled and swallowed at any stop, so the focused control never receives these keys.
        if (FormKeyDown(key->key()))
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto *w = qobject_cast<QWidget *>(watched);
        const int k = static_cast<QKeyEvent *>(event)->key();
        // The lock labels are refreshed right after the release instead of at the next timer tick.
        if (w && w->window() == this && (k == Qt::Key_CapsLock || k == Qt::Key_NumLock))
            QTimer::singleShot(0, this, &TfrmWin::updateStatus);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        if (watched == ui->Label23) {
            btnAboutClick();
            return true;
        }
        if (watched == ui->Image2) {
            Image2Click();
            return true;
        }
        break;
    }
    case QEvent::Resize:
        // Resizes of these two reposition the anchored controls.
        if (watched == ui->pgActivity || watched == ui->pnlTool)
            placeAnchored();
        break;
    case QEvent::Polish:
        // Widgets made after the constructor get the wheel focus policy here, before they are
        // shown.
        if (auto *w = qobject_cast<QWidget *>(watched); w && w->window() == this)
            keepWheelFocus(w);
        break;
    case QEvent::Wheel: {
        // A wheel turned over the page must not change a setting (and with it what the next save
        // stores) or the activity on screen: the wheel acts only on the control with the focus.
        auto *w = qobject_cast<QWidget *>(watched);
        // Swallowed only when the control lacks the focus; a focused control still turns with the
        // wheel.
        if (w && w->window() == this && turnsByWheel(w) && !w->hasFocus())
            return true;
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmWin::turnsByWheel(const QWidget *w)
{
    // Spin boxes, combo boxes and tab bars: the controls whose value a wheel turn changes.
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QTabBar *>(w);
}

void TfrmWin::keepWheelFocus(QWidget *w)
{
    // The wheel would otherwise give such a control the focus on the way.
    if (turnsByWheel(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        w->setFocusPolicy(Qt::StrongFocus);
}

void TfrmWin::placeAnchored()
{
    const int w = ui->pgActivity->width();
    const int h = ui->pgActivity->height();
    ui->tc->setGeometry(0, 0, w, ui->tc->height());
    ui->pnlPageFrame->setGeometry(0, ui->pnlPageFrame->y(), w, h - ui->pnlPageFrame->y());
    ui->pnlState->setGeometry(ui->pnlState->x(), ui->pnlState->y(), w - 2 * ui->pnlState->x(), ui->pnlState->height());
    ui->lblState->resize(qMax(100, ui->pnlState->width() - ui->lblState->x() - 8), ui->lblState->height());
    ui->Bevel1->setGeometry(8, 294, qMax(0, w - 16), ui->Bevel1->height());
    // The picture and the notice above it stay at the bottom edge when the window grows.
    const int dy = qMax(0, h - kDesignPageHeight);
    ui->Label23->move(ui->Label23->x(), 407 + dy);
    ui->Image2->move(ui->Image2->x(), 470 + dy);
    // The close button keeps kDesignToolWidth - 917 = 96 px to the toolbar's right edge, but never
    // moves left of 917. A 1200 px toolbar puts it at 1104.
    ui->RzBitBtn4->move(qMax(917, ui->pnlTool->width() - (kDesignToolWidth - 917)), ui->RzBitBtn4->y());
}

void TfrmWin::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Centred on the first show only; later shows keep wherever the window was.
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        const QSize outer = frameGeometry().size();
        // frameGeometry includes the title bar, so the whole window is centred in the available
        // area.
        move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
}

void TfrmWin::closeEvent(QCloseEvent *event)
{
    // Saves and closes the store before the window goes.
    FormClose();
    // Closing this window ends the program; an open guide must not keep it running.
    if (m_help)
        m_help->close();
    event->accept();
}

void TfrmWin::FormClose()
{
    // m_closed makes repeated calls do nothing; the activity is saved only if the store is open.
    if (m_closed)
        return;
    m_closed = true;
    if (m_store->isOpen())
        SaveActivity();
    m_store->close();
}

} // namespace ld::gui
