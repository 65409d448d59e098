// Runs the scripted draw of CrashScenario.h headless, the way the program runs it, on the real
// store and the real draw engine, so that another process can kill it at any moment.
//
//   crashdraw APPDIR WINNERLOG SEED VARIANT
//
// Each start resumes whatever the folder holds: it opens the store (copying and upgrading it as
// the program does), loads activity 2 and then activity 1 as the main window does at start-up,
// saves the activity with the scenario's settings as the start command does, opens the draw
// and goes on until the run has ended. Every winner is appended to WINNERLOG and the log is on
// disk (fsync) before the draw announces it and goes on. Now and then a winner of the last stop is
// not in the hall and is redrawn; the log then names the absent winner ("ABSENT") and the
// replacement. The draw window is closed and opened again now and then, with a change of tabs in
// between.
//
// With LUCKYDRAW_CRASH_AT=moment:count in the environment the driver kills itself with SIGKILL
// the count-th time it reaches that moment (CrashScenario.h lists them); moments inside the
// store are found by the statements SQLite is about to run.
//
// Exit codes: 0 the draw has ended (now or at an earlier start), 2 usage, 3 the store did not
// open, 4 a refusal or setup error, 5 the draw did not go as a draw goes, 6 a stop not recorded.

#include "CrashScenario.h"
#include "activity/ActivityStore.h"
#include "activity/MainCommands.h"
#include "draw/DrawEngine.h"
#include "draw/RandomSource.h"
#include "photos/Candidates.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlQuery>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace ld;

namespace {

QString g_crashMoment;
int g_crashCount = 0;
QHash<QString, int> g_reached;
const char *g_phase = "";

void moment(const QString &name)
{
    const int n = ++g_reached[name];
    if (n == g_crashCount && name == g_crashMoment) {
        std::fflush(stdout);
        std::fflush(stderr);
        ::raise(SIGKILL);
    }
}

/// Names the moment of a statement SQLite is about to run.
QString statementMoment(const QString &sql)
{
    const auto starts = [&](const char *prefix) { return sql.startsWith(QLatin1String(prefix), Qt::CaseInsensitive); };
    if (starts("ALTER TABLE"))
        return QStringLiteral("upgrade");
    if (starts("delete from w_run where id not in"))
        return QStringLiteral("cleanup");
    if (starts("update w_bingo set title"))
        return QStringLiteral("save");
    if (starts("insert into w_bingoclass"))
        return QStringLiteral("save-class");
    const bool redrawing = qstrcmp(g_phase, "redraw") == 0;
    if (redrawing) {
        if (starts("BEGIN"))
            return QStringLiteral("redraw");
        if (starts("update w_rundetail set absent"))
            return QStringLiteral("absent");
        if (starts("insert into w_Rundetail"))
            return QStringLiteral("replacement");
        if (starts("COMMIT"))
            return QStringLiteral("redraw-commit");
    }
    if (starts("insert into w_Rundetail"))
        return QStringLiteral("record");
    if (starts("Insert into w_run("))
        return QStringLiteral("new-run");
    if (starts("update w_bingo set runid=-1"))
        return QString(); // part of the end or of dropping a run: named there
    if (starts("update w_bingo set runid="))
        return QStringLiteral("run-named");
    if (starts("BEGIN"))
        return QStringLiteral("begin");
    if (starts("COMMIT"))
        return QStringLiteral("commit");
    if (starts("update w_run set curclass=-1"))
        return QStringLiteral("end");
    if (starts("update w_run set curclass="))
        return qstrcmp(g_phase, "stop") == 0 ? QStringLiteral("counters") : QStringLiteral("advance");
    if (starts("delete from w_run where id="))
        return QStringLiteral("drop-run");
    return QString();
}

int traceStatement(unsigned type, void *, void *stmt, void *)
{
    if (type == SQLITE_TRACE_STMT) {
        const QString m = statementMoment(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(stmt))));
        if (!m.isEmpty())
            moment(m);
    }
    return 0;
}

// Every connection SQLite opens in this process gets the trace, the store's included.
int onConnection(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, nullptr);
    return SQLITE_OK;
}

/// Every press is counted: the press gap is not what this driver tests.
class SteppingClock : public Clock
{
public:
    qint64 monotonicMs() const override { return m_ms += 1500; }

private:
    mutable qint64 m_ms = 1000000;
};

