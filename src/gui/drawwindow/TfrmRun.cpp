/*
 * Runs the full-screen draw window on top of a DrawEngine. On its first show after opening,
 * FormActivate builds the engine from the session, lays out the screen, fills the winners list and
 * starts PhotoCache decoding the candidate photos. Button presses and draw keys go through
 * btnStartClick to engine->press and then to start or stop. While rolling, Timer1Timer fetches
 * each screen from engine->tick and shows it in the PhotoGrid cells. A left click on a cell offers
 * a redraw of an absent winner. Every change of run state is copied into m_session.runState and
 * emitted through runStateChanged. m_setUp marks an opened draw and m_ticking a tick in progress,
 * and syncTags copies both into the "Tag" properties.
 */
#include "drawwindow/TfrmRun.h"
#include "ui_TfrmRun.h"

#include "activity/ActivityStore.h"
#include "activity/FontDescriptor.h"
#include "dialogs/MessageBox.h"
#include "draw/DrawPicks.h"
#include "draw/DrawTexts.h"
#include "drawwindow/PhotoGrid.h"
#include "drawwindow/PictureBox.h"
#include "drawwindow/PrizeCard.h"
#include "drawwindow/RaisedLabel.h"
#include "drawwindow/WinnersList.h"
#include "magicwindows/PlayMagic.h"
#include "photos/Candidates.h"
#include "photos/PhotoCache.h"
#include "photos/PhotoDiskCache.h"
#include "platform/AppDir.h"
#include "sound/DrawMusic.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace ld::gui {

namespace {

// TextToFont yields both the font and its colour; the colour goes into WindowText, which
// RaisedLabel uses as its ink.
void applyFont(QWidget *w, const QString &descriptor)
{
    const FontSpec spec = TextToFont(descriptor);
    w->setFont(spec.toFont());
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, spec.displayColor(pal));
    w->setPalette(pal);
}

// Sizes are in pixels, so DrawLayout::scaled values map straight onto the screen.
QFont pixelFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void setInk(QWidget *w, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
}

/// A stored candidate entry relative to the program's folder ("testimg\王总.jpg") names a file there.
QString filePathOf(const QString &entry)
{
    // An entry with no slash or backslash is returned as it stands.
    const bool hasFolder = entry.contains(QLatin1Char('/')) || entry.contains(QLatin1Char('\\'));
    return hasFolder ? AppDir::resolve(entry) : entry;
}

/// The first of the files that can be shown as a picture, tried in order.
bool loadFirst(PictureBox *box, const QStringList &paths)
{
    // Empty paths, folders and missing files are skipped before load; on false the box keeps its
    // old picture, because PictureBox::load sets nothing on failure.
    for (const QString &path : paths) {
        if (!path.isEmpty() && QFileInfo(path).isFile() && box->load(path))
            return true;
    }
    return false;
}

int tagOf(const QObject *o)
{
    // A missing "Tag" property reads as 0.
    return o->property("Tag").toInt();
}

/// A redrawn cell rolls this long before it lands on the replacement.
constexpr int kRedrawRollMs = 1000;

} // namespace

TfrmRun::TfrmRun(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmRun>())
{
    // FormCreate: the window, its timer and its fixed looks.
    ui->setupUi(this);
    setObjectName(QStringLiteral("TfrmRun"));
    // A top-level window with no frame; setVisible makes it full-screen.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    QFont windowFont(QStringLiteral("宋体"));
    windowFont.setPixelSize(12);
    setFont(windowFont);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);

    // Timer1's Tag is 0 while idle; it is 1 only while a tick is showing its screen.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setProperty("Tag", 0);
    connect(Timer1, &QTimer::timeout, this, &TfrmRun::Timer1Timer);

    // Decoding progress drives lblPhotoProgress, and each finished photo goes to the cells through
    // showReadyPhoto.
    m_photos = new PhotoCache(this);
    connect(m_photos, &PhotoCache::progress, this, &TfrmRun::showPhotoProgress);
    connect(m_photos, &PhotoCache::filled, this, [this] { ui->lblPhotoProgress->hide(); });
    connect(m_photos, &PhotoCache::photoReady, this, &TfrmRun::showReadyPhoto);
    m_cells = std::make_unique<PhotoGrid>(ui->pnlClass, this, m_photos);

    // lblClass is never shown. Its font, palette, height and Tag (ShowPicName) are the style and
    // caption settings for the cell captions.
    ui->lblClass->hide();
    ui->lblClass->setText(QString());

    setInk(ui->lblPrize, QColor(0, 0, 128));
    setInk(ui->lblMemoPrize, QColor(0, 0, 255));
    // A start size only; FormActivate applies the scale derived from the full-screen size.
    applyScale(1.0);

    ui->btnStart->setText(DrawTexts::startCaption());
    ui->btnStart->setProperty("Tag", 0);
    connect(ui->btnStart, &QAbstractButton::clicked, this, &TfrmRun::btnStartClick);
    ui->lblPhotoProgress->hide();
}

