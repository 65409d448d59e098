// Kills the crash driver (crashdraw) with SIGKILL again and again in the middle of scripted
// draws, starts it again to resume, and after every kill reads the store itself to prove that
// nothing announced was lost and that the run's rows and counters agree.
//
//   crashharness --driver PATH --template INI.MDB [--kills N] [--seed S] [--max-seconds T]
//
// Kills alternate between random moments and the named moments of CrashScenario.h. A draw
// that the driver finishes is checked once more as a whole (exactly the winners the classes ask
// for), and the next draw starts in a new folder. Redraws for absent winners are checked too:
// either nothing of one is stored or all of it (the winner marked absent and the replacement's
// row), and the counters count the slot once. Ends with one line:
//   "N kills, L lost, I inconsistent; R kills at redraw moments"
// and exit code 0 when nothing was lost and nothing was inconsistent.

#include "CrashScenario.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <random>

using namespace ld;

namespace {

struct Findings
{
    QStringList lost;
    QStringList inconsistent;
};

struct Winner
{
    int run;
    int classId;
    int personLine;
    QString person;
    bool absent = false; ///< gave up the prize: the row is kept, marked
    /// The same winner, absent or not (a winner announced may give up the prize later).
    bool operator==(const Winner &o) const
    {
        return run == o.run && classId == o.classId && personLine == o.personLine && person == o.person;
    }
};

QString describe(const Winner &w)
{
    return QStringLiteral("run %1 class %2 line %3 %4%5")
        .arg(w.run)
        .arg(w.classId)
        .arg(w.personLine)
        .arg(w.person, w.absent ? QStringLiteral(" (absent)") : QString());
}

/// The winners the driver announced, and the absent ones as absent: complete lines only (a line
/// cut by the kill was not announced).
QVector<Winner> announcedWinners(const QString &logPath)
{
    QVector<Winner> out;
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray bytes = f.readAll();
    const QList<QByteArray> lines = bytes.left(bytes.lastIndexOf('\n') + 1).split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw);
        const bool absent = line.startsWith(QLatin1String("ABSENT "));
        if (!line.startsWith(QLatin1String("WIN ")) && !absent)
            continue;
        out.push_back({line.section(QLatin1Char(' '), 1, 1).toInt(), line.section(QLatin1Char(' '), 2, 2).toInt(),
            line.section(QLatin1Char(' '), 3, 3).toInt(), line.section(QLatin1Char(' '), 4), absent});
    }
    return out;
}

/// One draw from its first start to its end, in a folder of its own.
struct Draw
{
    QString dir;
    crash::Variant variant = crash::Variant::Plain;
    QStringList templateClasses; ///< activity 1's class names before the operator set the draw up
    QString log() const { return dir + QStringLiteral("/winners.log"); }
    QString database() const { return dir + QStringLiteral("/win.mdb"); }
    QString candidate(int p) const
    {
        return dir + QLatin1Char('/') + crash::photoFolderName() + QLatin1Char('/') + crash::photoNames().at(p);
    }
};

