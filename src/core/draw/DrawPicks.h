#pragma once

#include <QStringList>
#include <QVector>

#include <vector>

namespace ld {

class CandidateIndex;
class RandomSource;

/// Choosing candidates by chance. Every choice is made among the eligible candidates directly,
/// so it takes the same time however few are left, and never retries.
namespace DrawPicks {

/// Picks up to `k` distinct entries of `pool`, each subset equally likely, in random order.
/// `pool` is reordered (its content stays the same), which is all the state a caller must keep.
QVector<int> pickDistinct(RandomSource &random, QVector<int> &pool, int k);

/// Puts `items` in a random order, every order equally likely.
void shuffle(RandomSource &random, QVector<int> &items);

/// What a stop with preset winners knows about the candidates.
struct RedrawInput
{
    int cells = 0;                               ///< cells on screen
    const CandidateIndex *index = nullptr;       ///< the candidate list
    const std::vector<char> *won = nullptr;      ///< won[p]: p has won in this run
    const std::vector<char> *reserved = nullptr; ///< reserved[p]: p is a preset winner of some class
    /// barred[p]: p cannot win now, whatever the repeat rule (none when null)
    const std::vector<char> *barred = nullptr;
    bool allowRepeat = false;
};

/// The winners of a stop drawn anew: the class's preset winners first (taken at random from
/// `classPresets`, which loses them), the remaining slots at random among the candidates that
/// are no preset winner of any class, then everything shuffled. Nobody barred is drawn. Slots
/// that no eligible candidate is left for stay out, so the result may be shorter than `cells`.
QVector<int> redraw(RandomSource &random, const RedrawInput &in, QStringList &classPresets);

} // namespace DrawPicks

} // namespace ld
