#include "magicwindows/TfrmMagic.h"
#include "ui_TfrmMagic.h"

#include "dialogs/MessageBox.h"
#include "magic/MagicLibrary.h"
#include "magic/MagicLog.h"
#include "magic/MagicPage.h"
#include "magicwindows/MagicView.h"
#include "magicwindows/ScreenBackdrop.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace ld::gui {

TfrmMagic::TfrmMagic(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmMagic>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The page is transparent around the movie, and so is the window: only the drawing shows.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(400, 400);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    // The whole play time, not up to 5 % less as a coarse timer may give.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TfrmMagic::Timer1Timer);
    m_startLimit = new QTimer(this);
    m_startLimit->setSingleShot(true);
    m_startLimit->setInterval(StartLimitMs);
    connect(m_startLimit, &QTimer::timeout, this, &TfrmMagic::startLimitReached);
    // The window hides once its emptied page is drawn, or after this long.
    m_clearLimit = new QTimer(this);
    m_clearLimit->setSingleShot(true);
    m_clearLimit->setInterval(ClearLimitMs);
    connect(m_clearLimit, &QTimer::timeout, this, &TfrmMagic::pageCleared);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N82 = PopupMenu1->addAction(QStringLiteral("重新播放动画"));
    N82->setObjectName(QStringLiteral("N82"));
    N81 = PopupMenu1->addAction(QStringLiteral("关闭动画"));
    N81->setObjectName(QStringLiteral("N81"));
    connect(N82, &QAction::triggered, this, &TfrmMagic::N82Click);
    connect(N81, &QAction::triggered, this, &TfrmMagic::N81Click);

    // The browser area sticks out 5 pixels to the left and top, leaving a see-through strip on
    // the right and at the bottom.
    m_view.reset(MagicViews::create(this));
    QWidget *browser = m_view->widget();
    browser->setObjectName(QStringLiteral("WebBrowser1"));
    browser->setGeometry(-5, -5, 400, 400);
    watch(browser);
    m_view->firstFrame = [this] { movieDrawn(); };
    m_view->failed = [this](const QString &reason) { movieFailed(reason); };
    m_view->cleared = [this] { pageCleared(); };

    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
}

TfrmMagic::~TfrmMagic() = default;

void TfrmMagic::warmUp()
{
    m_view->warmUp();
    if (m_view->reportsFrames() && !m_name.isEmpty() && !isVisible())
        rehearse();
}

bool TfrmMagic::isReady() const
{
    return m_view->isReady();
}

void TfrmMagic::rehearse()
{
    // Shown, so that the browser draws, but not on screen: the first showing of a window and of
    // a movie costs more than the later ones, and the audience must not wait for that.
    if (!MagicPage::writeFile(GetMagicFile(m_name)))
        return;
    m_stage = Stage::Rehearsing;
    setAttribute(Qt::WA_DontShowOnScreen, true);
    QDialog::setVisible(true);
    m_view->setMuted(true);
    m_view->load(MagicPage::pagePath());
    m_startLimit->start();
}

void TfrmMagic::endRehearsal()
{
    if (m_stage != Stage::Rehearsing)
        return;
    m_startLimit->stop();
    m_view->setMuted(false);
    // Hidden once the emptied page is drawn, so that no frame of it shows later.
    m_stage = Stage::EndingRehearsal;
    m_view->clear();
    m_clearLimit->start();
}

void TfrmMagic::hideRehearsal()
{
    m_clearLimit->stop();
    m_stage = Stage::Idle;
    QDialog::setVisible(false);
    setAttribute(Qt::WA_DontShowOnScreen, false);
}

bool TfrmMagic::prepare(const QString &name)
{
    if (!m_view->reportsFrames() || isVisible() || !m_view->isReady())
        return false;
    m_name = name;
    m_movie = GetMagicFile(m_name);
    if (!MagicPage::writeFile(m_movie))
        return false;
    m_prepared = m_view->preload(MagicPage::pagePath());
    return m_prepared;
}

void TfrmMagic::setVisible(bool visible)
{
    if (visible && m_stage != Stage::Idle) {
        // An animation asked for before the rehearsal is over takes its place at once.
        m_clearLimit->stop();
        m_stage = Stage::Idle;
        m_view->setMuted(false);
        QDialog::setVisible(false);
        setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    if (visible && !isVisible()) {
        const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen)
            move(screen->geometry().center() - rect().center());
        takeBackdrop();
    }
    QDialog::setVisible(visible);
}

void TfrmMagic::takeBackdrop()
{
    // Taken before the window shows, so it is what the audience sees there now.
    m_backdrop = QPixmap();
    if (!ScreenBackdrop::translucencyWorks())
        m_backdrop = ScreenBackdrop::grab(parentWidget() ? parentWidget()->screen() : nullptr, geometry());
}

void TfrmMagic::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activated && m_stage == Stage::Idle)
        QMetaObject::invokeMethod(this, &TfrmMagic::FormActivate, Qt::QueuedConnection);
}

void TfrmMagic::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    if (m_backdrop.isNull() || !isVisible())
        return;
    // Dragged elsewhere: the window below paints the new background, where it lies under all of it.
    QWidget *below = parentWidget() ? parentWidget()->window() : nullptr;
    if (!below)
        return;
    const QRect area(below->mapFromGlobal(geometry().topLeft()), size());
    if (below->rect().contains(area)) {
        m_backdrop = below->grab(area);
        update();
    }
}