class Reader
{
public:
    explicit Reader(const QString &file)
        : m_name(QStringLiteral("harness-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        m_ok = QFile::exists(file) && db.open();
    }
    ~Reader()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool ok() const { return m_ok; }
    QList<QVariantList> rows(const QString &sql, bool *ok = nullptr)
    {
        QList<QVariantList> out;
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        const bool done = q.exec(sql);
        if (ok)
            *ok = done;
        while (done && q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            out << row;
        }
        return out;
    }

private:
    static int s_count;
    QString m_name;
    bool m_ok = false;
};
int Reader::s_count = 0;

QStringList classNamesOf(Reader &db)
{
    QStringList names;
    for (const QVariantList &r : db.rows(QStringLiteral("select classname from w_bingoclass where mid=1 order by id")))
        names << r.at(0).toString();
    return names;
}

/// Everything that must hold whenever the driver is dead; `finished` adds what holds at the end.
Findings check(const Draw &draw, bool finished)
{
    Findings f;
    Reader db(draw.database());
    if (!db.ok()) {
        // Before the first open there is no working file yet: nothing can be lost.
        if (!announcedWinners(draw.log()).isEmpty() || finished)
            f.inconsistent << QStringLiteral("the working file cannot be opened");
        return f;
    }
    bool ok = false;
    const QList<QVariantList> integrity = db.rows(QStringLiteral("pragma integrity_check"), &ok);
    if (!ok || integrity.isEmpty() || integrity.first().first().toString() != QLatin1String("ok"))
        f.inconsistent << QStringLiteral("integrity check fails");

    // The schema upgrade: each step adds all of its columns or none.
    for (const crash::UpgradeColumns &step : crash::upgradeSteps()) {
        QSet<QString> have;
        for (const QVariantList &r : db.rows(QStringLiteral("pragma table_info(") + step.table + QLatin1Char(')')))
            have << r.at(1).toString().toLower();
        int present = 0;
        for (const QString &c : step.columns)
            present += have.contains(c.toLower()) ? 1 : 0;
        if (present != 0 && present != step.columns.size())
            f.inconsistent << QStringLiteral("upgrade step of %1 half done: %2 of %3 columns")
                                  .arg(step.columns.join(QLatin1Char(',')))
                                  .arg(present)
                                  .arg(step.columns.size());
    }

    // The activity is saved as a whole: its row and its classes, or nothing.
    const QVector<crash::ScenarioClass> scenario = crash::classes();
    const QList<QVariantList> classRows = db.rows(
        QStringLiteral("select classid,classname,TotalNum,ScreenNum from w_bingoclass where mid=1 order by id"));
    bool scenarioClasses = classRows.size() == scenario.size();
    for (int i = 0; scenarioClasses && i < classRows.size(); ++i) {
        const QVariantList &r = classRows.at(i);
        scenarioClasses = r.at(0).toInt() == i && r.at(1).toString() == scenario.at(i).name
            && r.at(2).toInt() == scenario.at(i).total && r.at(3).toInt() == scenario.at(i).perStop;
    }
    const QList<QVariantList> titleRows = db.rows(QStringLiteral("select title,runid from w_bingo where id=1"));
    const bool scenarioTitle = !titleRows.isEmpty() && titleRows.first().at(0).toString() == crash::title();
    const int activityRun = titleRows.isEmpty() ? -999 : titleRows.first().at(1).toInt();
    if (!scenarioClasses && classNamesOf(db) != draw.templateClasses)
        f.inconsistent << QStringLiteral("the prize classes are neither the saved ones nor the former ones");
    if (scenarioClasses != scenarioTitle)
        f.inconsistent << QStringLiteral("the activity row and its classes were saved apart");

    // The runs of the activity and their winners.
    QHash<int, QVector<Winner>> byRun;
    QHash<int, QPair<int, int>> counters;
    for (const QVariantList &r : db.rows(QStringLiteral("select id,curclass,curbingonum from w_run where bingoid=1")))
        counters.insert(r.at(0).toInt(), {r.at(1).toInt(), r.at(2).toInt()});
    for (const QVariantList &r : db.rows(QStringLiteral(
             "select runid,classid,classname,bingoperson,personline,absent from w_rundetail order by id"))) {
        const Winner w{r.at(0).toInt(), r.at(1).toInt(), r.at(4).toInt(), r.at(3).toString(), r.at(5).toInt() != 0};
        byRun[w.run].push_back(w);
        if (w.classId < 0 || w.classId >= scenario.size() || r.at(2).toString() != scenario.at(w.classId).name)
            f.inconsistent << QStringLiteral("winner of an unknown class: ") + describe(w);
        else if (w.personLine < 0 || w.personLine >= crash::kPhotos || w.person != draw.candidate(w.personLine))
            f.inconsistent << QStringLiteral("winner who is not the candidate of its line: ") + describe(w);
    }

    for (const Winner &w : announcedWinners(draw.log())) {
        const QVector<Winner> stored = byRun.value(w.run);
        const auto row = std::find(stored.cbegin(), stored.cend(), w);
        // An announced winner is stored; one announced absent is stored marked absent.
        if (row == stored.cend() || (w.absent && !row->absent))
            f.lost << describe(w);
    }

    if (byRun.size() > 1)
        f.inconsistent << QStringLiteral("%1 runs hold winners: a draw began again").arg(byRun.size());
    for (auto it = byRun.cbegin(); it != byRun.cend(); ++it) {
        const int run = it.key();
        const QVector<Winner> &winners = it.value();
        if (!counters.contains(run)) {
            f.inconsistent << QStringLiteral("winners of run %1, which is gone").arg(run);
            continue;
        }
        const int curClass = counters.value(run).first;
        const int curBingoNum = counters.value(run).second;
        QVector<int> count(scenario.size(), 0);
        QVector<QSet<QString>> won(scenario.size());
        QSet<int> lines;
        for (const Winner &w : winners) {
            if (w.classId < 0 || w.classId >= scenario.size())
                continue;
            // An absent winner's slot went to the replacement: the class counts it once. A redraw
            // stored by half shows here as a count off by one.
            if (!w.absent)
                ++count[w.classId];
            won[w.classId] << w.person;
            // Repeats are off: nobody wins twice, and an absent winner is never drawn again.
            if (lines.contains(w.personLine))
                f.inconsistent << QStringLiteral("won twice: ") + describe(w);
            lines << w.personLine;
        }
        const QString where
            = QStringLiteral("run %1 at class %2 with %3 drawn: ").arg(run).arg(curClass).arg(curBingoNum);
        if (curClass == -1) {
            if (curBingoNum != 0)
                f.inconsistent << where + QStringLiteral("an ended run counts winners");
            for (int c = 0; c < scenario.size(); ++c) {
                if (count.at(c) != scenario.at(c).total)
                    f.inconsistent << where
                            + QStringLiteral("ended with %1 winners of class %2, not %3")
                                  .arg(count.at(c))
                                  .arg(c)
                                  .arg(scenario.at(c).total);
            }
            if (activityRun == run)
                f.inconsistent << where + QStringLiteral("the activity still names its ended run");
        } else if (curClass < 0 || curClass >= scenario.size()) {
            f.inconsistent << where + QStringLiteral("no such class");
        } else {
            if (count.at(curClass) != curBingoNum)
                f.inconsistent << where + QStringLiteral("%1 winners recorded in the class").arg(count.at(curClass));
            for (int c = 0; c < scenario.size(); ++c) {
                if (c > curClass && count.at(c) != scenario.at(c).total)
                    f.inconsistent << where
                            + QStringLiteral("class %1 drawn before holds %2 of %3")
                                  .arg(c)
                                  .arg(count.at(c))
                                  .arg(scenario.at(c).total);
                if (c < curClass && count.at(c) != 0)
                    f.inconsistent << where + QStringLiteral("class %1 still to come holds winners").arg(c);
            }
            if (activityRun != run)
                f.inconsistent << where
                        + QStringLiteral("the activity names run %1, not its open run").arg(activityRun);
        }
        if (draw.variant == crash::Variant::Preset) {
            const QVector<QStringList> presets = crash::presetWinners();
            for (int c = 0; c < scenario.size(); ++c) {
                for (const QString &name : presets.at(c)) {
                    const QString person = draw.candidate(crash::photoNames().indexOf(name));
                    for (int other = 0; other < scenario.size(); ++other) {
                        if (other != c && won.at(other).contains(person))
                            f.inconsistent << where + name + QStringLiteral(" won a class it was not set for");
                    }
                    if (count.at(c) > 0 && !won.at(c).contains(person))
                        f.inconsistent << where + name + QStringLiteral(" was not drawn first in its class");
                }
            }
        }
    }

    if (finished) {
        if (byRun.size() != 1)
            f.inconsistent << QStringLiteral("the finished draw has %1 runs with winners").arg(byRun.size());
        else if (counters.value(byRun.cbegin().key()).first != -1)
            f.inconsistent << QStringLiteral("the finished draw's run is still open");
        if (!scenarioClasses)
            f.inconsistent << QStringLiteral("the finished draw did not keep its prize classes");
    }
    return f;
}

bool makeOldInstallation(const QString &file)
{
    Reader db(file);
    if (!db.ok())
        return false;
    for (const crash::UpgradeColumns &step : crash::upgradeSteps()) {
        for (const QString &c : step.columns) {
            bool ok = false;
            db.rows(QStringLiteral("ALTER TABLE ") + step.table + QStringLiteral(" DROP COLUMN ") + c, &ok);
            if (!ok)
                return false;
        }
    }
    return true;
}

class Harness
{
public:
    QString driver;
    QString templateFile;
    int targetKills = 200;
    qint64 maxMs = 150000;
    std::mt19937_64 rng{20270105};

