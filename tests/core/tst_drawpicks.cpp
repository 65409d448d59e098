/*
 * Tests the draw's random picking. Mt64Random stays in range and repeats for the same seed;
 * uniformBelow rejects the draws that would bias a modulo; and pickDistinct and redraw spread
 * their picks evenly over candidates and over cell positions. Evenness is judged by a chi-square
 * test against equal counts at a strict threshold, over enough rounds that each candidate is
 * expected at least 400 times. redrawRules pins down how preset winners, earlier winners, reserved
 * candidates, short pools and repeats are handled.
 */
#include "draw/DrawPicks.h"
#include "draw/RandomSource.h"
#include "photos/CandidateIndex.h"

#include <QtTest>

#include <cmath>

using namespace ld;

namespace {

/// Chi-square over `counts` against equal expectations; fails when it exceeds the 0.05 % point.
bool looksUniform(const QVector<qint64> &counts, QByteArray *why)
{
    const int k = int(counts.size());
    qint64 total = 0;
    for (qint64 c : counts)
        total += c;
    // Each position is expected total / k times, and chi sums each squared deviation divided by
    // that expectation.
    const double expected = double(total) / k;
    double chi = 0;
    for (qint64 c : counts)
        chi += (c - expected) * (c - expected) / expected;
    // Wilson-Hilferty approximation of the chi-square quantile, z for p = 0.0005.
    const double df = k - 1;
    const double z = 3.29;
    const double critical = df * std::pow(1 - 2 / (9 * df) + z * std::sqrt(2 / (9 * df)), 3);
    *why = QByteArray("chi-square ") + QByteArray::number(chi) + " over " + QByteArray::number(critical) + " with "
        + QByteArray::number(k) + " positions";
    return chi <= critical;
}

QStringList names(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("C:\\photos\\p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    return list;
}

} // namespace

class TestDrawPicks : public QObject
{
    Q_OBJECT

private slots:
    void positionsStayInRange();
    void rejectionRemovesModuloBias();
    void rollingPicksAreUniform_data();
    void rollingPicksAreUniform();
    void stopRedrawsAreUniform_data();
    void stopRedrawsAreUniform();
    void redrawRules();
};

void TestDrawPicks::positionsStayInRange()
{
    Mt64Random random(7);
    // Including INT_MAX checks that the widest range still stays inside.
    for (int n : {1, 2, 3, 1000, std::numeric_limits<int>::max()}) {
        for (int i = 0; i < 2000; ++i) {
            const int p = random.position(n);
            QVERIFY2(p >= 0 && p < n, qPrintable(QString::number(p) + QStringLiteral(" of ") + QString::number(n)));
        }
    }
    // Two generators of the same seed agree; the program's are seeded apart.
    Mt64Random a(99), b(99);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(a.position(1000), b.position(1000));
}

void TestDrawPicks::rejectionRemovesModuloBias()
{
    // 2^64 leaves 1 over a multiple of 3: the top value would favour 0 and must be drawn again.
    const quint64 max = ~quint64(0);
    QList<quint64> stream = {max, 5};
    // max is rejected, and the next draw gives 5 % 3 = 2. max - 1 is accepted as it is.
    QCOMPARE(uniformBelow(3, [&] { return stream.takeFirst(); }), quint64(2));
    QVERIFY(stream.isEmpty());
    stream = {max - 1, 7};
    QCOMPARE(uniformBelow(3, [&] { return stream.takeFirst(); }), (max - 1) % 3);
    // A power of two never needs a second draw.
    stream = {max};
    // 8 divides 2^64, so even max is kept: max % 8 = 7.
    QCOMPARE(uniformBelow(8, [&] { return stream.takeFirst(); }), quint64(7));
}

void TestDrawPicks::rollingPicksAreUniform_data()
{
    QTest::addColumn<int>("pool");
    QTest::addColumn<int>("cells");
    QTest::newRow("2 candidates, 1 cell") << 2 << 1;
    QTest::newRow("7 candidates, 3 cells") << 7 << 3;
    QTest::newRow("101 candidates, 10 cells") << 101 << 10;
    QTest::newRow("1000 candidates, 1 cell") << 1000 << 1;
}

void TestDrawPicks::rollingPicksAreUniform()
{
    QFETCH(int, pool);
    QFETCH(int, cells);
    Mt64Random random(20270105);
    QVector<int> candidates(pool);
    std::iota(candidates.begin(), candidates.end(), 0);
    QVector<qint64> anywhere(pool, 0), firstCell(pool, 0);
    // At least 400 expected appearances per candidate, plus 2000 rounds. 7 candidates and 3 cells
    // give 933 + 2000 = 2933 screens.
    const int screens = 400 * pool / cells + 2000;
    for (int s = 0; s < screens; ++s) {
        const QVector<int> picks = DrawPicks::pickDistinct(random, candidates, cells);
        QCOMPARE(picks.size(), cells);
        // A set as large as cells proves the picks are distinct.
        QCOMPARE(QSet<int>(picks.begin(), picks.end()).size(), cells);
        // Counting the first cell apart catches an order bias that the overall counts would hide.
        firstCell[picks.first()]++;
        for (int p : picks)
            anywhere[p]++;
    }
    QByteArray why;
    QVERIFY2(looksUniform(anywhere, &why), why);
    QVERIFY2(looksUniform(firstCell, &why), why);
}

void TestDrawPicks::stopRedrawsAreUniform_data()
{
    QTest::addColumn<int>("pool");
    QTest::addColumn<int>("cells");
    QTest::newRow("12 candidates, 5 cells") << 12 << 5;
    QTest::newRow("60 candidates, 2 cells") << 60 << 2;
}

void TestDrawPicks::stopRedrawsAreUniform()
{
    QFETCH(int, pool);
    QFETCH(int, cells);
    const QStringList list = names(pool);
    const CandidateIndex index(list);
    // Every third candidate has won, every fifth is some class's preset winner.
    std::vector<char> won(size_t(pool), 0), reserved(size_t(pool), 0);
    QVector<int> eligible;
    // With 12 candidates, 0, 3, 6 and 9 have won and 0, 5 and 10 are reserved, leaving 1, 2, 4, 7,
    // 8 and 11 eligible.
    for (int p = 0; p < pool; ++p) {
        won[size_t(p)] = p % 3 == 0;
        reserved[size_t(p)] = p % 5 == 0;
        if (!won[size_t(p)] && !reserved[size_t(p)])
            eligible << p;
    }
    DrawPicks::RedrawInput in;
    in.cells = cells;
    in.index = &index;
    in.won = &won;
    in.reserved = &reserved;

    Mt64Random random(4242);
    // slot maps a candidate to its place among the eligible ones, so the counts cover only
    // candidates that may win.
    QHash<int, int> slot;
    for (int i = 0; i < eligible.size(); ++i)
        slot.insert(eligible.at(i), i);
    QVector<qint64> counts(eligible.size(), 0), lastCell(eligible.size(), 0);
    const int stops = 400 * int(eligible.size()) / cells + 2000;
    for (int s = 0; s < stops; ++s) {
        // A fresh empty list each round, since redraw empties the preset list it is given.
        QStringList noPresets;
        const QVector<int> winners = DrawPicks::redraw(random, in, noPresets);
        QCOMPARE(winners.size(), cells);
        for (int p : winners) {
            QVERIFY2(slot.contains(p), "a winner that had won or was reserved");
            counts[slot.value(p)]++;
        }
        lastCell[slot.value(winners.last())]++;
    }
    QByteArray why;
    QVERIFY2(looksUniform(counts, &why), why);
    QVERIFY2(looksUniform(lastCell, &why), why);
}

void TestDrawPicks::redrawRules()
{
    const QStringList list = names(10);
    const CandidateIndex index(list);
    std::vector<char> won(10, 0), reserved(10, 0);
    for (int p : {1, 2, 3, 8})
        reserved[size_t(p)] = 1; // presets: 1, 2, 3 of this class, 8 of another
    won[3] = 1;                  // preset 3 has won already
    won[5] = 1;
    DrawPicks::RedrawInput in;
    in.index = &index;
    in.won = &won;
    in.reserved = &reserved;

    Mt64Random random(5);
    QSet<int> firstCells;
    for (int round = 0; round < 200; ++round) {
        // Preset 1 listed twice (in another letter case), 3 has won: 1 and 2 are certain, the rest chance.
        QStringList presets = {list[1], list[2], list[3], list[1].toUpper()};
        // Chance winners can only be 0, 4, 6, 7 and 9 (not won, not reserved). The presets 1 and 2
        // take two cells, and three come from those five.
        in.cells = 5;
        const QVector<int> winners = DrawPicks::redraw(random, in, presets);
        QCOMPARE(winners.size(), 5);
        // The whole preset list is consumed, including the duplicate and the preset that has
        // already won.
        QVERIFY(presets.isEmpty());
        const QSet<int> set(winners.begin(), winners.end());
        QCOMPARE(set.size(), 5);
        QVERIFY(set.contains(1) && set.contains(2));
        for (int never : {3, 5, 8})
            QVERIFY(!set.contains(never));
        firstCells.insert(winners.first());
    }
    // The shuffle puts preset winners in any cell, chance winners too.
    QVERIFY(firstCells.contains(1) && firstCells.contains(2) && firstCells.size() > 3);

    // More cells than eligible candidates: those there are, no endless search.
    in.cells = 9;
    QStringList presets = {list[2]};
    // Only preset 2 is given this time, so 1 is just a reserved candidate and is left out: six
    // winners for nine cells.
    const QVector<int> few = DrawPicks::redraw(random, in, presets);
    QCOMPARE(QSet<int>(few.begin(), few.end()), QSet<int>({0, 2, 4, 6, 7, 9}));

    // With repeats allowed a winner can come again, a reserved candidate still not.
    in.allowRepeat = true;
    presets = {list[3]};
    in.cells = 8;
    // Repeats let 3 (a preset that has won) and 5 back in; 1, 2 and 8 stay reserved, giving seven
    // winners for eight cells.
    const QVector<int> again = DrawPicks::redraw(random, in, presets);
    QCOMPARE(QSet<int>(again.begin(), again.end()), QSet<int>({0, 3, 4, 5, 6, 7, 9}));
}

QTEST_GUILESS_MAIN(TestDrawPicks)
#include "tst_drawpicks.moc"
