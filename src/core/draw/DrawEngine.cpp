/*
 * Runs one opening of the draw window for an activity. open() restores or creates the run row and
 * marks each candidate who already won, gave up a prize or is held back as a preset winner.
 * press() turns a key press into a start, a stop or nothing; start(), tick() and stop() roll the
 * cells and record the winners. offerRedraw() and redrawAbsent() replace a winner who is not
 * there, and close() leaves the run. The flags m_won, m_absent and m_reserved are indexed like
 * m_candidates, and m_press (Idle, Rolling, Busy) decides which calls act; a recorded stop or
 * redraw stays Busy until finishStop().
 */
#include "draw/DrawEngine.h"

#include "draw/DrawLayout.h"
#include "draw/DrawPicks.h"
#include "draw/DrawTexts.h"
#include "draw/PresetWinners.h"
#include "draw/RandomSource.h"
#include "platform/Clock.h"
#include "store/Store.h"

#include <QSqlQuery>
#include <QVariant>

namespace ld {

namespace {

// Presses this close together or closer are ignored, so a double press cannot start the roll and
// stop it at once.
constexpr qint64 kPressGapMs = 1000;

QString num(int n)
{
    return QString::number(n);
}

} // namespace

DrawEngine::DrawEngine(Store &store, RandomSource &random)
    : m_store(store)
    , m_random(random)
{ }

SetupResult DrawEngine::open(const DrawSettings &settings, const QStringList &candidates, const RunState &state)
{
    SetupResult result;
    m_settings = settings;
    m_run = state;
    m_open = true;
    // Busy during setup, so presses are ignored until open() ends at Idle.
    m_press = PressState::Busy;
    // Set two gaps in the past, so the first press after opening is never taken for a repeat.
    m_lastPress = Clock::instance().monotonicMs() - 2 * kPressGapMs;
    m_runId = -1;

    // Done before anything reads m_run, since it may move the run back to an earlier class.
    repairResumedRun();

    m_candidates = candidates;
    m_index = CandidateIndex(candidates);
    m_screenPicks.clear();
    m_stopRows.clear();
    m_offeredCell = -1;
    m_nextPicks.clear();
    m_hasNext = false;
    m_classPresets.clear();

    const PresetWinners::Result preset = PresetWinners::load(settings.activityNo, settings.photoFolder, candidates);
    m_presetLines = preset.lines;
    result.presetMessages = preset.messages;

    // curClass -1 means no run is in progress; a new run starts at the last class, and classes are
    // drawn from last to first.
    const bool runCreated = m_run.curClass == -1 ? startNewRun(result) : true;

    // The newest run of the activity is the open one. When a new run could not be created, that
    // would be an older run, whose winners must not mix with this draw's.
    const QString N = num(settings.activityNo);
    if (runCreated
        && m_store.RunSql(
            QStringLiteral("select id from w_run where bingoid=") + N + QStringLiteral(" order by id desc limit 1"),
            false)
        && m_store.qry().isValid())
        m_runId = m_store.qry().value(0).toInt();
    // Marks this run as the activity's open one; repairResumedRun reads the mark on the next
    // opening.
    if (m_runId > 0)
        m_store.RunSql(
            QStringLiteral("update w_bingo set runid=") + num(m_runId) + QStringLiteral(" where id=") + N, true);

    // Needs m_runId and m_presetLines already set: it reads this run's winners and drops the
    // presets they used.
    collectEarlierWinners(result);

    // Not advancing: the class is shown as resumed, and m_run is not moved to another class.
    result.classView = showClass(false);
    result.runState = m_run;
    m_press = PressState::Idle;
    return result;
}

void DrawEngine::repairResumedRun()
{
    const int classCount = int(m_settings.classes.size());
    // Only a resumed run standing at the very start of a class that has a higher class, one
    // already drawn. E.g. three classes, curClass 1 and curBingoNum 0: class 2 is counted.
    if (!(m_run.curBingoNum == 0 && m_run.curClass >= 0 && m_run.curClass < classCount - 1))
        return;
    const QString N = num(m_settings.activityNo);
    if (!m_store.RunSql(QStringLiteral("select runid from w_bingo where id=") + N, false) || !m_store.qry().isValid())
        return;
    const int openRun = m_store.qry().value(0).toInt();
    if (openRun <= 0)
        return;

    const int k = m_run.curClass + 1;
    // A winner who gave up the prize left the slot to the replacement: the slot counts once.
    if (!m_store.RunSql(QStringLiteral("select count(*) as c from w_rundetail where classid=") + num(k)
                + QStringLiteral(" and runid=") + num(openRun) + QStringLiteral(" and absent=0"),
            false)
        || !m_store.qry().isValid())
        return; // without the count there is nothing safe to go back to
    const int c = m_store.qry().value(0).toInt();
    // E.g. class 2 was raised from 5 to 8 winners and has 5 rows not marked absent: the run goes
    // back to class 2 at 5, and 3 more winners are drawn there.
    if (c < m_settings.classes.at(k).rec.TotalNum) {
        // The class before was given more winners after it was finished: go back to it.
        m_run.curClass = k;
        m_run.curBingoNum = c;
        // Only the open run; finished runs keep the counters they ended with.
        m_store.RunSql(QStringLiteral("update w_run set curclass=") + num(k) + QStringLiteral(",curbingonum=") + num(c)
                + QStringLiteral(" where id=") + num(openRun),
            true);
    }
}

bool DrawEngine::startNewRun(SetupResult &result)
{
    const int last = int(m_settings.classes.size()) - 1;
    m_run.curClass = last;
    m_run.curBingoNum = 0;
    // The row starts at the last class with nothing drawn yet.
    const bool ok = m_store.RunSql(QStringLiteral("Insert into w_run(bingoid,btime,curclass,curbingonum) values(")
            + num(m_settings.activityNo) + QStringLiteral(",'") + NowText() + QStringLiteral("',") + num(last)
            + QStringLiteral(",0)"),
        true);
    if (!ok)
        result.error = DrawTexts::runNotCreated();
    return ok;
}

void DrawEngine::collectEarlierWinners(SetupResult &result)
{
    // One flag per candidate, by position in m_candidates; all are cleared on each opening and
    // rebuilt from the store.
    m_won.assign(size_t(m_candidates.size()), 0);
    m_reserved.assign(size_t(m_candidates.size()), 0);
    m_absent.assign(size_t(m_candidates.size()), 0);
    // Without a run nothing can be recorded; an error already set by startNewRun is kept.
    if (m_runId <= 0) {
        m_runId = -1;
        if (result.error.isEmpty())
            result.error = DrawTexts::runNotCreated();
    } else {
        const QString run = num(m_runId);
        if (m_store.RunSql(
                QStringLiteral("Select personline,bingoperson,classid,classname,absent from w_rundetail where runid=")
                    + run + QStringLiteral(" order by id asc"),
                false)) {
            // Rows come in insertion order, so a class name is added each time the class changes;
            // a class drawn again later gets its heading again.
            int shownClass = -1;
            for (QSqlQuery &q = m_store.qry(); q.isValid(); q.next()) {
                const QString person = q.value(1).toString();
                // A preset winner drawn in an earlier opening is no longer reserved.
                const int preset = CandidateIndex::indexIn(m_presetLines, person);
                if (preset >= 0)
                    m_presetLines.removeAt(preset);
                bool isNumber = false;
                // personline holds the candidate's position as text, as recordStop writes it. A
                // row whose value is not a number, or lies past the current list, still shows in
                // the list but marks no candidate.
                const int p = q.value(0).toString().toInt(&isNumber);
                const bool absent = q.value(4).toInt() != 0;
                if (isNumber && p >= 0 && p < int(m_won.size())) {
                    m_won[size_t(p)] = 1;
                    if (absent)
                        m_absent[size_t(p)] = 1;
                }

                const int classId = q.value(2).toInt();
                if (classId != shownClass) {
                    shownClass = classId;
                    result.listLines << q.value(3).toString();
                }
                // Taken before the person is appended, so the entry is the index of that person's
                // line in listLines.
                if (absent)
                    result.absentLines << int(result.listLines.size());
                result.listLines << person;
            }
            m_store.qry().finish();
        }
    }
    // Presets left after the loop are still undrawn. Their candidates are reserved, so
    // someoneEligible counts them only for their own class.
    for (const QString &line : qAsConst(m_presetLines)) {
        const int p = m_index.indexOf(line);
        if (p >= 0)
            m_reserved[size_t(p)] = 1;
    }
}

ClassView DrawEngine::showClass(bool advancing)
{
    ClassView view;
    const QList<PrizeClass> &classes = m_settings.classes;
    int i = m_run.curClass;
    if (i < 0 || i >= classes.size())
        return view;
    const int total = classes.at(i).rec.TotalNum;
    // Advancing in the middle of a class returns a default view and leaves m_run and the store
    // alone.
    if (advancing && m_run.curBingoNum > 0 && m_run.curBingoNum < total)
        return view;
    // A finished class gives way to the next lower class that has winners to give. E.g. TotalNum
    // 3, 0, 5, at class 2 with 5 drawn: class 1 is skipped and class 0 is shown.
    if (m_run.curBingoNum >= total) {
        --i;
        while (i >= 0 && classes.at(i).rec.TotalNum <= 0)
            --i;
    }

    // No class is left: the run ends, its row says curclass -1, and the activity no longer has an
    // open run.
    if (i == -1) {
        m_run = RunState();
        view.kind = ClassView::Ended;
        view.stateLine = DrawTexts::stateEnded();
        view.mainStartCaption = DrawTexts::mainStartCaption();
        runInTransaction({QStringLiteral("update w_run set curclass=-1,curbingonum=0 where id=") + num(m_runId),
            QStringLiteral("update w_bingo set runid=-1 where id=") + num(m_settings.activityNo)});
        m_presetLines.clear();
        m_classPresets.clear();
        return view;
    }

    const PrizeClass &cls = classes.at(i);
    if (advancing) {
        m_run.curClass = i;
        m_run.curBingoNum = 0;
        view.stateLine = DrawTexts::stateRunning(cls.name, 0);
    }
    // Written even when not advancing, so the run row matches m_run after every call.
    m_store.RunSql(QStringLiteral("update w_run set curclass=") + num(m_run.curClass) + QStringLiteral(",curbingonum=")
            + num(m_run.curBingoNum) + QStringLiteral(" where id=") + num(m_runId),
        true);

    view.kind = ClassView::Shown;
    view.index = i;
    view.name = cls.name;
    view.rec = cls.rec;
    view.curBingoNum = m_run.curBingoNum;
    view.addHeading = advancing;
    // Cols 3 gives 4 columns; the count is never below 1.
    m_columnCount = qMax(1, cls.rec.Cols + 1);
    // A class asking for no cells would never be drawn; it gets one.
    m_screenCount = qMax(1, cls.rec.ScreenNum);
    view.columnCount = m_columnCount;
    view.screenCount = m_screenCount;
    view.photoSizeMode = m_settings.photoSizeMode;
    // Taken from the presets not yet drawn; stop() and someoneEligible read this class's list.
    m_classPresets = m_presetLines.isEmpty() ? QStringList() : PresetWinners::classPresets(m_presetLines, cls.name);
    return view;
}

PressAction DrawEngine::press()
{
    if (!m_open)
        return PressAction::Ignored;
    const qint64 now = Clock::instance().monotonicMs();
    // E.g. a press at 5000 ms and another at 6000 ms: the second is ignored, while one at 6001
    // would count.
    if (now - m_lastPress <= kPressGapMs)
        return PressAction::Ignored;
    m_lastPress = now;
    // curClass is -1 once showClass has ended the run.
    if (m_run.curClass == -1)
        return PressAction::RunOver;
    switch (m_press) {
    case PressState::Idle:
        return PressAction::Start;
    case PressState::Rolling:
        return PressAction::Stop;
    case PressState::Busy:
        break;
    }
    return PressAction::Ignored;
}

StartResult DrawEngine::start()
{
    StartResult result;
    if (!m_open || m_press != PressState::Idle)
        return result;
    // Busy while the class is chosen, so a press in the meantime is ignored.
    m_press = PressState::Busy;
    // A class not yet begun gets its heading, and a finished one gives way to the next.
    result.classView = showClass(true);
    result.runState = m_run;
    // A run state naming no class of the list (a damaged run row) cannot be drawn from.
    if (m_run.curClass < 0 || m_run.curClass >= m_settings.classes.size()) {
        m_press = PressState::Idle;
        return result;
    }
    m_stopRows.clear();
    // Never draws past the class's total. E.g. 4 cells, TotalNum 10 and 8 already drawn gives 2
    // cells.
    const int due = m_settings.classes.at(m_run.curClass).rec.TotalNum - m_run.curBingoNum;
    m_screenCount = qMax(1, qMin(m_screenCount, due));
    result.screenCount = m_screenCount;
    rebuildTickPool();
    if (!someoneEligible()) {
        // Rolling an empty grid would end in a stop that announces nobody.
        m_press = PressState::Idle;
        result.classView.addHeading = false;
        result.refusal = DrawTexts::nobodyLeft();
        return result;
    }
    m_press = PressState::Rolling;
    result.rolling = true;
    return result;
}

void DrawEngine::rebuildTickPool()
{
    // The next picks came from the previous pool and could name someone who can no longer win.
    m_hasNext = false;
    m_nextPicks.clear();
    m_tickPool.clear();
    m_tickPool.reserve(m_candidates.size());
    // The pool holds candidate positions; with allowRepeat, earlier winners roll by too.
    for (int p = 0; p < m_candidates.size(); ++p) {
        // Whoever gave up a prize in this run does not even roll by.
        if ((m_settings.allowRepeat || !m_won[size_t(p)]) && !m_absent[size_t(p)])
            m_tickPool << p;
    }
}

bool DrawEngine::someoneEligible() const
{
    // Without preset winners a stop takes the rolling's picks.
    if (m_presetLines.isEmpty())
        return !m_tickPool.isEmpty();
    // With them it draws anew: the class's preset winners, then anyone kept for no class.
    const auto mayWin = [this](int p) { return (m_settings.allowRepeat || !m_won[size_t(p)]) && !m_absent[size_t(p)]; };
    for (const QString &entry : m_classPresets) {
        const int p = m_index.indexOf(entry);
        if (p >= 0 && mayWin(p))
            return true;
    }
    // Anyone held back for another class cannot fill this one.
    for (int p = 0; p < m_candidates.size(); ++p) {
        if (!m_reserved[size_t(p)] && mayWin(p))
            return true;
    }
    return false;
}

TickResult DrawEngine::tick()
{
    TickResult result;
    if (m_press != PressState::Rolling)
        return result;
    // Preset winners roll by like everyone else; only a stop keeps them for their class.
    m_screenPicks = m_hasNext ? m_nextPicks : DrawPicks::pickDistinct(m_random, m_tickPool, m_screenCount);
    // Picking the following set one tick ahead lets each tick report what the next tick will show;
    // the first tick after start() picks both sets.
    m_nextPicks = DrawPicks::pickDistinct(m_random, m_tickPool, m_screenCount);
    m_hasNext = true;
    result.rolling = true;
    result.picks = m_screenPicks;
    result.next = m_nextPicks;
    return result;
}

StopResult DrawEngine::stop()
{
    StopResult result;
    if (m_press != PressState::Rolling)
        return result;
    m_press = PressState::Busy;
    m_hasNext = false;

    // redraw is given m_classPresets; this copy puts the class's presets back whenever the stop
    // records nothing, so they stay for the next stop.
    const QStringList presetsBefore = m_classPresets;
    // Without presets, the winners are exactly the cells last shown.
    QVector<int> winners = m_screenPicks;
    if (!m_presetLines.isEmpty()) {
        DrawPicks::RedrawInput in;
        in.cells = int(m_screenPicks.size());
        in.index = &m_index;
        in.won = &m_won;
        in.reserved = &m_reserved;
        in.barred = &m_absent;
        in.allowRepeat = m_settings.allowRepeat;
        // in.cells is the number of cells on screen, which start() limited to the class's
        // remaining slots.
        winners = DrawPicks::redraw(m_random, in, m_classPresets);
        result.redrawn = true;
    }

    if (winners.isEmpty()) {
        // Never announced: a stop without winners would play the fanfare for nobody.
        m_classPresets = presetsBefore;
        m_press = PressState::Idle;
        result.nobodyDrawn = true;
        result.error = DrawTexts::nobodyLeft();
        result.runState = m_run;
        return result;
    }
    QString error;
    QVector<int> rowIds;
    // Store first, memory after: the flags and counters change only once the rows are written.
    if (!recordStop(winners, &rowIds, &error)) {
        m_classPresets = presetsBefore;
        m_press = PressState::Idle;
        result.error = DrawTexts::recordFailed(error);
        result.runState = m_run;
        return result;
    }

    m_screenPicks = winners;
    // m_stopRows[i] is the row of the winner in cell i, which a later redraw marks absent.
    m_stopRows = rowIds;
    for (int p : qAsConst(winners)) {
        m_won[size_t(p)] = 1;
        result.winnerPaths << m_candidates.at(p);
    }
    m_run.curBingoNum += int(winners.size());
    result.recorded = true;
    result.winners = winners;
    result.runState = m_run;
    result.stateLine = DrawTexts::stateRunning(m_settings.classes.at(m_run.curClass).name, m_run.curBingoNum);
    // Fewer winners than cells, e.g. 2 of 4 when only two candidates may still win, are recorded
    // and reported to the operator.
    if (winners.size() < m_screenCount)
        result.message = DrawTexts::shortOfCandidates(int(winners.size()), m_screenCount);
    // Stays Busy: presses are ignored until finishStop().
    return result;
}

bool DrawEngine::recordStop(const QVector<int> &winners, QVector<int> *rowIds, QString *error)
{
    if (m_runId <= 0) {
        *error = DrawTexts::runNotCreated();
        return false;
    }
    QSqlQuery &q = m_store.qry();
    const QString className = m_settings.classes.at(m_run.curClass).name;
    // The rows and the run's new counter are written in one transaction, so a failure keeps none
    // of them; stop() then discards rowIds.
    return m_store.inTransaction(
        [&] {
            if (!q.prepare(QStringLiteral("insert into w_Rundetail(runid,classid,classname,bingoperson,personline) "
                                          "values(:runid,:classid,:classname,:bingoperson,:personline)")))
                return false;
            for (const int p : winners) {
                q.bindValue(QStringLiteral(":runid"), m_runId);
                q.bindValue(QStringLiteral(":classid"), m_run.curClass);
                q.bindValue(QStringLiteral(":classname"), className);
                q.bindValue(QStringLiteral(":bingoperson"), m_candidates.at(p));
                // Stored as text; collectEarlierWinners parses it back into a position.
                q.bindValue(QStringLiteral(":personline"), QString::number(p));
                if (!q.exec())
                    return false;
                rowIds->append(q.lastInsertId().toInt());
            }
            // The counter written already includes these winners; stop() raises m_run only after
            // this succeeds.
            return m_store.RunSql(QStringLiteral("update w_run set curclass=") + num(m_run.curClass)
                    + QStringLiteral(",curbingonum=") + num(m_run.curBingoNum + int(winners.size()))
                    + QStringLiteral(" where id=") + num(m_runId),
                true);
        },
        error);
}

void DrawEngine::finishStop()
{
    // Ends only a Busy state; called while Idle or Rolling, it changes nothing.
    if (m_press == PressState::Busy)
        m_press = PressState::Idle;
}

int DrawEngine::recordedWinners(bool *ok)
{
    *ok = m_store.RunSql(QStringLiteral("select count(*) from w_rundetail where runid=") + num(m_runId), false)
        && m_store.qry().isValid();
    // Rows marked absent count too, so close() keeps a run in which every winner gave up the
    // prize.
    return *ok ? m_store.qry().value(0).toInt() : 0;
}

bool DrawEngine::runInTransaction(const QStringList &statements)
{
    return m_store.inTransaction([&] {
        for (const QString &sql : statements) {
            if (!m_store.RunSql(sql, true))
                return false;
        }
        return true;
    });
}

QString DrawEngine::redrawRefusal(int cell) const
{
    // The only Busy state allowed through is the one offerRedraw() set for this same cell, so the
    // confirmation can go on to redrawAbsent().
    const bool asked = m_press == PressState::Busy && m_offeredCell == cell;
    if (m_press != PressState::Idle && !asked)
        return DrawTexts::escapeRefused();
    // Only the winners of the last stop, while they are on screen; the run must be the one they
    // were recorded in.
    if (!m_open || m_runId <= 0 || cell < 0 || cell >= m_stopRows.size() || cell >= m_screenPicks.size())
        return DrawTexts::redrawNotAWinner();
    // m_stopRows is cleared by start() and close(), so only the cells of the last stop pass.
    const int p = m_screenPicks.at(cell);
    if (p < 0 || p >= m_candidates.size())
        return DrawTexts::redrawNotAWinner();
    return QString();
}

RedrawOffer DrawEngine::offerRedraw(int cell)
{
    RedrawOffer offer;
    offer.refusal = redrawRefusal(cell);
    if (!offer.refusal.isEmpty())
        return offer;
    offer.offered = true;
    offer.name = DrawLayout::baseName(m_candidates.at(m_screenPicks.at(cell)));
    offer.question = DrawTexts::redrawQuestion(offer.name);
    // Busy while the question is open: presses are ignored, and only this cell may be redrawn.
    m_press = PressState::Busy;
    m_offeredCell = cell;
    return offer;
}

void DrawEngine::declineRedraw()
{
    // With no offer open, a decline leaves the state alone.
    if (m_offeredCell < 0)
        return;
    m_offeredCell = -1;
    if (m_press == PressState::Busy)
        m_press = PressState::Idle;
}

RedrawResult DrawEngine::redrawAbsent(int cell)
{
    RedrawResult result;
    result.cell = cell;
    result.runState = m_run;
    const QString refusal = redrawRefusal(cell);
    if (!refusal.isEmpty()) {
        result.message = refusal;
        result.messageCaption = DrawTexts::hintCaption();
        return result;
    }
    m_offeredCell = -1;
    // Busy during the redraw; on success it stays Busy, as after a stop.
    m_press = PressState::Busy;
    const int absent = m_screenPicks.at(cell);
    result.absentLine = absent;
    result.absentPath = m_candidates.at(absent);

    // Nobody on screen can take the slot, and the absent winner is never drawn again in this run.
    std::vector<char> barred = m_absent;
    // A copy, so m_absent changes only once the replacement is stored.
    barred[size_t(absent)] = 1;
    for (const int p : qAsConst(m_screenPicks)) {
        if (p >= 0 && size_t(p) < barred.size())
            barred[size_t(p)] = 1;
    }
    DrawPicks::RedrawInput in;
    // One cell, drawn by the same rules as a stop with preset winners.
    in.cells = 1;
    in.index = &m_index;
    in.won = &m_won;
    in.reserved = &m_reserved;
    in.barred = &barred;
    in.allowRepeat = m_settings.allowRepeat;
    const QStringList presetsBefore = m_classPresets;
    const QVector<int> drawn = DrawPicks::redraw(m_random, in, m_classPresets);

    QString error;
    int rowId = -1;
    if (drawn.isEmpty() || !recordRedraw(cell, drawn.first(), &rowId, &error)) {
        m_classPresets = presetsBefore;
        m_press = PressState::Idle;
        if (drawn.isEmpty()) {
            result.message = DrawTexts::redrawNobodyLeft(DrawLayout::baseName(result.absentPath));
            result.messageCaption = DrawTexts::hintCaption();
        } else {
            result.message = DrawTexts::redrawFailed(error);
            result.messageCaption = DrawTexts::errorCaption();
        }
        return result;
    }

    const int replacement = drawn.first();
    // Set only after both rows are stored. m_run.curBingoNum is not raised, because the
    // replacement fills the absent winner's slot.
    m_absent[size_t(absent)] = 1;
    m_won[size_t(replacement)] = 1;
    m_screenPicks[cell] = replacement;
    m_stopRows[cell] = rowId;
    result.redrawn = true;
    result.replacement = replacement;
    result.replacementPath = m_candidates.at(replacement);
    // rolled holds each candidate not barred who could still win, plus the replacement, who is
    // already marked won.
    for (int p = 0; p < m_candidates.size(); ++p) {
        if (!barred[size_t(p)] && (m_settings.allowRepeat || !m_won[size_t(p)] || p == replacement))
            result.rolled << p;
    }
    return result;
}

bool DrawEngine::recordRedraw(int cell, int replacement, int *rowId, QString *error)
{
    QSqlQuery &q = m_store.qry();
    const QString className = m_settings.classes.at(m_run.curClass).name;
    bool rowGone = false;
    const bool stored = m_store.inTransaction(
        [&] {
            // The winner's row stays as it was drawn; only the mark is added.
            if (!m_store.RunSql(QStringLiteral("update w_rundetail set absent=1 where id=") + num(m_stopRows.at(cell))
                        + QStringLiteral(" and runid=") + num(m_runId) + QStringLiteral(" and absent=0"),
                    true))
                return false;
            // The row was deleted or changed behind the draw's back: nothing to replace.
            rowGone = q.numRowsAffected() != 1;
            if (rowGone)
                return false;
            if (!q.prepare(QStringLiteral("insert into w_Rundetail(runid,classid,classname,bingoperson,personline) "
                                          "values(:runid,:classid,:classname,:bingoperson,:personline)")))
                return false;
            q.bindValue(QStringLiteral(":runid"), m_runId);
            q.bindValue(QStringLiteral(":classid"), m_run.curClass);
            q.bindValue(QStringLiteral(":classname"), className);
            q.bindValue(QStringLiteral(":bingoperson"), m_candidates.at(replacement));
            q.bindValue(QStringLiteral(":personline"), QString::number(replacement));
            if (!q.exec())
                return false;
            *rowId = q.lastInsertId().toInt();
            return true;
        },
        error);
    // Set after the transaction, so this text replaces whatever the rolled-back work left in
    // error.
    if (rowGone)
        *error = DrawTexts::redrawRowGone();
    return stored;
}

CloseResult DrawEngine::close()
{
    CloseResult result;
    if (!m_open) {
        result.closed = true;
        result.runState = m_run;
        return result;
    }
    // A roll, a stop on screen or an open redraw question cannot be left.
    if (m_press != PressState::Idle) {
        result.refusal = DrawTexts::escapeRefused();
        result.runState = m_run;
        return result;
    }
    m_stopRows.clear();
    // Moves past a finished class, or ends the run when none is left, before the run's rows are
    // counted.
    result.classView = showClass(true);
    result.stateLine = result.classView.stateLine;
    result.mainStartCaption = result.classView.mainStartCaption;

    bool counted = false;
    const int drawn = m_runId > 0 ? recordedWinners(&counted) : 0;
    // When the count itself fails, counted is false and the run is kept.
    if (m_runId > 0 && counted && drawn == 0) {
        // Nothing was drawn in this run: it leaves no trace.
        runInTransaction({QStringLiteral("delete from w_run where id=") + num(m_runId),
            QStringLiteral("update w_bingo set runid=-1 where id=") + num(m_settings.activityNo)});
        m_run = RunState();
        result.runDeleted = true;
        result.stateLine = DrawTexts::stateNotStarted();
    }
    m_open = false;
    result.closed = true;
    result.runState = m_run;
    return result;
}

} // namespace ld