// Must run before arrangeScreen and grid, which read m_scale.
void TfrmRun::applyScale(double scale)
{
    // The fixed parts of the screen grow with it, so the hall can read them.
    m_scale = scale;
    const auto px = [scale](int pixels) { return DrawLayout::scaled(pixels, scale); };
    const int prizePixels = px(DrawLayout::kPrizeFontPixels);
    RaisedLabel *const captions[] = {ui->RzLabel1, ui->RzLabel2, ui->RzLabel3};
    RaisedLabel *const values[] = {ui->lblClassName2, ui->lblTotalNum, ui->lblCurbingonum};
    // Row i has its caption in column 0 and its value in column 1, both placed by
    // DrawLayout::prizeRowPos.
    for (int row = 0; row < 3; ++row) {
        RaisedLabel *caption = captions[row];
        RaisedLabel *value = values[row];
        caption->setFont(pixelFont(prizePixels, true));
        value->setFont(pixelFont(prizePixels, false));
        caption->move(DrawLayout::prizeRowPos(row, 0, scale));
        value->move(DrawLayout::prizeRowPos(row, 1, scale));
    }
    ui->lblPrize->setFont(pixelFont(prizePixels, true));
    ui->lblMemoPrize->setFont(pixelFont(prizePixels, false));
    // Resizes the labels to their new fonts so that later layout reads their real sizes.
    for (RaisedLabel *l : {ui->RzLabel1, ui->RzLabel2, ui->RzLabel3, ui->lblClassName2, ui->lblTotalNum,
             ui->lblCurbingonum, ui->lblPrize, ui->lblMemoPrize})
        l->adjustSize();
    ui->pnlPrize->setScale(scale);

    ui->btnStart->setFont(pixelFont(px(DrawLayout::kButtonFontPixels), true));
    // The corner radius (%1) and horizontal padding (%2) grow with the scale as well.
    ui->lblPhotoProgress->setStyleSheet(
        QStringLiteral("color: rgba(255, 255, 255, 200); background: rgba(0, 0, 0, 90); "
                       "border-radius: %1px; padding: 0 %2px;")
            .arg(px(3))
            .arg(px(4)));
    ui->lblPhotoProgress->setFont(pixelFont(px(DrawLayout::kProgressFontPixels), false));
}

// Stops ticks and waits for PhotoCache's work to end before the window's members are destroyed.
TfrmRun::~TfrmRun()
{
    Timer1->stop();
    m_photos->cancel();
    m_photos->waitForDone();
}

void TfrmRun::setSession(const DrawSession &session)
{
    // FormActivate reads it once per opening; its music and random members are also read on later
    // presses.
    m_session = session;
}

void TfrmRun::setVisible(bool visible)
{
    // Only on the change from hidden to shown, so a repeated show does not move the window.
    if (visible && !isVisible()) {
        // Borderless over the whole of the chosen display (a projector, say), whatever the window
        // manager does; the main window's display when none is chosen or the chosen one is gone.
        QScreen *screen = m_session.screen;
        // A display that has gone is found by its absence from screens(); the pointer is never
        // dereferenced.
        if (!QGuiApplication::screens().contains(screen))
            screen = parentWidget() ? parentWidget()->screen() : nullptr;
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            // Leaves full-screen before the move and sets it again afterwards, so full-screen
            // takes effect on the chosen display.
            setWindowState(windowState() & ~Qt::WindowFullScreen);
            setScreen(screen);
            setGeometry(screen->geometry());
        }
        setWindowState(windowState() | Qt::WindowFullScreen);
    }
    QDialog::setVisible(visible);
}

void TfrmRun::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Queued, so the window is on screen behind the setup's message boxes.
    if (!m_setUp)
        QMetaObject::invokeMethod(this, &TfrmRun::FormActivate, Qt::QueuedConnection);
}

