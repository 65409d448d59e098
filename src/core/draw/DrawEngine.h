#pragma once

#include "activity/Activity.h"
#include "photos/CandidateIndex.h"

#include <QStringList>
#include <QVector>

#include <vector>

namespace ld {

class Clock;
class RandomSource;
class Store;

/// The press state of the draw (the Tag of btnStart).
enum class PressState { Idle = 0, Rolling = 1, Busy = 2 };

/// What the draw reads from the main window when it opens.
struct DrawSettings
{
    int activityNo = 1;        ///< N, 1 to 6
    QList<PrizeClass> classes; ///< tvClass in list order; drawn from the last to the first
    QString photoFolder;       ///< edtPersonList
    bool allowRepeat = false;  ///< cbRebingo is "允许重复中奖"
    int photoSizeMode = 0;     ///< cbPhotoSize
};

/// The current class as the window shows it (the class name, the prize panel, the grid settings).
struct ClassView
{
    enum Kind {
        Unchanged, ///< nothing to show anew
        Shown,     ///< show class `index`
        Ended      ///< the run has ended: show the end texts and the end message box
    };
    Kind kind = Unchanged;
    int index = -1;
    QString name;            ///< lblClassName and lblClassName2
    ClassRec rec;            ///< prize, picture, fonts, TotalNum, ShowPicName
    int curBingoNum = 0;     ///< lblCurbingonum
    bool addHeading = false; ///< a class begins: its name goes into the winners list
    int columnCount = 1;
    int screenCount = 1;
    int photoSizeMode = 0;
    QString stateLine;        ///< the main window's lblState, empty when unchanged
    QString mainStartCaption; ///< the main window's btnStart, empty when unchanged
};

struct SetupResult
{
    QStringList presetMessages; ///< one box each, caption DrawTexts::presetCaption(), in this order
    QStringList listLines;      ///< the winners list so far, each through AddListLine
    QVector<int> absentLines;   ///< positions in listLines of winners who gave up their prize (marked)
    ClassView classView;        ///< show-only
    RunState runState;          ///< to mirror into the main window
    QString error;              ///< the run could not be created; shown, the draw goes on
};

enum class PressAction {
    Ignored, ///< too soon after the last press, or busy
    Start,
    Stop,
    RunOver ///< the run has ended: the rolling timer must be off
};

struct StartResult
{
    bool rolling = false; ///< false when the run has ended (classView tells) or the start was refused
    QString refusal;      ///< why the start was refused (for a box with DrawTexts::hintCaption())
    ClassView classView;
    int screenCount = 0; ///< cells of this stop
    RunState runState;
};

struct TickResult
{
    bool rolling = false; ///< false: the timer stays off
    QVector<int> picks;   ///< person lines, in cell order
    /// The screen the next tick will show, drawn now so that its photos can be made ready in the
    /// meantime. Drawn like every screen, whatever is ready.
    QVector<int> next;
};

struct StopResult
{
    bool recorded = false;    ///< false: nothing was written and the press state is idle again
    bool nobodyDrawn = false; ///< nothing was recorded because nobody could be drawn (DrawTexts::hintCaption())
    QString error;            ///< why nothing was recorded (for a box with DrawTexts::errorCaption())
    QVector<int> winners;     ///< person lines in cell order
    QStringList winnerPaths;  ///< their candidate entries, in the same order (AddListLine each)
    bool redrawn = false;     ///< the winners differ from the last tick: show them before announcing
    QString message;          ///< fewer winners than cells: say so (caption DrawTexts::hintCaption())
    QString stateLine;        ///< the main window's lblState
    RunState runState;
};

/// What a click on a winner's cell leads to: the question before a redraw, or why there is none.
struct RedrawOffer
{
    bool offered = false; ///< ask `question` (caption DrawTexts::redrawCaption(), Yes by default)
    QString name;         ///< the winner: the photo's file name without extension
    QString question;
    QString refusal; ///< not offered: why (caption DrawTexts::hintCaption())
};

/// A winner who is not in the hall, replaced by one drawn anew for the same class.
struct RedrawResult
{
    bool redrawn = false;   ///< false: nothing was stored and the press state is idle again
    QString message;        ///< why not, for a box with `messageCaption`
    QString messageCaption; ///< DrawTexts::hintCaption() for a refusal, errorCaption() for a failure
    int cell = -1;
    int absentLine = -1; ///< person line of the winner who gave up the prize
    QString absentPath;  ///< their candidate entry
    int replacement = -1;
    QString replacementPath;
    QVector<int> rolled; ///< the candidates the cell may roll through before it lands
    RunState runState;   ///< unchanged: the replacement takes the slot
};

struct CloseResult
{
    bool closed = false; ///< false: refused, show `refusal`
    QString refusal;
    ClassView classView;      ///< the advancing display of closing (may be the end of the run)
    bool runDeleted = false;  ///< nothing was drawn: the run is gone
    QString stateLine;        ///< the main window's lblState, empty when unchanged
    QString mainStartCaption; ///< the main window's btnStart, empty when unchanged
    RunState runState;
};

/// The rules of the draw window: setup, press states, Start, the rolling picks, Stop with its
/// recording, class progression, the end of the run and closing. The window shows what the engine
/// decides and mirrors every runState it returns into the main window's run state. The press gap
/// runs on Clock::instance(); every position comes from the random source.
///
/// How the window drives it:
/// - FormActivate: open(); show the preset messages, AddListLine each list line, show the class,
///   then the help box.
/// - btnStartClick and the keys: press(). Start: start(); show its class view (Ended: the end texts
///   and message); refused: show the refusal; when rolling, caption "停止", background music, one
///   tick. Stop: timer off, caption "开始", stop(); not recorded: end the music, show the error and
///   stop there; else show the winners when
///   redrawn and the message if any, announce, AddListLine each winner, then finishStop().
///   RunOver: timer off.
/// - A click on a winner's cell after a stop: offerRedraw(); offered: ask the question; No:
///   declineRedraw(); Yes: redrawAbsent(); not redrawn: show the message; else roll the cell through
///   `rolled` for about a second, land on the replacement, play the winning music, mark the absent
///   winner's list line, AddListLine the replacement, then finishRedraw().
/// - Timer1Timer: timer off; tick(); when rolling, show the picks and switch the timer on.
/// - ESC and closing: close(); refused: show the refusal and stay open.
class DrawEngine
{
public:
    DrawEngine(Store &store, RandomSource &random);
    DrawEngine(const DrawEngine &) = delete;
    DrawEngine &operator=(const DrawEngine &) = delete;

