#pragma once

#include "activity/FontDescriptor.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace ld::gui {

/// The font dialog of the main window: face, size, bold, italic, underline, strike-out and
/// colour. The character set and a system colour the operator leaves alone pass through
/// unchanged, so a stored descriptor keeps its numbers.
///
/// Every use goes through execute(). Tests queue answers: while answers are queued or test
/// mode is on nothing is shown, each preset is recorded, and an unanswered dialog is cancelled.
class FontDialog : public QDialog
{
    Q_OBJECT

public:
    /// Shows the dialog preset with `font`; true and the choice in `font` when confirmed.
    static bool execute(QWidget *parent, FontSpec &font);

    // Test seam.
    static void setTestMode(bool on);
    static void setNextCancel();
    /// Confirms the dialog without changing anything.
    static void setNextAccept();
    /// Confirms the dialog with `font` chosen.
    static void setNextAccept(const FontSpec &font);
    /// The fonts the dialog was preset with, oldest first.
    static QList<FontSpec> presets();
    static void clearHistory();

private:
    explicit FontDialog(QWidget *parent, const FontSpec &font);
    FontSpec chosen() const;
    void updatePreview();
    void chooseColor();

    FontSpec m_font;
    QColor m_color;
    bool m_colorChanged = false;
    QComboBox *m_face;
    QComboBox *m_size;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QCheckBox *m_underline;
    QCheckBox *m_strikeOut;
    QPushButton *m_colorButton;
    QLabel *m_preview;
};

} // namespace ld::gui