void TfrmRun::done(int result)
{
    // FormClose may refuse through the engine, which keeps the window open. On success m_setUp is
    // cleared, so the next show sets up afresh.
    if (m_setUp) {
        if (!FormClose())
            return;
        m_setUp = false;
        releaseMagicPlayer(this);
    }
    QDialog::done(result);
}

void TfrmRun::keyPressEvent(QKeyEvent *event)
{
    // Every key is the window's: the dialog's own Enter and ESC handling must not close it.
    FormKeyDown(event->key());
    // Accepted, so the key goes no further than this window.
    event->accept();
}

void TfrmRun::FormActivate()
{
    // Once per opening: a second setup in the middle of a stop would lose what is on screen.
    if (m_setUp || !isVisible() || !m_session.isValid())
        return;
    m_setUp = true;
    // A new engine for each opening, over the session's store and random source.
    m_engine = std::make_unique<DrawEngine>(*m_session.store, *m_session.random);

    m_activity = m_session.activity;
    Timer1->stop();
    Timer1->setInterval(DrawLayout::rollingInterval(m_activity.speed));
    // Runs after setVisible has given the window its full-screen size, from which the scale is
    // derived.
    applyScale(DrawLayout::screenScale(size()));
    arrangeScreen(m_activity);
    if (DrawMusic *music = m_session.music)
        music->checkPaths(m_activity.music1, m_activity.music2);

    QStringList candidates;
    const QString folder = m_activity.personlist;
    // The folder is resolved against the program's folder; if it is not a directory, the engine
    // opens with no candidates.
    if (!folder.isEmpty() && QFileInfo(AppDir::resolve(folder)).isDir())
        ListImageFiles(folder, candidates);

    DrawSettings settings;
    settings.activityNo = m_activity.id;
    settings.classes = m_activity.classes;
    settings.photoFolder = folder;
    // Only the value 1 allows repeat winners.
    settings.allowRepeat = m_activity.rebingo == 1;
    settings.photoSizeMode = m_activity.photoSize;
    const SetupResult setup = m_engine->open(settings, candidates, m_session.runState);
    for (const QString &message : setup.presetMessages)
        MessageBox::stage(this, DrawTexts::presetCaption(), message);
    if (!setup.error.isEmpty())
        MessageBox::stage(this, DrawTexts::errorCaption(), setup.error, MessageBox::Critical);
    // The class display may find the run over already; the main window then shows its end too.
    mirrorRunState(setup.runState, setup.classView.stateLine, setup.classView.mainStartCaption);

    m_cellListLines.clear();
    ui->lblBingo->clear();
    // absentLines holds indexes into listLines, and each index is marked right after its line is
    // added. For three lines with absentLines {1}, the second line is marked once lblBingo holds
    // two lines.
    for (int i = 0; i < setup.listLines.size(); ++i) {
        AddListLine(setup.listLines.at(i));
        if (setup.absentLines.contains(i))
            markListLineAbsent(int(ui->lblBingo->lines().size()) - 1);
    }
    ShowClass(setup.classView);
    ui->btnStart->setText(DrawTexts::startCaption());

    // The photos are decoded from now on, while the operator reads the help; the draw never waits.
    int cells = qMax(1, setup.classView.screenCount);
    if (setup.classView.kind == ClassView::Shown) {
        // Draws count only when the shown class is the run's current one.
        const int drawn = setup.classView.index == setup.runState.curClass ? setup.runState.curBingoNum : 0;
        const int due = setup.classView.rec.TotalNum - drawn;
        if (due > 0)
            cells = qMin(cells, due);
    }
    QStringList files;
    files.reserve(candidates.size());
    for (const QString &c : qAsConst(candidates))
        files << filePathOf(c);
    ui->lblPhotoProgress->setVisible(!files.isEmpty());
    // With no files this hides the label, since showPhotoProgress hides it for a total of 0.
    showPhotoProgress(0, int(files.size()));
    // The pictures made at an earlier opening are on disk beside the program.
    m_photos->setDiskCache(std::make_shared<PhotoDiskCache>(PhotoDiskCache::defaultFolder()));
    // The decode size comes from the grid for the first screen's cell count.
    m_photos->start(files, grid(cells).cellSize(), m_activity.photoSize);

    syncTags();
    // The animation player starts now, unseen, so the stops only load the movie.
    warmUpMagicPlayer(this, m_activity.movie);
    activateWindow();
    setFocus();
    // The help box comes last, after the window has taken focus.
    MessageBox::stage(this, DrawTexts::hintCaption(), DrawTexts::helpText());
}

