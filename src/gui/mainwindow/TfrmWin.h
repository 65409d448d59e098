#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>

#include "activity/Activity.h"
#include "dialogs/FileDialog.h"
#include "drawwindow/DrawSession.h"

namespace Ui {
class TfrmWin;
}

class QLabel;
class QLineEdit;
class QTimer;

namespace ld {
class DrawMusic;
class RandomSource;
class SoundPlayer;
class Store;
} // namespace ld

namespace ld::gui {

class ActivityForm;
class ClassEditor;
class DrawScreenChooser;
class HelpWindow;
class TfrmAbout;
class TfrmMagicset;
class TfrmPhotoList;
class TfrmRun;
class Tfrmview;

/// The main window: the six activities, their prize classes and the commands of the program.
/// It owns the store, the draw's media player and random source, and holds the activity of the
/// selected tab in its controls. The windows it opens get what they work with when it opens them
/// (the draw window a DrawSession, the results window the store and the activity) and tell changes
/// back by signals.
class TfrmWin : public QMainWindow
{
    Q_OBJECT

public:
    /// The windows this window opens; made once at start-up and handed over before it is shown.
    struct Dialogs
    {
        TfrmRun *run = nullptr;
        Tfrmview *view = nullptr;
        TfrmAbout *about = nullptr;
        TfrmPhotoList *photoList = nullptr;
        TfrmMagicset *magicSet = nullptr;
    };

    explicit TfrmWin(QWidget *parent = nullptr);
    ~TfrmWin() override;

    void setDialogs(const Dialogs &dialogs) { m_dialogs = dialogs; }

    /// Creation as the program needs it: folders beside the program, the database, the first
    /// activity. False when the database could not be opened; the program must then end.
    bool FormCreate();

    Store &store() { return *m_store; }
    /// The media player of the draw's music ("mp") and the music it plays. They belong to this
    /// window, so the winning music plays on after the draw window has closed. Made by FormCreate.
    SoundPlayer *mp() const { return m_mp; }
    DrawMusic *music() const { return m_music; }
    /// Test seam: FormCreate makes the media player with `factory` (empty: the sound output).
    using PlayerFactory = std::function<SoundPlayer *(QObject *parent)>;
    static void setPlayerFactory(PlayerFactory factory);

    /// The activity on screen, 1 to 6 (the selected tab).
    int activityNo() const;
    /// The run state held by the hidden labels lblCurClass and lblCurBingoNum (their "Tag").
    RunState runState() const;
    void setRunState(const RunState &state);
    /// The state line lblState and the caption of btnStart.
    void setStateLine(const QString &state, const QString &startCaption);
    /// Ends the open run in the window: run state -1 and 0, "当前尚未开始新抽奖", "开始当前抽奖".
    void showNoOpenRun();

    /// The current activity as the controls hold it now: settings, font descriptors, paths as
    /// typed in the edits, and the prize classes in list order with their records.
    Activity currentActivity() const;
    /// What the draw window works with when this window opens it now.
    DrawSession drawSession() const;
    /// The photo folder as the edit holds it (after a save it ends in a separator).
    QString personListFolder() const;
    /// The rows of the prize class list: names and records, in list order.
    QList<PrizeClass> prizeClasses() const;

    /// Writes the current activity to the database (its row and all its classes at once).
    void SaveActivity();

public slots:
    /// A change of the run state from the draw window; an empty state line leaves the line and
    /// the start button's caption as they are.
    void showRunState(const ld::RunState &state, const QString &stateLine, const QString &startCaption);
    void tcChanging(int newIndex);
    void btnStartClick();
    void btnViewClick();
    void btnClearClick();
    void btnAboutClick();
    void RzBitBtn4Click();
    void btnPersonListClick();
    void RzRapidFireButton5Click(); ///< winning animation
    void Image2Click();
    /// F1: the operator's guide in its own window.
    void showGuide();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormClose();
    bool FormKeyDown(int key);
    void loadActivity(int n);
    void placeAnchored();
    /// The check of what the draw will use (the candidates the start check listed), before it
    /// opens; false when the operator goes back.
    bool rehearse(const QStringList &candidates);
    /// Spin boxes, lists and the tab bar: controls a wheel turns.
    static bool turnsByWheel(const QWidget *w);
    static void keepWheelFocus(QWidget *w);
    void updateStatus();
    void setupLook();

    std::unique_ptr<Ui::TfrmWin> ui;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<RandomSource> m_random;
    Dialogs m_dialogs;
    SoundPlayer *m_mp = nullptr;
    DrawMusic *m_music = nullptr;
    FileDialog m_pictureDialog;
    ActivityForm *m_settings = nullptr;
    QString m_photoNoteShown; ///< the last note on files of the photo folder that are no photos
    ClassEditor *m_classes = nullptr;
    DrawScreenChooser *m_drawScreens = nullptr;
    HelpWindow *m_help = nullptr;
    int m_activityNo = 1;
    bool m_closed = false;
    bool m_centred = false;
    bool m_insertOn = true;
    QLabel *m_clock = nullptr;
    QLabel *m_caps = nullptr;
    QLabel *m_num = nullptr;
    QLabel *m_insert = nullptr;
    QTimer *m_statusTimer = nullptr;
};

} // namespace ld::gui