    int run();

private:
    enum class Outcome { Killed, Finished, Failed };
    struct Launch
    {
        QString crashAt; ///< empty: a random moment (delayMs), or none when delayMs < 0
        int delayMs = -1;
    };

    bool newDraw();
    Outcome launch(const Launch &how, QString *error, qint64 *ranMs);
    Launch nextLaunch();
    int random(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); }

    QTemporaryDir m_root;
    Draw m_draw;
    int m_draws = 0;
    int m_launchesInDraw = 0;
    int m_named[crash::kVariants] = {};
    qint64 m_fullRunMs = 300;
};

bool Harness::newDraw()
{
    m_draw = Draw();
    m_draw.variant = crash::Variant(m_draws % crash::kVariants);
    m_draw.dir = m_root.path() + QStringLiteral("/draw%1").arg(m_draws);
    ++m_draws;
    m_launchesInDraw = 0;
    if (!QDir().mkpath(m_draw.dir) || !QFile::copy(templateFile, m_draw.dir + QStringLiteral("/ini.mdb")))
        return false;
    if (m_draw.variant == crash::Variant::OldSchema) {
        if (!QFile::copy(templateFile, m_draw.database()) || !makeOldInstallation(m_draw.database()))
            return false;
        Reader db(m_draw.database());
        m_draw.templateClasses = classNamesOf(db);
    } else {
        Reader db(m_draw.dir + QStringLiteral("/ini.mdb"));
        m_draw.templateClasses = classNamesOf(db);
    }
    return true;
}