void TfrmRun::arrangeScreen(const Activity &a)
{
    // Texts and fonts are set and the labels sized before their sizes are handed to DrawLayout.
    ui->lbltitle->setText(a.title);
    ui->lblSubtitle->setText(a.subtitle);
    applyFont(ui->lbltitle, a.titleFont);
    applyFont(ui->lblSubtitle, a.subtitleFont);
    ui->lbltitle->adjustSize();
    ui->lblSubtitle->adjustSize();

    DrawLayout::ScreenInput in;
    in.window = size();
    in.titleVisible = !a.title.isEmpty();
    in.subtitleVisible = !a.subtitle.isEmpty();
    // A title with no text gives its height but a width of 0.
    in.title = in.titleVisible ? ui->lbltitle->size() : QSize(0, ui->lbltitle->height());
    in.subtitle = in.subtitleVisible ? ui->lblSubtitle->size() : QSize(0, ui->lblSubtitle->height());
    in.button = DrawLayout::scaled(DrawLayout::kButtonSize, m_scale);
    in.scale = m_scale;
    in.listWidth = a.listWidth;
    in.hideButton = a.hideBtn;
    in.hideList = a.hideBingoList;
    in.hidePrize = a.hideClass;
    const DrawLayout::ScreenLayout L = DrawLayout::arrangeScreen(in);

    ui->lbltitle->setGeometry(L.title);
    ui->lbltitle->setVisible(L.titleVisible);
    ui->lblSubtitle->setGeometry(L.subtitle);
    ui->lblSubtitle->setVisible(L.subtitleVisible);
    ui->btnStart->setGeometry(L.button);
    ui->btnStart->setVisible(L.buttonVisible);
    ui->pnlList->setGeometry(L.list);
    ui->pnlList->setVisible(L.listVisible);
    // The list label fills the whole list panel.
    ui->lblBingo->setGeometry(ui->pnlList->rect());
    applyFont(ui->lblBingo, a.listFont);
    ui->pnlPrize->setGeometry(L.prize);
    ui->pnlPrize->setVisible(L.prizeVisible);
    ui->lblClass->setText(QString());
    ui->pnlClass->setGeometry(L.classPanel);

    // The background covers the whole window.
    ui->bkimg->setGeometry(rect());
    loadBackground(a.bkimg);
    // In the margin under the panels, where it hides nothing of the draw.
    ui->lblPhotoProgress->move(DrawLayout::progressPos(size(), m_scale));
    ui->pnlClass->update();
    ui->pnlPrize->update();
}

void TfrmRun::loadBackground(const QString &setting)
{
    QStringList paths;
    // The setting is tried as given, then under the program's folder, then bkimg.jpg found there
    // in any letter case; the first that loads wins.
    if (!setting.isEmpty())
        paths << AppDir::toNative(setting) << AppDir::path() + AppDir::toNative(setting);
    const QString own = AppDir::findEntryNoCase(AppDir::path(), QStringLiteral("bkimg.jpg"));
    if (!own.isEmpty())
        paths << AppDir::path() + own;
    // None usable: the background keeps the picture it had.
    loadFirst(ui->bkimg, paths);
}

void TfrmRun::ShowClass(const ClassView &view)
{
    // Unchanged leaves the screen as it is, and Ended shows the end text in place of a class.
    if (view.kind == ClassView::Unchanged)
        return;
    if (view.kind == ClassView::Ended) {
        showEnd();
        return;
    }
    ui->lblClassName->setText(view.name);
    if (view.addHeading)
        AddListLine(view.name);
    applyFont(ui->lblClassName, view.rec.ClassNameFont);
    applyFont(ui->lblClass, view.rec.ClassFont);
    // Tag 1 means the cells show name captions; grid and ArrangeCells read it.
    ui->lblClass->setProperty("Tag", view.rec.ShowPicName);
    ui->lblClass->adjustSize();
    ui->lblClassName2->setText(view.name);
    ui->lblTotalNum->setText(QString::number(view.rec.TotalNum));
    ui->lblCurbingonum->setText(QString::number(view.curBingoNum));
    ui->lblPrize->setText(view.rec.Prize);
    QString memo = view.rec.MemoPrize;
    // CRLF is replaced before lone CR, so "a\r\nb" gives one line break, not two.
    memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ui->lblMemoPrize->setText(memo);
    // Called after the texts are set, since it lays out from the labels' sizes.
    arrangeClassDisplay(view.rec);

    // Cells kept from before take the class's font and places until the next tick fills them.
    m_cells->setNameStyle(ui->lblClass->font(), ui->lblClass->palette());
    if (m_cells->count() > 0)
        ArrangeCells(grid(m_cells->count()));
}