void TfrmMagic::paintEvent(QPaintEvent *event)
{
    if (m_backdrop.isNull()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.drawPixmap(rect(), m_backdrop);
}

void TfrmMagic::FormActivate()
{
    if (m_activated || !isVisible() || m_stage != Stage::Idle)
        return;
    m_activated = true;
    m_drawn = false;
    m_playMs = MagicLibrary::playTime(m_name);
    if (m_prepared && GetMagicFile(m_name) == m_movie) {
        // The page is loaded with its movie held at the start: it plays from now on.
        m_view->start();
        m_startLimit->start();
        return;
    }
    m_movie = GetMagicFile(m_name);
    QString error;
    if (!MagicPage::writeFile(m_movie, &error)) {
        // No movie will show; the window still closes on time.
        movieDrawn();
        MessageBox::error(this, QString(),
            QStringLiteral("无法创建文件“%1”。\r%2").arg(QDir::toNativeSeparators(MagicPage::pagePath()), error));
        return;
    }
    m_view->load(MagicPage::pagePath());
    if (m_view->reportsFrames())
        m_startLimit->start();
    else
        movieDrawn();
}

void TfrmMagic::movieDrawn()
{
    if (m_stage == Stage::Rehearsing) {
        // A few frames more, then the rehearsal is over.
        QTimer::singleShot(RehearsalMs, this, &TfrmMagic::endRehearsal);
        return;
    }
    // The play time counts from the first frame the audience sees; a replay does not move it.
    if (m_drawn || !m_activated || m_closing)
        return;
    m_drawn = true;
    m_startLimit->stop();
    if (m_playMs > 0)
        Timer1->start(m_playMs);
}

void TfrmMagic::movieFailed(const QString &reason)
{
    if (m_stage == Stage::Rehearsing) {
        endRehearsal(); // the showing itself tells
        return;
    }
    if (!m_activated || m_closing)
        return;
    MagicLog::write(
        m_name, QStringLiteral("Flash播放器无法播放这个动画，动画窗口已立即关闭（%1）").arg(reason), m_movie);
    close();
}

void TfrmMagic::startLimitReached()
{
    if (m_stage == Stage::Rehearsing) {
        endRehearsal();
        return;
    }
    if (!m_activated || m_closing)
        return;
    MagicLog::write(
        m_name, QStringLiteral("Flash播放器在%1秒内没有画出动画，动画窗口已关闭").arg(StartLimitMs / 1000), m_movie);
    close();
}

void TfrmMagic::Timer1Timer()
{
    close();
}

void TfrmMagic::N82Click()
{
    // The movie starts again; the deadline set by its first frame stays.
    m_view->reload();
}

void TfrmMagic::N81Click()
{
    close();
}

void TfrmMagic::done(int result)
{
    Timer1->stop();
    m_startLimit->stop();
    PopupMenu1->hide();
    if (m_closing || m_stage != Stage::Idle)
        return;
    m_closeResult = result;
    m_prepared = false;
    // The movie and its sound stop here. The window hides once the empty page is drawn, so that
    // it never shows this movie's last frame when it shows again.
    m_closing = true;
    m_view->clear();
    if (m_closing && m_view->reportsFrames() && isVisible()) {
        m_clearLimit->start();
        return;
    }
    pageCleared();
}

void TfrmMagic::pageCleared()
{
    if (m_stage == Stage::EndingRehearsal) {
        hideRehearsal();
        return;
    }
    if (!m_closing)
        return;
    m_clearLimit->stop();
    m_closing = false;
    m_activated = false;
    m_backdrop = QPixmap();
    if (isVisible())
        QDialog::done(m_closeResult);
}

void TfrmMagic::watch(QObject *object)
{
    // The browser makes its inner widgets as it goes; each of them gets the same treatment.
    object->installEventFilter(this);
    const QObjectList children = object->children();
    for (QObject *child : children)
        watch(child);
}

void TfrmMagic::openMenu(const QPoint &globalPos)
{
    if (!PopupMenu1->isVisible())
        PopupMenu1->popup(globalPos);
}

bool TfrmMagic::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        watch(static_cast<QChildEvent *>(event)->child());
        break;
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::RightButton) {
            // The window's own menu, never the browser's.
            openMenu(e->globalPosition().toPoint());
            return true;
        }
        if (e->button() == Qt::LeftButton) {
            m_leftDown = true;
            m_moving = false;
            m_pressPos = e->globalPosition().toPoint();
            m_windowPosAtPress = pos();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::RightButton)
            return true;
        if (e->button() == Qt::LeftButton) {
            const bool wasMoving = m_moving;
            m_leftDown = m_moving = false;
            if (wasMoving)
                return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        openMenu(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    case QEvent::ContextMenu:
        openMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (!m_leftDown || !(e->buttons() & Qt::LeftButton))
            break;
        const QPoint delta = e->globalPosition().toPoint() - m_pressPos;
        if (!m_moving) {
            if (delta.manhattanLength() < QApplication::startDragDistance())
                break;
            m_moving = true;
            // The window system moves the window where it can; elsewhere we follow the mouse.
            if (windowHandle() && windowHandle()->startSystemMove()) {
                m_leftDown = m_moving = false;
                return true;
            }
        }
        move(m_windowPosAtPress + delta);
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ld::gui
