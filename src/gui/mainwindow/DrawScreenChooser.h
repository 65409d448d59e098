#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QComboBox;
class QPushButton;
class QScreen;

namespace ld::gui {

class ScreenBadge;

/// The main window's "放映屏幕": the display the draw is shown on. The list holds the display of
/// the main window (0) and every display by number, name and size; a choice is written to the
/// settings file at once. "识别" shows each display's number on it for a few seconds. The list
/// follows displays that come and go; a chosen display that is gone stays chosen (the draw then
/// opens on the main window's display) until the operator chooses another.
class DrawScreenChooser : public QObject
{
    Q_OBJECT

public:
    DrawScreenChooser(QComboBox *list, QPushButton *identify, QWidget *window);

    /// The display the draw opens on now, or none for the display of the main window.
    QScreen *chosenScreen() const;
    int setting() const { return m_setting; }
    /// Shows each display's number on it.
    void identify();

private:
    void fill();
    void chosen(int index);

    QComboBox *m_list;
    QWidget *m_window;
    int m_setting = 0;
    QList<QPointer<ScreenBadge>> m_badges;
};

} // namespace ld::gui