void TfrmRun::arrangeClassDisplay(const ClassRec &rec)
{
    for (RaisedLabel *l :
        {ui->lblClassName, ui->lblClassName2, ui->lblTotalNum, ui->lblCurbingonum, ui->lblPrize, ui->lblMemoPrize})
        l->adjustSize();
    // The class picture is tried as given and then under the program's folder; hasPicture is false
    // if neither loads.
    const bool hasPicture = !rec.Pic.isEmpty()
        && loadFirst(ui->imgpic, {AppDir::toNative(rec.Pic), AppDir::path() + AppDir::toNative(rec.Pic)});

    DrawLayout::ClassDisplayInput in;
    in.classPanelWidth = ui->pnlClass->width();
    in.className = ui->lblClassName->size();
    in.hideClassName = m_activity.hideClassName;
    in.prizePanelWidth = ui->pnlPrize->width();
    in.prizePanelHeight = ui->pnlPrize->height();
    in.prize = ui->lblPrize->size();
    in.memo = ui->lblMemoPrize->size();
    // With no picture, the layout gets the picture box's width and a height of 1.
    in.picture = hasPicture ? ui->imgpic->image().size() : QSize(ui->imgpic->width(), 1);
    in.hasPicture = hasPicture;
    in.scale = m_scale;
    const DrawLayout::ClassDisplayLayout L = DrawLayout::arrangeClassDisplay(in);
    ui->lblClassName->setGeometry(L.className);
    ui->lblPrize->setGeometry(L.prize);
    ui->lblMemoPrize->setGeometry(L.memo);
    ui->imgpic->setGeometry(L.picture);
    ui->imgpic->setVisible(L.pictureVisible);
}

void TfrmRun::showEnd()
{
    // The end text is the window's own: in the class name's face and colour, at the screen's size
    // of the end text, and never wider than the panel.
    RaisedLabel *name = ui->lblClassName;
    name->setText(DrawTexts::endMessage());
    QFont font = name->font();
    const int pixels = DrawLayout::scaled(DrawLayout::kEndTextPixels, m_scale);
    font.setPixelSize(pixels);
    // kEdge is added because the label's size hint adds it too, so the width is the one the label
    // will take.
    const int width = QFontMetrics(font).horizontalAdvance(DrawTexts::endMessage()) + RaisedLabel::kEdge;
    font.setPixelSize(DrawLayout::fitPixels(pixels, width, ui->pnlClass->width()));
    name->setFont(font);
    ui->lblClassName->adjustSize();
    // Centred in the class panel at the class name's scaled top.
    ui->lblClassName->move(DrawLayout::centred(ui->pnlClass->width(), ui->lblClassName->width()),
        DrawLayout::scaled(DrawLayout::kClassNameTop, m_scale));
    ui->lblClassName2->setText(DrawTexts::endClassName());
    ui->lblTotalNum->setText(QStringLiteral("0"));
    ui->lblCurbingonum->setText(QStringLiteral("0"));
    for (RaisedLabel *l : {ui->lblClassName2, ui->lblTotalNum, ui->lblCurbingonum})
        l->adjustSize();
    MessageBox::stage(this, DrawTexts::hintCaption(), DrawTexts::endMessage());
}

void TfrmRun::AddListLine(const QString &text)
{
    // The list keeps its newest line at the panel's bottom edge once it is taller than the panel.
    ui->lblBingo->addLine(DrawLayout::listLineText(text));
}

void TfrmRun::markListLineAbsent(int line)
{
    const QStringList &lines = ui->lblBingo->lines();
    // An index out of range is ignored; the absent mark is appended to the line's current text.
    if (line < 0 || line >= lines.size())
        return;
    ui->lblBingo->setLine(line, lines.at(line) + DrawTexts::absentMark());
}

