#pragma once

// The scripted draw shared by the crash driver (crashdraw) and the harness that kills it
// (crashharness): what the operator sets up, and what the finished draw must hold.

#include <QString>
#include <QStringList>
#include <QVector>

namespace ld::crash {

/// How a draw folder starts out.
enum class Variant {
    Plain = 0,    ///< a fresh working file, no preset-winners file
    Preset = 1,   ///< a fresh working file and a preset-winners file
    OldSchema = 2 ///< a working file of an old installation: the start upgrades it
};
inline constexpr int kVariants = 3;

struct ScenarioClass
{
    QString name;
    int total;
    int perStop;
};

inline QString title()
{
    return QStringLiteral("断电也不丢的抽奖");
}

/// In list order; the draw goes from the last class to the first, passing over the empty one.
inline QVector<ScenarioClass> classes()
{
    return {
        {QStringLiteral("特等奖"), 1, 1},
        {QStringLiteral("一等奖"), 3, 2},
        {QStringLiteral("空缺奖"), 0, 1},
        {QStringLiteral("二等奖"), 5, 3},
        {QStringLiteral("三等奖"), 6, 4},
    };
}

inline int totalWinners()
{
    int n = 0;
    for (const ScenarioClass &c : classes())
        n += c.total;
    return n;
}

inline constexpr int kPhotos = 40;

/// The photo folder, inside the draw's application folder.
inline QString photoFolderName()
{
    return QStringLiteral("photos");
}

/// Photo file names in the order the candidate listing gives them.
inline QStringList photoNames()
{
    QStringList names;
    for (int i = 0; i < kPhotos; ++i)
        names << QStringLiteral("员工%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

/// The preset-winners file "bingo1.txt" of the Preset variant.
inline QByteArray presetFile()
{
    return QStringLiteral("[一等奖]\r\n员工07\r\n[三等奖]\r\n员工03.jpg\r\n员工21\r\n").toUtf8();
}

/// The preset winners of each class (by list position), as photo names.
inline QVector<QStringList> presetWinners()
{
    return {{}, {QStringLiteral("员工07.jpg")}, {}, {}, {QStringLiteral("员工03.jpg"), QStringLiteral("员工21.jpg")}};
}

/// Columns the schema upgrade adds, grouped by upgrade step: a step adds all of them or none.
struct UpgradeColumns
{
    QString table;
    QStringList columns;
};
inline QVector<UpgradeColumns> upgradeSteps()
{
    const QString b = QStringLiteral("w_bingo");
    const QString c = QStringLiteral("w_bingoclass");
    return {
        {b, {QStringLiteral("music1"), QStringLiteral("music2")}},
        {b, {QStringLiteral("speed")}},
        {b, {QStringLiteral("photosize"), QStringLiteral("photowidth"), QStringLiteral("photoheight")}},
        {c, {QStringLiteral("showpicname")}},
        {b, {QStringLiteral("Hidebtn")}},
        {b,
            {QStringLiteral("Hidetitle"), QStringLiteral("HideClass"), QStringLiteral("HideClassName"),
                QStringLiteral("Hidebingolist"), QStringLiteral("rebingo")}},
        {b, {QStringLiteral("listFont"), QStringLiteral("listwidth")}},
        {c, {QStringLiteral("ClassNamefont")}},
        {QStringLiteral("w_rundetail"), {QStringLiteral("absent")}},
    };
}

/// The environment variable that names a moment at which the driver kills itself:
/// "moment:count" (the count-th time it reaches that moment in one process).
inline const char *crashAtVariable()
{
    return "LUCKYDRAW_CRASH_AT";
}

/// The moments of a redraw for an absent winner, which the summary counts apart.
inline bool isRedrawMoment(const QString &moment)
{
    return moment.startsWith(QLatin1String("redraw")) || moment == QLatin1String("absent")
        || moment == QLatin1String("replacement");
}

/// The moments the driver knows, in the order a draw reaches them.
inline QStringList moments()
{
    return {
        QStringLiteral("opened"),        // the store is open and upgraded
        QStringLiteral("upgrade"),       // an upgrade statement is about to run (old installations)
        QStringLiteral("cleanup"),       // the tab change deletes runs without winners
        QStringLiteral("loaded"),        // the main window has loaded the activity
        QStringLiteral("save"),          // the activity row is being written
        QStringLiteral("save-class"),    // a prize class row is being written
        QStringLiteral("saved"),         // the start command saved the activity
        QStringLiteral("new-run"),       // the run row is being inserted
        QStringLiteral("run-named"),     // the activity is being told its run
        QStringLiteral("setup"),         // the draw window is set up
        QStringLiteral("start"),         // a Start press moved on
        QStringLiteral("advance"),       // the run's counters are written at a class change
        QStringLiteral("tick"),          // one rolling tick
        QStringLiteral("fixing"),        // the stop draws its winners anew (preset winners)
        QStringLiteral("begin"),         // the recording transaction begins
        QStringLiteral("record"),        // a winner row is being written
        QStringLiteral("counters"),      // the run's counters are written with the winners
        QStringLiteral("commit"),        // the recording transaction commits
        QStringLiteral("announce"),      // recorded, not yet announced
        QStringLiteral("logged"),        // announced (the winner log is on disk)
        QStringLiteral("redraw-pick"),   // a winner is absent: the replacement is being drawn
        QStringLiteral("redraw"),        // the redraw's transaction begins
        QStringLiteral("absent"),        // the absent winner's row is being marked
        QStringLiteral("replacement"),   // the replacement's row is being written
        QStringLiteral("redraw-commit"), // the redraw's transaction commits
        QStringLiteral("redrawn"),       // the redraw is stored, not yet announced
        QStringLiteral("redraw-logged"), // the redraw is announced (on disk in the winner log)
        QStringLiteral("escape"),        // the draw window was closed in the middle of the run
        QStringLiteral("drop-run"),      // closing deletes a run in which nothing was drawn
        QStringLiteral("end"),           // the run's end is being written
        QStringLiteral("ended"),         // the run has ended
        QStringLiteral("tab"),           // the tab change after the draw
    };
}

} // namespace ld::crash
