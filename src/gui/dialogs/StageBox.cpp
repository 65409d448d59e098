/*
 * Builds and runs the draw-screen message card. The constructor sizes fonts, margins and the text
 * label from the scale of the parent's display; showEvent() centres the card on that display;
 * paintEvent() draws the red gradient and gold frames behind the child widgets. Keys and button
 * clicks both end in answerWith(), which stores the answer before closing. answerFor() gives each
 * key its meaning, keyPressEvent() only remembers the key, and keyReleaseEvent() acts on the
 * release of that same key.
 */
#include "dialogs/StageBox.h"

#include "draw/DrawLayout.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ld::gui {

namespace {

// Gold is used for the badge, caption, frames and button edges; cream for the body text.
const QColor kGold(0xF5, 0xC5, 0x42);
const QColor kCream(0xFF, 0xF6, 0xE0);

QFont stageFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Falls back to the primary screen when there is no parent or the parent reports no screen.
QScreen *screenOf(QWidget *parent)
{
    QScreen *screen = parent ? parent->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

/// The round badge before the caption: "i" for information, "!" for a warning, "×" for an error.
class Badge : public QWidget
{
public:
    Badge(MessageBox::Icon icon, int size, QWidget *parent)
        : QWidget(parent)
        , m_icon(icon)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by one pixel so the antialiased edge of the circle is not clipped at the widget
        // border.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(Qt::NoPen);
        // An error badge gets a lighter yellow fill so it stands apart from the gold of the other
        // icons.
        p.setBrush(m_icon == MessageBox::Critical ? QColor(0xFF, 0xE0, 0x70) : kGold);
        p.drawEllipse(r);
        p.setPen(QColor(0x8A, 0x00, 0x12));
        // The glyph is 70% of the circle's height: a 34-pixel badge gives a 32-pixel circle and a
        // 22-pixel glyph.
        p.setFont(stageFont(int(r.height() * 0.7), true));
        // NoIcon never reaches a Badge (the constructor skips it), so Information is the only icon
        // that draws "i".
        const QString glyph = m_icon == MessageBox::Critical ? QStringLiteral("×")
            : m_icon == MessageBox::Warning                  ? QStringLiteral("!")
            : m_icon == MessageBox::Question                 ? QStringLiteral("?")
                                                             : QStringLiteral("i");
        p.drawText(r, Qt::AlignCenter, glyph);
    }

private:
    MessageBox::Icon m_icon;
};

} // namespace

// Any Yes or No bit turns the box into a Yes | No question, otherwise it has Ok alone; for
// example, Ok | No becomes Yes | No. m_default may read m_buttons because m_buttons is declared
// first. In a question only an explicit No default gives No; NoButton or anything else gives Yes.
StageBox::StageBox(QWidget *parent, const QString &caption, const QString &text, MessageBox::Icon icon, int buttons,
    MessageBox::Button defaultButton)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_icon(icon)
    , m_buttons(buttons & (MessageBox::Yes | MessageBox::No) ? MessageBox::Yes | MessageBox::No : MessageBox::Ok)
    , m_default(m_buttons == MessageBox::Ok     ? MessageBox::Ok
              : defaultButton == MessageBox::No ? MessageBox::No
                                                : MessageBox::Yes)
{
    setObjectName(QStringLiteral("StageBox"));
    setWindowTitle(caption);
    setModal(true);
    QScreen *screen = screenOf(parent);
    const QRect area = screen->geometry();
    // px() turns design pixels into pixels for this display's scale, so margins, fonts and buttons
    // grow together on larger displays.
    m_scale = DrawLayout::screenScale(area.size());
    const auto px = [this](int pixels) { return DrawLayout::scaled(pixels, m_scale); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(36), px(28), px(36), px(28));
    layout->setSpacing(px(18));

    auto *head = new QHBoxLayout;
    head->setSpacing(px(12));
    if (icon != MessageBox::NoIcon)
        head->addWidget(new Badge(icon, px(34), this));
    auto *title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("lblCaption"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(stageFont(px(28), true));
    QPalette pal = title->palette();
    pal.setColor(QPalette::WindowText, kGold);
    title->setPalette(pal);
    head->addWidget(title);
    head->addStretch();
    layout->addLayout(head);

    // Lines are broken only where the text or the width of the display asks for it.
    const QString shown = QString(text)
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                              .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto *body = new QLabel(shown, this);
    body->setObjectName(QStringLiteral("lblText"));
    body->setTextFormat(Qt::PlainText);
    body->setFont(stageFont(px(kTextPixels), false));
    pal.setColor(QPalette::WindowText, kCream);
    body->setPalette(pal);
    body->setWordWrap(true);
    // The text wraps within three fifths of the display width, for example 1152 pixels on a
    // 1920-wide display. The label is then fixed to the wrapped text's size, at least px(320)
    // wide, plus 2 pixels each way so the last glyphs are not cut.
    const int maxWidth = area.width() * 3 / 5;
    const QRect needed
        = body->fontMetrics().boundingRect(QRect(0, 0, maxWidth, area.height()), Qt::TextWordWrap, shown);
    body->setFixedSize(qMax(needed.width(), px(320)) + 2, needed.height() + 2);
    layout->addWidget(body);

    // The default button in gold, the other in the card's red with a gold edge.
    const QString gold = QStringLiteral("QPushButton { color: #8A0012; background: qlineargradient(x1:0, y1:0, x2:0, "
                                        "y2:1, stop:0 #FFE28A, stop:1 #E9A820); border: %1px solid #FFF1C0; "
                                        "border-radius: %2px; padding: 0 %3px; }"
                                        "QPushButton:pressed { background: #D89410; }");
    const QString plain
        = QStringLiteral("QPushButton { color: #FFF6E0; background: #9E0A1C; border: %1px solid #F5C542; "
                         "border-radius: %2px; padding: 0 %3px; }"
                         "QPushButton:pressed { background: #7E0012; }");
    auto *row = new QHBoxLayout;
    row->setSpacing(px(24));
    row->addStretch();
    const auto addButton = [&](MessageBox::Button which, const QString &label, const char *name) {
        auto *b = new QPushButton(label, this);
        b->setObjectName(QLatin1String(name));
        // The keys belong to the box: a focused button would take Space and Enter on their own.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setDefault(which == m_default);
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(stageFont(px(22), true));
        b->setMinimumSize(px(140), px(46));
        // The arguments fill %1 border width, %2 corner radius and %3 side padding, all scaled.
        b->setStyleSheet((which == m_default ? gold : plain).arg(px(2)).arg(px(8)).arg(px(18)));
        // A click goes through the same answerWith() as a key, so the answer is stored before the
        // dialog closes.
        connect(b, &QPushButton::clicked, this, [this, which] { answerWith(which); });
        row->addWidget(b);
    };
    if (m_buttons == MessageBox::Ok) {
        addButton(MessageBox::Ok, QStringLiteral("确定"), "btnOk");
    } else {
        addButton(MessageBox::Yes, QStringLiteral("是"), "btnYes");
        addButton(MessageBox::No, QStringLiteral("否"), "btnNo");
    }
    row->addStretch();
    layout->addLayout(row);
    // The dialog itself takes focus, since the buttons refuse it, so every key reaches
    // keyPressEvent() and keyReleaseEvent() here.
    setFocusPolicy(Qt::StrongFocus);
}

// Placed after the base show so width() and height() are final. Activating and focusing the card
// keeps keys from going to the window behind it.
void StageBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // In the middle of the display the draw is on, whatever the window manager prefers.
    QScreen *screen = screenOf(parentWidget());
    setScreen(screen);
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
    activateWindow();
    setFocus();
}