void TfrmRun::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        // Escape is refused while the engine is anything but Idle. Otherwise reject reaches done,
        // where FormClose can still refuse.
        if (m_engine && m_engine->pressState() != PressState::Idle) {
            MessageBox::stage(this, DrawTexts::hintCaption(), DrawTexts::escapeRefused());
            return;
        }
        reject();
        return;
    case Qt::Key_Space:
    // All five keys act like a press of the start button.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        btnStartClick();
        return;
    default:
        return;
    }
}

void TfrmRun::btnStartClick()
{
    // Ignored before setup and after a close.
    if (!m_engine || !m_setUp)
        return;
    // The engine sees every press, even one during a tick, but the window acts on it only when no
    // tick is running.
    const PressAction action = m_engine->press();
    if (m_ticking)
        return;
    switch (action) {
    case PressAction::Ignored:
        return;
    case PressAction::RunOver:
        // The run is over, so rolling ends here.
        Timer1->stop();
        return;
    case PressAction::Start:
    case PressAction::Stop:
        break;
    }
    // The callback runs only for presses that lead to a Start or a Stop.
    if (m_writeSamplePhotos)
        m_writeSamplePhotos();
    if (action == PressAction::Start)
        start();
    else
        stop();
}

void TfrmRun::start()
{
    m_cellListLines.clear();
    // The start's new cells have no list lines yet, so the old cell-to-line mapping is dropped.
    const StartResult r = m_engine->start();
    mirrorRunState(r.runState, r.classView.stateLine, r.classView.mainStartCaption);
    ShowClass(r.classView);
    // Not rolling: the press state is copied and any refusal is shown.
    if (!r.rolling) {
        syncTags();
        if (!r.refusal.isEmpty())
            MessageBox::stage(this, DrawTexts::hintCaption(), r.refusal);
        return;
    }
    ui->btnStart->setText(DrawTexts::stopCaption());
    // The last stop of a class may show fewer, larger cells than the class's others.
    m_photos->setTarget(grid(r.screenCount).cellSize(), m_engine->photoSizeMode());
    syncTags();
    if (DrawMusic *music = m_session.music)
        music->PlayBgMusic();
    // The first screen is shown at once; Timer1Timer then starts the timer for the next one.
    Timer1Timer();
}

void TfrmRun::stop()
{
    // Stopped first, so no tick can run during the stop; processEvents lets the caption's change
    // paint before the engine's stop.
    Timer1->stop();
    ui->btnStart->setText(DrawTexts::startCaption());
    QCoreApplication::processEvents();
    const StopResult r = m_engine->stop();
    if (!r.recorded) {
        // Nothing is announced, but the rolling is over: its music ends with it.
        if (DrawMusic *music = m_session.music)
            music->StopMusic();
        mirrorRunState(r.runState, QString());
        syncTags();
        if (r.nobodyDrawn)
            MessageBox::stage(this, DrawTexts::hintCaption(), r.error);
        else
            MessageBox::stage(this, DrawTexts::errorCaption(), r.error, MessageBox::Critical);
        return;
    }
    // The winners are in the database already; the main window knows at once.
    mirrorRunState(r.runState, QString());
    // The animation loads, unseen, while the music starts and the screen settles.
    prepareMagic(m_activity.movie, this);
    // When r.redrawn is set, the cells are refilled from r.winners before the animation.
    if (r.redrawn)
        ShowScreen(r.winners);
    syncTags();

    if (DrawMusic *music = m_session.music)
        music->PlayWinMusic();
    // Pending events run and a 100 ms wait passes before the animation plays.
    QCoreApplication::processEvents();
    waitWithEvents(100);
    QCoreApplication::processEvents();
    PlayMagic(m_activity.movie, this);
    // Takes focus back from the animation, so the keys reach this window again.
    activateWindow();
    setFocus();

    m_cellListLines.clear();
    for (const QString &path : r.winnerPaths) {
        AddListLine(path);
        m_cellListLines << int(ui->lblBingo->lines().size()) - 1;
    }
    mirrorRunState(r.runState, r.stateLine);
    ui->lblCurbingonum->setText(QString::number(r.runState.curBingoNum));
    ui->lblCurbingonum->adjustSize();
    if (!r.message.isEmpty())
        MessageBox::stage(this, DrawTexts::hintCaption(), r.message);
    // The engine finishes the stop only after any message box has closed.
    m_engine->finishStop();
    syncTags();
}

