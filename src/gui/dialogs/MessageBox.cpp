/*
 * Routes every message box through one shared DialogSeam. Each entry point first offers the
 * request to the seam, and only when the seam does not take it does it build a real dialog.
 * Ordinary boxes are QMessageBox dialogs with plain-text bodies and buttons picked from a bit
 * mask; draw-screen boxes go to StageBox. The test-mode functions at the end only forward to that
 * seam, which holds the queued answers and the history.
 */
#include "dialogs/MessageBox.h"

#include "dialogs/DialogSeam.h"
#include "dialogs/StageBox.h"

#include "startup/AppInfo.h"

#include <QMessageBox>
#include <QPushButton>

namespace ld::gui {

namespace {
// One seam for plain and stage boxes alike, so the answers queued by setNextAnswer() and the
// recorded history serve both kinds.
DialogSeam<MessageBox::Button, MessageBox::Shown> g_seam;

// Any icon without its own case, NoIcon included, falls through to QMessageBox::NoIcon.
QMessageBox::Icon toQtIcon(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Information:
        return QMessageBox::Information;
    case MessageBox::Warning:
        return QMessageBox::Warning;
    case MessageBox::Critical:
        return QMessageBox::Critical;
    case MessageBox::Question:
        return QMessageBox::Question;
    case MessageBox::NoIcon:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

MessageBox::Button MessageBox::show(
    QWidget *parent, const QString &text, const QString &caption, Icon icon, int buttons, Button defaultButton)
{
    const QString title = caption.isEmpty() ? AppInfo::title() : caption;
    std::optional<Button> answer;
    // A taken box with no answer gets the same fallback as a box closed without a click: No if
    // offered, else Cancel, else Ok. For Yes | No that is No; for Ok alone it is Ok.
    if (g_seam.intercept({text, title, icon, buttons, defaultButton, false}, answer))
        return answer ? *answer : (buttons & No) ? No : (buttons & Cancel) ? Cancel : Ok;

    // Carriage returns become line feeds, so text written with them still breaks lines in the
    // plain-text body.
    QMessageBox box(toQtIcon(icon), title, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
        QMessageBox::NoButton, parent);
    // Boxes carry operator and file text (preset lines, class names, paths): never markup.
    box.setTextFormat(Qt::PlainText);
    // Adds a button only when its bit is in `buttons`. The object name tags which Button it is so
    // it can be read back after exec(), and the button matching `defaultButton` becomes the
    // default.
    const auto add = [&](Button which, const QString &label, QMessageBox::ButtonRole role, const char *name) {
        if (!(buttons & which))
            return;
        QPushButton *b = box.addButton(label, role);
        b->setObjectName(QLatin1String(name));
        if (which == defaultButton)
            box.setDefaultButton(b);
    };
    add(Ok, QStringLiteral("确定"), QMessageBox::AcceptRole, "btnOk");
    add(Yes, QStringLiteral("是(&Y)"), QMessageBox::YesRole, "btnYes");
    add(No, QStringLiteral("否(&N)"), QMessageBox::NoRole, "btnNo");
    add(Cancel, QStringLiteral("取消"), QMessageBox::RejectRole, "btnCancel");
    box.exec();
    // A null clicked button means the box closed without a button being pressed; the answer then
    // falls back as above.
    QAbstractButton *clicked = box.clickedButton();
    if (!clicked)
        return (buttons & No) ? No : (buttons & Cancel) ? Cancel : Ok;
    // Maps the clicked button back through its object name; Ok is also the result for any name not
    // listed.
    const QString name = clicked->objectName();
    if (name == QLatin1String("btnYes"))
        return Yes;
    if (name == QLatin1String("btnNo"))
        return No;
    if (name == QLatin1String("btnCancel"))
        return Cancel;
    return Ok;
}

void MessageBox::plain(QWidget *parent, const QString &text)
{
    show(parent, text, QString(), NoIcon, Ok);
}

void MessageBox::information(QWidget *parent, const QString &caption, const QString &text)
{
    show(parent, text, caption, Information, Ok);
}

void MessageBox::warning(QWidget *parent, const QString &caption, const QString &text)
{
    show(parent, text, caption, Warning, Ok);
}

void MessageBox::error(QWidget *parent, const QString &caption, const QString &text)
{
    show(parent, text, caption, Critical, Ok);
}

// Anything but Yes gives false, including a box closed without a click, which falls back to No.
bool MessageBox::confirm(QWidget *parent, const QString &caption, const QString &text)
{
    return show(parent, text, caption, Warning, Yes | No) == Yes;
}

void MessageBox::stage(QWidget *parent, const QString &caption, const QString &text, Icon icon)
{
    const QString title = caption.isEmpty() ? AppInfo::title() : caption;
    std::optional<Button> answer;
    // The last flag marks the record as a draw-screen box. Any answer the seam holds is ignored,
    // because this box has only Ok.
    if (g_seam.intercept({text, title, icon, Ok, NoButton, true}, answer))
        return;
    StageBox box(parent, title, text, icon);
    box.exec();
}

MessageBox::Button MessageBox::stageQuestion(
    QWidget *parent, const QString &caption, const QString &text, Button defaultButton)
{
    const QString title = caption.isEmpty() ? AppInfo::title() : caption;
    std::optional<Button> answer;
    // Only an explicit Yes counts as Yes; a missing answer or any other button becomes No.
    if (g_seam.intercept({text, title, Question, Yes | No, defaultButton, true}, answer))
        return answer && *answer == Yes ? Yes : No;
    StageBox box(parent, title, text, Question, Yes | No, defaultButton);
    box.exec();
    // Any StageBox answer other than Yes, NoButton included, reads as No here.
    return box.answer() == Yes ? Yes : No;
}

void MessageBox::setTestMode(bool on)
{
    g_seam.setTestMode(on);
}

void MessageBox::setNextAnswer(Button answer)
{
    g_seam.queue(answer);
}

QList<MessageBox::Shown> MessageBox::history()
{
    return g_seam.history();
}

void MessageBox::clearHistory()
{
    g_seam.clear();
}

} // namespace ld::gui