/// The engine's random source, telling the moment it draws winners anew at a stop.
class WatchedRandom : public RandomSource
{
public:
    explicit WatchedRandom(quint64 seed)
        : m_inner(seed)
    { }
    int position(int n) override
    {
        if (qstrcmp(g_phase, "stop") == 0)
            moment(QStringLiteral("fixing"));
        else if (qstrcmp(g_phase, "redraw") == 0)
            moment(QStringLiteral("redraw-pick"));
        return m_inner.position(n);
    }

private:
    Mt64Random m_inner;
};

class WinnerLog
{
public:
    explicit WinnerLog(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644))
    { }
    ~WinnerLog()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    /// Appends the lines and waits until they are on disk.
    bool write(const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &l : lines)
            bytes += l.toUtf8() + '\n';
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                return false;
            done += n;
        }
        return ::fsync(m_fd) == 0;
    }

private:
    int m_fd;
};

int fail(int code, const QString &why)
{
    std::fprintf(stderr, "crashdraw: %s\n", why.toLocal8Bit().constData());
    return code;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    if (QFile::exists(path))
        return;
    QFile f(path + QStringLiteral(".part"));
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush()) {
        f.close();
        QFile::rename(path + QStringLiteral(".part"), path);
    }
}

/// The settings the operator gives activity 1 before the draw.
void applyScenario(Activity &a)
{
    a.title = crash::title();
    a.personlist = AppDir::path() + crash::photoFolderName() + FolderSeparator();
    a.rebingo = 0;
    a.classes.clear();
    for (const crash::ScenarioClass &c : crash::classes()) {
        PrizeClass pc;
        pc.name = c.name;
        pc.rec = ClassRec::newClass();
        pc.rec.TotalNum = c.total;
        pc.rec.ScreenNum = c.perStop;
        a.classes << pc;
    }
}

/// The run the log names last, or -1.
int loggedRun(const QString &logPath)
{
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int run = -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("RUN "))
            run = line.mid(4).toInt();
    }
    return run;
}

bool runHasEnded(Store &store, int runId)
{
    if (runId <= 0)
        return false;
    QSqlQuery q(store.database());
    return q.exec(QStringLiteral("select curclass,curbingonum,(select count(*) from w_rundetail where runid=%1) "
                                 "from w_run where id=%1")
                      .arg(runId))
        && q.next() && q.value(0).toInt() == -1 && q.value(1).toInt() == 0 && q.value(2).toInt() > 0;
}

} // namespace