void TfrmRun::Timer1Timer()
{
    // The timer is single-shot in effect: it restarts only after the screen is shown, so ticks
    // never overlap, and a tick that is not rolling leaves it stopped.
    Timer1->stop();
    if (!m_engine)
        return;
    const TickResult r = m_engine->tick();
    if (!r.rolling)
        return;
    // While m_ticking is set, btnStartClick and cellClick do nothing.
    m_ticking = true;
    Timer1->setProperty("Tag", 1);
    // The next screen is known already: its photos are made while this one is shown.
    ShowScreen(r.picks, r.next);
    m_ticking = false;
    Timer1->setProperty("Tag", 0);
    Timer1->start();
}

DrawLayout::Grid TfrmRun::grid(int cells) const
{
    DrawLayout::GridInput in;
    in.cells = cells;
    // A single column until an engine exists.
    in.columnCount = m_engine ? m_engine->columnCount() : 1;
    in.panel = ui->pnlClass->size();
    in.classNameTop = ui->lblClassName->y();
    in.classNameHeight = ui->lblClassName->height();
    in.captionsShown = tagOf(ui->lblClass) == 1;
    in.captionHeight = ui->lblClass->height();
    in.scale = m_scale;
    return DrawLayout::arrangeGrid(in);
}

void TfrmRun::ShowScreen(const QVector<int> &picks, const QVector<int> &next)
{
    const QStringList &candidates = m_engine->candidates();
    // The cells are made first, even when the check below returns early.
    EnsureCells(int(qMin(picks.size(), candidates.size())));
    m_cells->clearAwaited();
    // Nothing is shown with no candidates, no picks or more picks than candidates.
    if (candidates.isEmpty() || picks.isEmpty() || picks.size() > candidates.size())
        return;
    const DrawLayout::Grid g = grid(int(picks.size()));
    for (int i = 0; i < picks.size(); ++i)
        showCell(i, picks.at(i), g);
    ArrangeCells(g);
    // The pictures this screen waits for first, then those of the next one.
    m_photos->request(m_cells->awaited() + next);
}

void TfrmRun::showReadyPhoto(int p, const PhotoCache::Photo &photo)
{
    // showReady returns true when the cells have to be laid out again.
    if (m_cells->showReady(p, photo))
        ArrangeCells(grid(m_cells->count()));
}

void TfrmRun::showCell(int i, int p, const DrawLayout::Grid &g)
{
    const QStringList &candidates = m_engine->candidates();
    // A pick outside the candidate list is skipped; the caption is the file's base name.
    if (p >= 0 && p < candidates.size())
        m_cells->show(i, p, DrawLayout::baseName(candidates.at(p)), g);
}

void TfrmRun::EnsureCells(int n)
{
    m_cells->ensure(n, ui->lblClass->font(), ui->lblClass->palette());
}

void TfrmRun::ArrangeCells(const DrawLayout::Grid &g)
{
    // Size mode 0 when no engine exists.
    m_cells->arrange(g, tagOf(ui->lblClass) == 1, m_engine ? m_engine->photoSizeMode() : 0);
}

const QList<PictureBox *> &TfrmRun::CellImages() const
{
    return m_cells->images();
}

const QList<RaisedLabel *> &TfrmRun::CellCaptions() const
{
    return m_cells->names();
}

QVector<int> TfrmRun::shownLines() const
{
    return m_cells->shownLines();
}

void TfrmRun::showPhotoProgress(int ready, int total)
{
    // Hidden when there is nothing to decode or all of it is done.
    if (total <= 0 || ready >= total) {
        ui->lblPhotoProgress->hide();
        return;
    }
    ui->lblPhotoProgress->setText(QStringLiteral("照片准备中：%1 / %2").arg(ready).arg(total));
    ui->lblPhotoProgress->adjustSize();
}

bool TfrmRun::FormClose()
{
    // With no engine there is nothing to refuse, so the window may close.
    if (!m_engine)
        return true;
    const CloseResult r = m_engine->close();
    if (!r.closed) {
        // A refused close returns false, and done keeps the window open.
        MessageBox::stage(this, DrawTexts::hintCaption(), r.refusal);
        return false;
    }
    Timer1->stop();
    mirrorRunState(r.runState, r.stateLine, r.mainStartCaption);
    ShowClass(r.classView);
    m_cellListLines.clear();
    // The photos of the next opening may differ; stop decoding these.
    m_photos->cancel();
    ui->lblPhotoProgress->hide();
    syncTags();
    return true;
}