Harness::Outcome Harness::launch(const Launch &how, QString *error, qint64 *ranMs)
{
    QProcess p;
    p.setProgram(driver);
    p.setArguments({m_draw.dir, m_draw.log(), QString::number(rng()), QString::number(int(m_draw.variant))});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QString::fromLatin1(crash::crashAtVariable()));
    if (!how.crashAt.isEmpty())
        env.insert(QString::fromLatin1(crash::crashAtVariable()), how.crashAt);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    p.start();
    if (!p.waitForStarted(10000)) {
        *error = QStringLiteral("the driver did not start: ") + p.errorString();
        return Outcome::Failed;
    }
    bool weKilled = false;
    if (how.delayMs >= 0 && !p.waitForFinished(how.delayMs)) {
        p.kill();
        weKilled = true;
    }
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(-1);
        *error = QStringLiteral("the driver hung (%1)").arg(how.crashAt);
        return Outcome::Failed;
    }
    *ranMs = timer.elapsed();
    if (p.exitStatus() == QProcess::CrashExit) {
        // Qt reports the signal that ended the process as its exit code.
        if (p.exitCode() == SIGKILL && (weKilled || !how.crashAt.isEmpty()))
            return Outcome::Killed;
        *error = QStringLiteral("the driver crashed with signal %1 (%2): %3")
                     .arg(p.exitCode())
                     .arg(how.crashAt)
                     .arg(QString::fromLocal8Bit(p.readAllStandardError()));
        return Outcome::Failed;
    }
    if (p.exitCode() == 0)
        return Outcome::Finished;
    *error = QStringLiteral("the driver failed with exit code %1 (%2): %3")
                 .arg(p.exitCode())
                 .arg(how.crashAt)
                 .arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return Outcome::Failed;
}

Harness::Launch Harness::nextLaunch()
{
    Launch how;
    // An old installation is killed in its upgrade first: that is where it is vulnerable.
    if (m_draw.variant == crash::Variant::OldSchema && m_launchesInDraw == 0) {
        how.crashAt = QStringLiteral("upgrade:%1").arg(1 + random(16));
        return how;
    }
    // The first start of a draw passes every moment; later ones alternate with random moments.
    if (m_launchesInDraw % 2 == 1) {
        how.delayMs = random(int(m_fullRunMs) + 1);
        return how;
    }
    // Each kind of draw goes through the named moments it has, in turn, with counts that reach
    // later occurrences too.
    const int v = int(m_draw.variant);
    QStringList names = crash::moments();
    if (m_draw.variant != crash::Variant::Preset)
        names.removeAll(QStringLiteral("fixing"));
    if (m_draw.variant != crash::Variant::OldSchema)
        names.removeAll(QStringLiteral("upgrade"));
    const QString name = names.at(m_named[v]++ % names.size());
    // Moments a start reaches once (or seldom) are killed at their first occurrence.
    static const QStringList once
        = {QStringLiteral("opened"), QStringLiteral("loaded"), QStringLiteral("new-run"), QStringLiteral("run-named"),
            QStringLiteral("drop-run"), QStringLiteral("end"), QStringLiteral("ended"), QStringLiteral("tab")};
    static const QStringList seldom = {QStringLiteral("saved"), QStringLiteral("setup"), QStringLiteral("escape")};
    // A redraw follows about every other stop: its moments are reached less often than a stop's.
    const bool redraw = crash::isRedrawMoment(name);
    const int count = once.contains(name) ? 1 : 1 + random(seldom.contains(name) || redraw ? 2 : 4);
    how.crashAt = name + QLatin1Char(':') + QString::number(count);
    return how;
}

