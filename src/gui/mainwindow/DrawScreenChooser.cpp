/*
 * Keeps a combo box of displays in step with the screens Qt reports and with the draw-display
 * number in the settings file. The number is read once, in the constructor. fill() rebuilds the
 * list from that number and QGuiApplication::screens(), and runs again whenever a screen comes or
 * goes or the choice changes. chosen() writes a new choice to the file before adopting it. Each
 * item's data is a setting number: 0 for the main window's display, i + 1 for screen i.
 */
#include "mainwindow/DrawScreenChooser.h"

#include "dialogs/MessageBox.h"
#include "draw/DrawDisplay.h"
#include "mainwindow/ScreenBadge.h"
#include "platform/IniFile.h"
#include "startup/Startup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

namespace ld::gui {

DrawScreenChooser::DrawScreenChooser(QComboBox *list, QPushButton *identify, QWidget *window)
    : QObject(window)
    , m_list(list)
    , m_window(window)
    , m_setting(DrawDisplay::setting(IniFile(Startup::settingsFile())))
{
    fill();
    // activated is emitted only for the operator's own choices, not for setCurrentIndex in fill(),
    // so rebuilding the list never writes the settings file.
    connect(m_list, &QComboBox::activated, this, &DrawScreenChooser::chosen);
    connect(identify, &QPushButton::clicked, this, &DrawScreenChooser::identify);
    connect(qApp, &QGuiApplication::screenAdded, this, &DrawScreenChooser::fill);
    connect(qApp, &QGuiApplication::screenRemoved, this, &DrawScreenChooser::fill);
}

QScreen *DrawScreenChooser::chosenScreen() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int i = DrawDisplay::chosen(m_setting, int(screens.size()));
    return i < 0 ? nullptr : screens.at(i);
}

void DrawScreenChooser::fill()
{
    // Clearing and refilling the list would otherwise report index changes on the way.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_list->addItem(DrawDisplay::mainWindowLabel(), 0);
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        m_list->addItem(DrawDisplay::label(i + 1, screens.at(i)->name(), screens.at(i)->geometry().size()), i + 1);
    // A projector unplugged for now keeps its place in the settings.
    if (m_setting > screens.size())
        m_list->addItem(DrawDisplay::goneLabel(m_setting), m_setting);
    // findData gives -1 when no item carries the setting, and qMax turns that into row 0, the main
    // window's display. With 2 screens and a setting of 3, the items carry 0, 1, 2, 3, and row 3
    // is selected.
    m_list->setCurrentIndex(qMax(0, m_list->findData(m_setting)));
    m_list->view()->setMinimumWidth(m_list->view()->sizeHintForColumn(0) + 24);
}

void DrawScreenChooser::chosen(int index)
{
    const int n = m_list->itemData(index).toInt();
    if (n == m_setting)
        return;
    IniFile settings(Startup::settingsFile());
    if (!DrawDisplay::save(settings, n)) {
        MessageBox::error(m_window, QStringLiteral("错误"),
            QStringLiteral("放映屏幕的选择无法保存：文件\"") + settings.path()
                + QStringLiteral("\"无法写入。\r请检查软件文件夹是否可以写入。"));
        // The save failed, so the list goes back to the setting still in force, undoing the choice
        // on screen.
        fill();
        return;
    }
    // Adopted only after a successful save; the following fill() then drops any "gone" entry that
    // is no longer the setting.
    m_setting = n;
    fill();
}

void DrawScreenChooser::identify()
{
    // A badge that closed itself is deleted on close, so its QPointer is null and it is skipped.
    for (const QPointer<ScreenBadge> &badge : qAsConst(m_badges)) {
        if (badge)
            badge->close();
    }
    m_badges.clear();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        // Badges have no parent; each deletes itself when its timer or a click closes it.
        auto *badge = new ScreenBadge(i + 1, screens.at(i));
        badge->show();
        m_badges << badge;
    }
}

} // namespace ld::gui