bool TfrmRun::eventFilter(QObject *watched, QEvent *event)
{
    // A left press on a cell widget is consumed as a cell click; every other event goes on as
    // usual.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const int cell = m_cells->cellOf(watched);
        if (cell >= 0) {
            cellClick(cell);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmRun::cellClick(int cell)
{
    // In the middle of a Start, a Stop or a redraw a click does nothing, as a press does.
    if (!m_engine || !m_setUp || m_ticking || m_engine->pressState() == PressState::Busy)
        return;
    // Making an offer can change the press state, so the tags are synced before any box is shown.
    const RedrawOffer offer = m_engine->offerRedraw(cell);
    syncTags();
    if (!offer.offered) {
        MessageBox::stage(this, DrawTexts::hintCaption(), offer.refusal);
        return;
    }
    // While the box asks, the draw is busy: the draw keys only answer the box.
    const MessageBox::Button answer
        = MessageBox::stageQuestion(this, DrawTexts::redrawCaption(), offer.question, MessageBox::Yes);
    activateWindow();
    setFocus();
    // Any answer but Yes gives the engine back its state from before the offer.
    if (answer != MessageBox::Yes) {
        m_engine->declineRedraw();
        syncTags();
        return;
    }
    redrawAbsent(cell);
}

void TfrmRun::redrawAbsent(int cell)
{
    const RedrawResult r = m_engine->redrawAbsent(cell);
    syncTags();
    if (!r.redrawn) {
        MessageBox::stage(this, r.messageCaption, r.message,
            r.messageCaption == DrawTexts::errorCaption() ? MessageBox::Critical : MessageBox::Information);
        return;
    }

    // The cell rolls through those who could have been drawn, then lands on the replacement.
    const DrawLayout::Grid g = grid(m_cells->count());
    // The frame time is the tick interval bounded to 40–120 ms. An interval of 30 gives 25 frames
    // of 40 ms, and one of 200 gives 9 frames of 120 ms, within kRedrawRollMs.
    const int frameMs = qBound(40, Timer1->interval(), 120);
    QVector<int> pool = r.rolled;
    // Rolls only with more than one possible pick and a random source; otherwise the cell lands on
    // the replacement at once.
    if (pool.size() > 1 && m_session.random) {
        for (int shown = 0; shown < kRedrawRollMs; shown += frameMs) {
            m_cells->clearAwaited();
            // Falls back to the replacement when pickDistinct returns nothing.
            showCell(cell, DrawPicks::pickDistinct(*m_session.random, pool, 1).value(0, r.replacement), g);
            m_photos->request(m_cells->awaited());
            ArrangeCells(g);
            waitWithEvents(frameMs);
        }
    }
    m_cells->clearAwaited();
    showCell(cell, r.replacement, g);
    m_photos->request(m_cells->awaited());
    ArrangeCells(g);

    if (DrawMusic *music = m_session.music)
        music->PlayWinMusic();
    // The absent winner's line is marked and the replacement's line is appended, then the cell
    // points at the new line. Both steps are skipped for a cell with no tracked line.
    if (cell < m_cellListLines.size())
        markListLineAbsent(m_cellListLines.at(cell));
    AddListLine(r.replacementPath);
    if (cell < m_cellListLines.size())
        m_cellListLines[cell] = int(ui->lblBingo->lines().size()) - 1;
    m_engine->finishRedraw();
    syncTags();
}

// A state line with no caption gets the caption ActivityStore::stateLineFor gives for the state.
// An empty state line passes mainStartCaption on, even when it is empty.
void TfrmRun::mirrorRunState(const RunState &state, const QString &stateLine, const QString &mainStartCaption)
{
    m_session.runState = state;
    // The main window's start button says whether a run is open, as it does after loading.
    const QString caption = stateLine.isEmpty() || !mainStartCaption.isEmpty()
        ? mainStartCaption
        : ActivityStore::stateLineFor(state, QString()).startCaption;
    emit runStateChanged(state, stateLine, caption);
}

void TfrmRun::syncTags()
{
    // btnStart's Tag is the engine's press state as an int, and Idle when there is no engine.
    ui->btnStart->setProperty("Tag", int(m_engine ? m_engine->pressState() : PressState::Idle));
    Timer1->setProperty("Tag", m_ticking ? 1 : 0);
}

void TfrmRun::waitWithEvents(int ms)
{
    // A nested event loop: input and timers keep running during the wait until the single-shot
    // timer quits it.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace ld::gui