int main(int argc, char **argv)
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(onConnection));
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return fail(2, QStringLiteral("usage: crashdraw APPDIR WINNERLOG SEED VARIANT"));
    const QString crashAt = qEnvironmentVariable(crash::crashAtVariable());
    if (!crashAt.isEmpty()) {
        g_crashMoment = crashAt.section(QLatin1Char(':'), 0, 0);
        g_crashCount = crashAt.section(QLatin1Char(':'), 1, 1).toInt();
    }
    AppDir::set(args.at(1));
    const QString logPath = args.at(2);
    const quint64 seed = args.at(3).toULongLong();
    const auto variant = crash::Variant(args.at(4).toInt());
    SteppingClock clock;
    Clock::setInstance(&clock);

    // The operator's files: the photo folder and, in one variant, the preset-winners file.
    const QString photoDir = AppDir::path() + crash::photoFolderName();
    QDir().mkpath(photoDir);
    for (const QString &name : crash::photoNames())
        writeFile(photoDir + QLatin1Char('/') + name, QByteArray());
    if (variant == crash::Variant::Preset)
        writeFile(AppDir::path() + QStringLiteral("bingo1.txt"), crash::presetFile());

    WinnerLog log(logPath);
    if (!log.isOpen())
        return fail(2, QStringLiteral("cannot open the winner log"));

    Store store;
    if (!store.OpenDatabase())
        return fail(3, QStringLiteral("the store did not open"));
    moment(QStringLiteral("opened"));

    // Start-up of the main window: activity 2, then activity 1.
    LoadedActivity other = ActivityStore::load(store, 2);
    LoadedActivity current = ActivityStore::load(store, 1);
    moment(QStringLiteral("loaded"));
    if (runHasEnded(store, loggedRun(logPath)))
        return 0;

    Mt64Random script(seed ^ 0x5eedULL);
    WatchedRandom random(seed);
    DrawEngine engine(store, random);
    Activity activity = current.activity;
    applyScenario(activity);

    for (;;) {
        // The start command: save, check, open the draw window.
        ActivityStore::save(store, activity);
        moment(QStringLiteral("saved"));
        const QString refusal = MainCommands::StartRefusal(activity);
        if (!refusal.isEmpty())
            return fail(4, refusal);
        QStringList candidates;
        ListImageFiles(activity.personlist, candidates);
        DrawSettings settings;
        settings.activityNo = 1;
        settings.classes = activity.classes;
        settings.photoFolder = activity.personlist;
        settings.allowRepeat = activity.rebingo == 1;
        settings.photoSizeMode = activity.photoSize;
        g_phase = "setup";
        const SetupResult setup = engine.open(settings, candidates, current.run);
        g_phase = "";
        if (!setup.error.isEmpty())
            return fail(4, setup.error);
        if (!setup.presetMessages.isEmpty())
            return fail(4, setup.presetMessages.first());
        if (!log.write({QStringLiteral("RUN %1").arg(engine.currentRunId())}))
            return fail(5, QStringLiteral("cannot write the winner log"));
        moment(QStringLiteral("setup"));
        const int runId = engine.currentRunId();

        // A run whose last class was finished before the window closed ends as it opens.
        bool ended = setup.classView.kind == ClassView::Ended;
        if (ended)
            moment(QStringLiteral("ended"));
        bool escaped = false;
        while (!ended && !escaped) {
            // Now and then the operator leaves the draw window before the next Start.
            if (script.position(5) == 0) {
                escaped = true;
                break;
            }
            if (engine.press() != PressAction::Start)
                return fail(5, QStringLiteral("a press did not start"));
            g_phase = "start";
            const StartResult started = engine.start();
            g_phase = "";
            moment(QStringLiteral("start"));
            if (started.classView.kind == ClassView::Ended) {
                ended = true;
                moment(QStringLiteral("ended"));
                break;
            }
            if (!started.rolling)
                return fail(5, QStringLiteral("a start did not roll"));
            for (int t = 1 + script.position(4); t > 0; --t) {
                if (!engine.tick().rolling)
                    return fail(5, QStringLiteral("a tick did not roll"));
                moment(QStringLiteral("tick"));
            }
            if (engine.press() != PressAction::Stop)
                return fail(5, QStringLiteral("a press did not stop"));
            g_phase = "stop";
            const StopResult stopped = engine.stop();
            g_phase = "";
            if (!stopped.recorded)
                return fail(6, stopped.error);
            moment(QStringLiteral("announce"));
            QStringList lines;
            for (int i = 0; i < stopped.winners.size(); ++i)
                lines << QStringLiteral("WIN %1 %2 %3 %4")
                             .arg(runId)
                             .arg(stopped.runState.curClass)
                             .arg(stopped.winners.at(i))
                             .arg(stopped.winnerPaths.at(i));
            if (!log.write(lines))
                return fail(5, QStringLiteral("cannot write the winner log"));
            moment(QStringLiteral("logged"));
            engine.finishStop();

            // Now and then one of the winners on screen is not in the hall.
            if (stopped.winners.isEmpty() || script.position(2) != 0)
                continue;
            const int cell = script.position(int(stopped.winners.size()));
            g_phase = "redraw";
            const RedrawResult redrawn = engine.redrawAbsent(cell);
            g_phase = "";
            if (!redrawn.redrawn)
                return fail(6, redrawn.message);
            moment(QStringLiteral("redrawn"));
            const QString where = QStringLiteral("%1 %2 ").arg(runId).arg(redrawn.runState.curClass);
            if (!log.write({QStringLiteral("ABSENT ") + where + QString::number(redrawn.absentLine) + QLatin1Char(' ')
                        + redrawn.absentPath,
                    QStringLiteral("WIN ") + where + QString::number(redrawn.replacement) + QLatin1Char(' ')
                        + redrawn.replacementPath}))
                return fail(5, QStringLiteral("cannot write the winner log"));
            moment(QStringLiteral("redraw-logged"));
            engine.finishRedraw();
        }

        // ESC: the window closes; a class finished by the last stop moves on here.
        const CloseResult closed = engine.close();
        if (!closed.closed)
            return fail(5, closed.refusal);
        if (closed.classView.kind == ClassView::Ended)
            ended = true;
        moment(ended ? QStringLiteral("ended") : QStringLiteral("escape"));

        // A change of tabs and back: each saves the activity it leaves and loads the other.
        ActivityStore::save(store, activity);
        other = ActivityStore::load(store, 2);
        moment(QStringLiteral("tab"));
        if (ended)
            return 0;
        ActivityStore::save(store, other.activity);
        current = ActivityStore::load(store, 1);
        activity = current.activity;
        applyScenario(activity);
    }
}
