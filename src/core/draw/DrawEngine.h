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
    ClassView classView;
    int screenCount = 0; ///< cells of this stop
    RunState runState;
};

struct TickResult
{
    bool rolling = false; ///< false: the timer stays off
    QVector<int> picks;   ///< person lines, in cell order
};

struct StopResult
{
    bool recorded = false;   ///< false: nothing was written and the press state is idle again
    QString error;           ///< why nothing was recorded (for a box with DrawTexts::errorCaption())
    QVector<int> winners;    ///< person lines in cell order
    QStringList winnerPaths; ///< their candidate entries, in the same order (AddListLine each)
    bool redrawn = false;    ///< the winners differ from the last tick: show them before announcing
    QString message;         ///< fewer winners than cells: say so (caption DrawTexts::hintCaption())
    QString stateLine;       ///< the main window's lblState
    RunState runState;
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
///   and message); when rolling, caption "停止", background music, one tick. Stop: timer off, caption
///   "开始", stop(); not recorded: show the error and stop there; else show the winners when
///   redrawn and the message if any, announce, AddListLine each winner, then finishStop().
///   RunOver: timer off.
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
    StartResult start();
    /// One rolling tick: up to screenCount() distinct eligible candidates.
    TickResult tick();
    /// Stop: fixes the winners and records them with the run's counters in one transaction.
    /// The press state stays busy until finishStop() (the window announces the winners first),
    /// except when nothing could be recorded.
    StopResult stop();
    /// The announcement is over: the next press can come.
    void finishStop();
    /// Closing (ESC while idle): refused while rolling or busy.
    CloseResult close();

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

private:
    ClassView showClass(bool advancing);
    void repairResumedRun();
    bool startNewRun(SetupResult &result);
    void collectEarlierWinners(SetupResult &result);
    void rebuildTickPool();
    bool recordStop(const QVector<int> &winners, QString *error);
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
    std::vector<char> m_won;
    std::vector<char> m_reserved;
    RunState m_run;
    int m_runId = -1;
    int m_screenCount = 1;
    int m_columnCount = 1;
    qint64 m_lastPress = 0;
    PressState m_press = PressState::Idle;
    bool m_open = false;
};

} // namespace ld
