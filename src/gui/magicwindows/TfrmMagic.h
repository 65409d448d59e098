#pragma once

#include <QDialog>
#include <QPoint>

#include <memory>

class QMenu;
class QAction;
class QTimer;

namespace Ui {
class TfrmMagic;
}

namespace ld::gui {

class MagicView;

/// The player window of one winning animation: frameless, on top, centred on the screen, and
/// see-through around the movie. It writes the page "tmp.htm" for the movie, shows it, and
/// closes itself when the animation's play time is over. Created by PlayMagic for each
/// animation and destroyed after it.
class TfrmMagic : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMagic(QWidget *parent = nullptr);
    ~TfrmMagic() override;

    /// The animation to play; set before the window is shown.
    void setMagicName(const QString &name) { m_name = name; }
    QString magicName() const { return m_name; }

    /// Builds and loads the page and starts the closing timer; runs once, as the window shows.
    void FormActivate();
    void Timer1Timer();
    void N82Click();
    void N81Click();

    /// Ends the modal display however the window closes; the closing timer stops with it.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);
    void openMenu(const QPoint &globalPos);

    std::unique_ptr<Ui::TfrmMagic> ui;
    std::unique_ptr<MagicView> m_view;
    QTimer *Timer1;
    QMenu *PopupMenu1;
    QAction *N82;
    QAction *N81;
    QString m_name;
    bool m_activated = false;
    // Dragging the window with the left button.
    bool m_leftDown = false;
    bool m_moving = false;
    QPoint m_pressPos;
    QPoint m_windowPosAtPress;
};

} // namespace ld::gui