int Harness::run()
{
    if (!m_root.isValid()) {
        std::fprintf(stderr, "crashharness: no temporary folder\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();

    int kills = 0;
    int redrawKills = 0;
    QHash<QString, int> namedKills;
    Findings all;
    QString error;

    // A draw without kills first: it shows the driver works and how long a whole draw takes.
    if (!newDraw()) {
        std::fprintf(stderr, "crashharness: cannot prepare a draw folder\n");
        return 2;
    }
    qint64 ran = 0;
    if (launch(Launch(), &error, &ran) != Outcome::Finished) {
        std::fprintf(stderr, "crashharness: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    m_fullRunMs = qMax<qint64>(ran, 20);
    const Findings first = check(m_draw, true);
    all.lost += first.lost;
    all.inconsistent += first.inconsistent;

    bool drawOpen = false;
    while (error.isEmpty() && (drawOpen || (kills < targetKills && clock.elapsed() < maxMs))) {
        if (!drawOpen) {
            if (!newDraw()) {
                error = QStringLiteral("cannot prepare a draw folder");
                break;
            }
            drawOpen = true;
        }
        // Out of time: let the draw finish without kills.
        const Launch how = clock.elapsed() < maxMs ? nextLaunch() : Launch();
        ++m_launchesInDraw;
        const Outcome outcome = launch(how, &error, &ran);
        if (outcome == Outcome::Failed)
            break;
        const bool finished = outcome == Outcome::Finished;
        if (!finished) {
            ++kills;
            if (!how.crashAt.isEmpty()) {
                const QString name = how.crashAt.section(QLatin1Char(':'), 0, 0);
                ++namedKills[name];
                if (crash::isRedrawMoment(name))
                    ++redrawKills;
            }
        }
        const Findings f = check(m_draw, finished);
        for (const QString &s : f.lost)
            all.lost << QStringLiteral("[%1 %2] ").arg(m_draw.dir, how.crashAt) + s;
        for (const QString &s : f.inconsistent)
            all.inconsistent << QStringLiteral("[%1 %2] ").arg(m_draw.dir, how.crashAt) + s;
        if (finished)
            drawOpen = false;
        if (m_launchesInDraw > 2000)
            error = QStringLiteral("a draw did not finish in 2000 starts");
    }

    for (const QString &s : all.lost)
        std::fprintf(stderr, "lost: %s\n", s.toLocal8Bit().constData());
    for (const QString &s : all.inconsistent)
        std::fprintf(stderr, "inconsistent: %s\n", s.toLocal8Bit().constData());
    if (!error.isEmpty())
        std::fprintf(stderr, "crashharness: %s\n", error.toLocal8Bit().constData());
    QStringList moments;
    for (const QString &m : crash::moments())
        moments << QStringLiteral("%1 %2").arg(m).arg(namedKills.value(m));
    std::printf("killed at named moments: %s\n", moments.join(QStringLiteral(", ")).toLocal8Bit().constData());
    std::printf("%d draws finished, a whole draw takes %lld ms\n", m_draws - (drawOpen ? 1 : 0),
        static_cast<long long>(m_fullRunMs));
    std::printf("%d kills, %d lost, %d inconsistent; %d kills at redraw moments\n", kills, int(all.lost.size()),
        int(all.inconsistent.size()), redrawKills);
    std::fflush(stdout);
    const bool good = error.isEmpty() && all.lost.isEmpty() && all.inconsistent.isEmpty() && kills > 0;
    if (!good)
        m_root.setAutoRemove(false); // keep the folders of the draws for a look
    return good ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption driverOpt(
        QStringLiteral("driver"), QStringLiteral("The crash driver."), QStringLiteral("path"));
    const QCommandLineOption templateOpt(
        QStringLiteral("template"), QStringLiteral("The template database."), QStringLiteral("path"));
    const QCommandLineOption killsOpt(
        QStringLiteral("kills"), QStringLiteral("Kills to make."), QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed of the kill schedule."),
        QStringLiteral("n"), QStringLiteral("20270105"));
    const QCommandLineOption maxOpt(QStringLiteral("max-seconds"), QStringLiteral("Stop making kills after this."),
        QStringLiteral("s"), QStringLiteral("150"));
    parser.addOptions({driverOpt, templateOpt, killsOpt, seedOpt, maxOpt});
    parser.process(app);
    if (!parser.isSet(driverOpt) || !parser.isSet(templateOpt))
        parser.showHelp(2);

    Harness h;
    h.driver = parser.value(driverOpt);
    h.templateFile = parser.value(templateOpt);
    h.targetKills = parser.value(killsOpt).toInt();
    h.rng.seed(parser.value(seedOpt).toULongLong());
    h.maxMs = parser.value(maxOpt).toLongLong() * 1000;
    return h.run();
}