    /// The setup of an opening: repairs a resumed run, reads the preset-winners file, resumes the
    /// open run or starts a new one, collects its winners and shows the current class.
    SetupResult open(const DrawSettings &settings, const QStringList &candidates, const RunState &state);

    /// One Start/Stop press (button or key): decides what it does.
    PressAction press();
    /// Start: moves on to the next class when the current one is complete, or ends the run.
    /// Refused when nobody can be drawn for the class any more.
    StartResult start();
    /// One rolling tick: up to screenCount() distinct eligible candidates (the screen the tick
    /// before foretold as its `next`).
    TickResult tick();
    /// Stop: fixes the winners and records them with the run's counters in one transaction.
    /// The press state stays busy until finishStop() (the window announces the winners first),
    /// except when nothing could be recorded.
    StopResult stop();
    /// The announcement is over: the next press can come.
    void finishStop();
    /// Closing (ESC while idle): refused while rolling or busy.
    CloseResult close();

    /// A winner of the last stop, still on screen, is not in the hall: offers to redraw the
    /// winner in `cell` (cell order of the stop). While the operator answers, the press state is
    /// busy, so the draw keys do nothing; declineRedraw() or redrawAbsent() ends that.
    RedrawOffer offerRedraw(int cell);
    /// The operator said No: back to idle, nothing changed.
    void declineRedraw();
    /// Marks the winner in `cell` absent and draws one replacement for the same class, in one
    /// transaction: the winner's row stays, marked absent, and the replacement's row follows; the
    /// run's counters stay, as the replacement takes the slot. The replacement comes from the
    /// class's preset winners first, as at a stop, else by chance among the candidates who may win:
    /// never an absent winner of this run, nobody else in the stop's cells, and with repeats off
    /// nobody who has won in this run. Refused (nothing stored, the message says why) while
    /// rolling or busy, for a cell that holds no winner of the last stop, and when nobody is left.
    /// The press state stays busy until finishRedraw() (the window announces the replacement).
    RedrawResult redrawAbsent(int cell);
    /// The replacement has been announced: the next press can come.
    void finishRedraw() { finishStop(); }

    PressState pressState() const { return m_press; }
    RunState runState() const { return m_run; }
    int currentRunId() const { return m_runId; }
    int screenCount() const { return m_screenCount; }
    int columnCount() const { return m_columnCount; }
    int photoSizeMode() const { return m_settings.photoSizeMode; }
    const QStringList &candidates() const { return m_candidates; }
    const QVector<int> &screenPicks() const { return m_screenPicks; }
    const QStringList &presetLines() const { return m_presetLines; }
    const QStringList &classPresets() const { return m_classPresets; }
    /// True when person line p has won in this run.
    bool hasWon(int p) const { return p >= 0 && size_t(p) < m_won.size() && m_won[size_t(p)]; }
    /// True when person line p gave up a prize in this run: p is never drawn again in it.
    bool isAbsent(int p) const { return p >= 0 && size_t(p) < m_absent.size() && m_absent[size_t(p)]; }

private:
    ClassView showClass(bool advancing);
    void repairResumedRun();
    bool startNewRun(SetupResult &result);
    void collectEarlierWinners(SetupResult &result);
    void rebuildTickPool();
    bool someoneEligible() const;
    bool recordStop(const QVector<int> &winners, QVector<int> *rowIds, QString *error);
    QString redrawRefusal(int cell) const;
    bool recordRedraw(int cell, int replacement, int *rowId, QString *error);
    int recordedWinners(bool *ok);
    bool runInTransaction(const QStringList &statements);

    Store &m_store;
    RandomSource &m_random;
    DrawSettings m_settings;
    QStringList m_candidates;
    CandidateIndex m_index;
    QStringList m_presetLines;
    QStringList m_classPresets;
    QVector<int> m_screenPicks;
    QVector<int> m_tickPool;
    QVector<int> m_nextPicks;
    bool m_hasNext = false;
    std::vector<char> m_won;
    std::vector<char> m_reserved;
    std::vector<char> m_absent;
    QVector<int> m_stopRows; ///< w_rundetail ids of the winners on screen, in cell order; empty when none
    int m_offeredCell = -1;  ///< the cell whose redraw the operator is asked about
    RunState m_run;
    int m_runId = -1;
    int m_screenCount = 1;
    int m_columnCount = 1;
    qint64 m_lastPress = 0;
    PressState m_press = PressState::Idle;
    bool m_open = false;
};

} // namespace ld
