#pragma once

#include "dialogs/MessageBox.h"

#include <QDialog>

class QLabel;

namespace ld::gui {

/// A message box of the draw screen, in the show's look: a red card framed in gold with large
/// light text, centred on the display of the window it belongs to, sized for that display. Its
/// caption is the window title and stands over the text; one button "确定". Enter, Space and ESC
/// close it when released, so a key held down neither closes it by accident nor reaches the draw
/// behind it. Shown through MessageBox::stage(), which is also its test seam.
class StageBox : public QDialog
{
    Q_OBJECT

public:
    StageBox(QWidget *parent, const QString &caption, const QString &text, MessageBox::Icon icon);

    /// Size of the text on a 1024 x 768 display; larger displays get it larger.
    static constexpr int kTextPixels = 24;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    static bool closesBox(int key);

    MessageBox::Icon m_icon;
    double m_scale = 1.0;
    int m_pressedKey = 0;
};

} // namespace ld::gui
