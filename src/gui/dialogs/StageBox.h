#pragma once

#include "dialogs/MessageBox.h"

#include <QDialog>

class QLabel;

namespace ld::gui {

/// A message box of the draw screen, in the show's look: a red card framed in gold with large
/// light text, centred on the display of the window it belongs to, sized for that display. Its
/// caption is the window title and stands over the text. It has one button "确定", or "是" and "否"
/// for a question. Enter and Space press the default button (确定, or the question's default), ESC
/// closes it (a question answers No); keys act when released, so a key held down neither closes it
/// by accident nor reaches the draw behind it. Other keys, such as a presentation pointer's page
/// keys, do nothing. Shown through MessageBox::stage() and MessageBox::stageQuestion(), which are
/// also its test seam.
class StageBox : public QDialog
{
    Q_OBJECT

public:
    /// `buttons` is MessageBox::Ok or MessageBox::Yes | MessageBox::No.
    StageBox(QWidget *parent, const QString &caption, const QString &text, MessageBox::Icon icon,
        int buttons = MessageBox::Ok, MessageBox::Button defaultButton = MessageBox::NoButton);

    /// The button that closed the box: the one pressed, or what ESC means.
    MessageBox::Button answer() const { return m_answer; }

    /// Size of the text on a 1024 x 768 display; larger displays get it larger.
    static constexpr int kTextPixels = 24;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    /// What a key means in this box, NoButton for a key that does nothing.
    MessageBox::Button answerFor(int key) const;
    void answerWith(MessageBox::Button answer);

    MessageBox::Icon m_icon;
    int m_buttons;
    MessageBox::Button m_default;
    MessageBox::Button m_answer = MessageBox::NoButton;
    double m_scale = 1.0;
    int m_pressedKey = 0;
};

} // namespace ld::gui
