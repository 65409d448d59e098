#pragma once

#include "activity/Activity.h"
#include "draw/DrawEngine.h"
#include "draw/DrawLayout.h"
#include "drawwindow/DrawSession.h"
#include "photos/PhotoCache.h"

#include <QDialog>
#include <QList>
#include <QVector>

#include <functional>
#include <memory>

namespace Ui {
class TfrmRun;
}

class QLabel;
class QTimer;

namespace ld::gui {

class PhotoGrid;
class PictureBox;
class RaisedLabel;

/// The full-screen draw window. It shows what the draw engine decides: the rolling photos, the
/// winners, the current prize class, the list of winners so far. The window that opens it hands it
/// a DrawSession first and learns of every change of the run state through runStateChanged().
class TfrmRun : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRun(QWidget *parent = nullptr);
    ~TfrmRun() override;

    /// What the next opening works with; set before the window is shown.
    void setSession(const DrawSession &session);
    const DrawSession &session() const { return m_session; }
    /// Called at every accepted Start or Stop press: writes the sample photos into their folder,
    /// so that folder can always be chosen for a rehearsal.
    void setSamplePhotoWriter(std::function<void()> write) { m_writeSamplePhotos = std::move(write); }

    /// The setup of an opening. Runs once per opening, however often the window is activated again
    /// (after a message box or the animation window).
    void FormActivate();
    /// One Start/Stop press, from the button or from a key.
    void btnStartClick();
    /// The window's keys: Space, Enter, Page Up and Page Down press Start/Stop; ESC closes when idle.
    void FormKeyDown(int key);
    /// One rolling tick.
    void Timer1Timer();
    /// Closing: false when refused (a Start or Stop is under way).
    bool FormClose();
    /// Appends a line to the winners list: a photo's name, or a class name as a heading.
    void AddListLine(const QString &text);
    /// A click on cell `cell`: after a stop, offers to redraw that winner (not in the hall); on Yes
    /// the cell rolls for about a second and lands on the replacement, who is announced and listed.
    void cellClick(int cell);

    /// True from the setup of an opening until the window closes.
    bool isSetUp() const { return m_setUp; }
    const DrawEngine *engine() const { return m_engine.get(); }
    /// The grid cells, in cell order; they are kept from one opening to the next.
    const QList<PictureBox *> &CellImages() const;
    const QList<RaisedLabel *> &CellCaptions() const;
    /// The person lines the cells show, in cell order.
    QVector<int> shownLines() const;
    PhotoCache &photoCache() { return *m_photos; }

    void setVisible(bool visible) override;
    void done(int result) override;

signals:
    /// The run state changed (it is in the store already). `stateLine` is the main window's new
    /// state line and `startCaption` its start button's caption; an empty state line leaves both.
    void runStateChanged(const ld::RunState &state, const QString &stateLine, const QString &startCaption);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void stop();
    void applyScale(double scale);
    void ShowClass(const ClassView &view);
    void showEnd();
    void arrangeScreen(const Activity &a);
    void arrangeClassDisplay(const ClassRec &rec);
    void loadBackground(const QString &setting);
    DrawLayout::Grid grid(int cells) const;
    /// Shows `picks` in the cells and asks the photo cache for what they wait for, then for the
    /// photos of `next`, the screen to come.
    void ShowScreen(const QVector<int> &picks, const QVector<int> &next = {});
    /// Shows candidate `personLine` in a cell; a picture not made for these cells yet is noted in
    /// the grid's awaited() for the caller to ask for.
    void showCell(int cell, int personLine, const DrawLayout::Grid &g);
    /// A photo asked for has been made: the cells waiting for it show it.
    void showReadyPhoto(int p, const ld::PhotoCache::Photo &photo);
    void redrawAbsent(int cell);
    void markListLineAbsent(int line);
    void EnsureCells(int n);
    void ArrangeCells(const DrawLayout::Grid &g);
    void startPhotoCache();
    void showPhotoProgress(int ready, int total);
    void mirrorRunState(const RunState &state, const QString &stateLine, const QString &mainStartCaption = QString());
    void syncTags();
    void waitWithEvents(int ms);

    std::unique_ptr<Ui::TfrmRun> ui;
    DrawSession m_session;
    std::function<void()> m_writeSamplePhotos;
    std::unique_ptr<DrawEngine> m_engine;
    PhotoCache *m_photos = nullptr;
    QTimer *Timer1 = nullptr;
    Activity m_activity;      ///< as the session held it when the window opened
    QStringList m_candidates; ///< the candidates as the engine has them
    std::unique_ptr<PhotoGrid> m_cells;
    QVector<int> m_cellListLines; ///< the list line of each cell's winner after a stop
    double m_scale = 1.0;         ///< of the fixed parts of the screen, for the screen the window fills
    bool m_setUp = false;
    bool m_ticking = false;
};

} // namespace ld::gui