// Draws a vertical red gradient, then a 4-unit gold frame inset by 2 units, then a thin
// translucent gold line inset by 9 units. Each unit is multiplied by the display scale.
void StageBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = m_scale;
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(0xC4, 0x10, 0x24));
    fill.setColorAt(1, QColor(0x7E, 0x00, 0x12));
    p.fillRect(rect(), fill);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGold, 4 * s));
    p.drawRect(QRectF(rect()).adjusted(2 * s, 2 * s, -2 * s, -2 * s));
    p.setPen(QPen(QColor(0xF5, 0xC5, 0x42, 150), 1.2 * s));
    p.drawRect(QRectF(rect()).adjusted(9 * s, 9 * s, -9 * s, -9 * s));
}

// In an Ok box, Y and N return NoButton, so they do nothing; ESC returns Ok there and No in a
// question.
MessageBox::Button StageBox::answerFor(int key) const
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return m_default;
    case Qt::Key_Escape:
        return m_buttons == MessageBox::Ok ? MessageBox::Ok : MessageBox::No;
    case Qt::Key_Y:
        return m_buttons & MessageBox::Yes ? MessageBox::Yes : MessageBox::NoButton;
    case Qt::Key_N:
        return m_buttons & MessageBox::No ? MessageBox::No : MessageBox::NoButton;
    default:
        return MessageBox::NoButton;
    }
}

// No rejects and every other answer accepts, so exec() returns Rejected only for No. m_answer is
// set first so answer() holds it once exec() returns.
void StageBox::answerWith(MessageBox::Button answer)
{
    m_answer = answer;
    if (answer == MessageBox::No)
        reject();
    else
        accept();
}

// Every key is accepted here and QDialog's handler is never called. Keys therefore never reach the
// parent, and ESC does not run QDialog's own reject.
void StageBox::keyPressEvent(QKeyEvent *event)
{
    if (answerFor(event->key()) != MessageBox::NoButton) {
        // Auto-repeats do not overwrite the remembered key; the first real press is what the
        // release must match.
        if (!event->isAutoRepeat())
            m_pressedKey = event->key();
        event->accept();
        return;
    }
    // Nothing else acts: not ESC's own closing of a dialog, nor a key meant for the draw.
    event->accept();
}

// m_pressedKey starts at 0, so a release with no matching press inside this box falls through to
// QDialog and closes nothing.
void StageBox::keyReleaseEvent(QKeyEvent *event)
{
    // Only a key pressed while the box is open closes it: the release of the press that led to
    // the box (a Stop, say) does not.
    if (!event->isAutoRepeat() && m_pressedKey != 0 && event->key() == m_pressedKey) {
        event->accept();
        answerWith(answerFor(m_pressedKey));
        return;
    }
    QDialog::keyReleaseEvent(event);
}

} // namespace ld::gui
