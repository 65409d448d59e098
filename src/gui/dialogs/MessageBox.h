#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace ld::gui {

/// Every message box of the program goes through here. Texts are shown as plain text, whatever
/// they hold. Tests queue answers with setNextAnswer(); while test mode is on nothing is ever
/// shown and each box is recorded.
class MessageBox
{
public:
    enum Icon { NoIcon, Information, Warning, Critical, Question };
    enum Button { NoButton = 0, Ok = 0x1, Yes = 0x2, No = 0x4, Cancel = 0x8 };

    struct Shown
    {
        QString text;
        QString caption;
        Icon icon;
        int buttons;
        Button defaultButton = NoButton;
        bool stage = false; ///< a box of the draw screen, in the show's look (stage())
    };

    /// Shows a modal box and returns the button pressed. An empty caption means the
    /// application title. `defaultButton` is the one Enter and Space press (NoButton: the
    /// toolkit's choice).
    static Button show(QWidget *parent, const QString &text, const QString &caption, Icon icon, int buttons,
        Button defaultButton = NoButton);

    /// A box with one OK button and the application title as caption.
    static void plain(QWidget *parent, const QString &text);
    static void information(QWidget *parent, const QString &caption, const QString &text);
    static void warning(QWidget *parent, const QString &caption, const QString &text);
    static void error(QWidget *parent, const QString &caption, const QString &text);
    /// Yes and No with a warning icon; true for Yes.
    static bool confirm(QWidget *parent, const QString &caption, const QString &text);
    /// A box of the draw screen, shown to the audience: one OK button, in the show's look
    /// (StageBox), centred on the display of `parent`.
    static void stage(QWidget *parent, const QString &caption, const QString &text, Icon icon = Information);
    /// A question of the draw screen in the show's look, with Yes and No; Enter and Space press
    /// `defaultButton`, ESC answers No. Returns Yes or No.
    static Button stageQuestion(
        QWidget *parent, const QString &caption, const QString &text, Button defaultButton = Yes);

    // Test seam.
    static void setTestMode(bool on);
    static void setNextAnswer(Button answer);
    static QList<Shown> history();
    static void clearHistory();
};

} // namespace ld::gui
