#pragma once

#include <QDialog>
#include <QPixmap>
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

/// The player window of a winning animation: frameless, on top, centred on the screen, and
/// see-through around the movie. It writes the page "tmp.htm" for the movie, shows it, and
/// closes itself when the animation's play time is over, counted from the movie's first frame.
///
/// A movie the player cannot show never reaches the audience: the window closes at once and
/// the reason goes to "magic.log". A window can be kept ready between animations (warmUp()); it
/// then plays one animation per showing.
class TfrmMagic : public QDialog
{
    Q_OBJECT

public:
    /// How long the player may take to draw a movie's first frame before the window gives up.
    static constexpr int StartLimitMs = 10000;
    /// How long a closing window waits for its emptied page to be drawn.
    static constexpr int ClearLimitMs = 200;
    /// How long the rehearsal plays after its first frame.
    static constexpr int RehearsalMs = 300;

    explicit TfrmMagic(QWidget *parent = nullptr);
    ~TfrmMagic() override;

    /// The animation to play; set before the window is shown.
    void setMagicName(const QString &name) { m_name = name; }
    QString magicName() const { return m_name; }

    /// Starts the browser and the Flash player now, so that a later showing only loads its
    /// movie. Once they have started, the animation set with setMagicName() is played once out of
    /// sight and without sound, so that its first showing is as quick as the ones after it.
    void warmUp();
    /// Whether the browser and the Flash player have started.
    bool isReady() const;
    /// Loads the animation `name` into the hidden window, its movie held at its start, so that
    /// the next showing only starts it. False when the window cannot (it shows, or has not
    /// started its browser yet); the showing then loads the movie itself.
    bool prepare(const QString &name);

    /// Builds and loads the page; runs once per showing, as the window shows. The closing timer
    /// starts with the movie's first frame.
    void FormActivate();
    void Timer1Timer();
    void N82Click();
    void N81Click();

    /// Ends the modal display however the window closes; the closing timer stops, and the movie
    /// leaves the page, so the window is ready for the next showing.
    void done(int result) override;
    /// Showing centres the window on its screen and, where windows cannot be see-through,
    /// takes what is on screen under it as its background.
    void setVisible(bool visible) override;

    /// What the window paints under the movie: the screen beneath it where the desktop cannot
    /// show through, else nothing (null).
    QPixmap backdrop() const { return m_backdrop; }

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Stage { Idle, Rehearsing, EndingRehearsal };

    void rehearse();
    void endRehearsal();
    void hideRehearsal();
    void pageCleared();
    void movieDrawn();
    void movieFailed(const QString &reason);
    void startLimitReached();
    void takeBackdrop();
    void watch(QObject *object);
    void openMenu(const QPoint &globalPos);

    std::unique_ptr<Ui::TfrmMagic> ui;
    std::unique_ptr<MagicView> m_view;
    QTimer *Timer1;
    QTimer *m_startLimit;
    QTimer *m_clearLimit;
    QMenu *PopupMenu1;
    QAction *N82;
    QAction *N81;
    QString m_name;
    QString m_movie;
    int m_playMs = 0;
    bool m_activated = false;
    bool m_drawn = false;
    bool m_prepared = false;
    bool m_closing = false;
    int m_closeResult = 0;
    Stage m_stage = Stage::Idle;
    QPixmap m_backdrop;
    // Dragging the window with the left button.
    bool m_leftDown = false;
    bool m_moving = false;
    QPoint m_pressPos;
    QPoint m_windowPosAtPress;
};

} // namespace ld::gui
