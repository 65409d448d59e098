/*
 * Random selection for the draw: pickDistinct and shuffle are Fisher-Yates passes driven by
 * RandomSource::position. redraw combines them to refill a stop's winners, first from the class's
 * preset lines, then from the eligible pool, then shuffles the whole list.
 */
#include "draw/DrawPicks.h"

#include "draw/RandomSource.h"
#include "photos/CandidateIndex.h"

#include <utility>

namespace ld::DrawPicks {

QVector<int> pickDistinct(RandomSource &random, QVector<int> &pool, int k)
{
    const int n = int(pool.size());
    // A request larger than the pool returns the whole pool in random order, and a negative one
    // returns nothing.
    k = qBound(0, k, n);
    QVector<int> picks;
    picks.reserve(k);
    // A partial Fisher-Yates: each step takes one of the entries not taken yet.
    for (int i = 0; i < k; ++i) {
        // j lies in [i, n-1]; for example n=5, i=1 calls position(4), which gives 0..3, so j is
        // 1..4.
        const int j = i + random.position(n - i);
        std::swap(pool[i], pool[j]);
        picks << pool.at(i);
    }
    return picks;
}

void shuffle(RandomSource &random, QVector<int> &items)
{
    for (int i = int(items.size()) - 1; i > 0; --i)
        std::swap(items[i], items[random.position(i + 1)]);
}

QVector<int> redraw(RandomSource &random, const RedrawInput &in, QStringList &classPresets)
{
    const int count = in.index->size();
    std::vector<char> taken(size_t(count), 0);
    QVector<int> winners;

    const auto cannotWin
        = [&](int p) { return (!in.allowRepeat && in.won->at(size_t(p))) || (in.barred && in.barred->at(size_t(p))); };

    // Only this many presets are taken out of classPresets, and a preset skipped below still uses
    // up one of these turns.
    const int presets = qMin(in.cells, int(classPresets.size()));
    for (int i = 0; i < presets; ++i) {
        const QString entry = classPresets.takeAt(random.position(int(classPresets.size())));
        const int p = in.index->indexOf(entry);
        // A line listed twice, or a preset winner who has won already (or is barred), leaves the
        // slot to chance.
        if (p < 0 || taken[size_t(p)] || cannotWin(p))
            continue;
        taken[size_t(p)] = 1;
        winners << p;
    }

    const int missing = in.cells - int(winners.size());
    if (missing > 0) {
        QVector<int> pool;
        pool.reserve(count);
        for (int p = 0; p < count; ++p) {
            if (!taken[size_t(p)] && !in.reserved->at(size_t(p)) && !cannotWin(p))
                pool << p;
        }
        // pickDistinct clamps to the pool size, which is how the result ends up shorter than
        // cells.
        winners += pickDistinct(random, pool, missing);
    }

    // Without this, preset winners would always fill the first slots.
    shuffle(random, winners);
    return winners;
}

} // namespace ld::DrawPicks
