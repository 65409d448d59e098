#include "magicwindows/TfrmMagic.h"
#include "ui_TfrmMagic.h"

#include "dialogs/MessageBox.h"
#include "magic/MagicLibrary.h"
#include "magic/MagicPage.h"
#include "magicwindows/MagicView.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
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
    connect(Timer1, &QTimer::timeout, this, &TfrmMagic::Timer1Timer);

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

    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
}

TfrmMagic::~TfrmMagic() = default;

void TfrmMagic::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activated)
        QMetaObject::invokeMethod(this, &TfrmMagic::FormActivate, Qt::QueuedConnection);
}

void TfrmMagic::FormActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    const QString movie = GetMagicFile(m_name);
    // The deadline comes first, so the window closes on time even when the page cannot be written.
    const int ms = MagicLibrary::playTime(m_name);
    if (ms > 0)
        Timer1->start(ms);
    QString error;
    if (!MagicPage::writeFile(movie, &error)) {
        MessageBox::error(this, QString(),
            QStringLiteral("无法创建文件“%1”。\r%2").arg(QDir::toNativeSeparators(MagicPage::pagePath()), error));
        return;
    }
    m_view->load(MagicPage::pagePath());
}

void TfrmMagic::Timer1Timer()
{
    close();
}

void TfrmMagic::N82Click()
{
    // The movie starts again; the deadline set when the window was shown stays.
    m_view->reload();
}

void TfrmMagic::N81Click()
{
    close();
}

void TfrmMagic::done(int result)
{
    Timer1->stop();
    PopupMenu1->hide();
    QDialog::done(result);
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
