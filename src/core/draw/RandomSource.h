#pragma once

#include <QtGlobal>

#include <random>

namespace ld {

/// Where the draw takes its random positions from. The program uses a clock-seeded generator;
/// tests inject a fixed seed so that the winners of a draw can be foreseen.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    /// A uniformly distributed position from 0 to n - 1 (n must be at least 1).
    virtual int position(int n) = 0;
};

/// The 64-bit Mersenne Twister behind RandomSource. Positions are taken by rejection, so every
/// one of the n values is exactly as likely as the others (no modulo bias) on every platform.
class Mt64Random : public RandomSource
{
public:
    explicit Mt64Random(quint64 seed);
    /// A generator seeded from the high-resolution clock, as the program uses it.
    static Mt64Random fromClock();
    /// The seed fromClock() would use now.
    static quint64 clockSeed();

    int position(int n) override;

private:
    std::mt19937_64 m_gen;
};

/// Maps one 64-bit draw of `next` to 0..n-1 without bias: draws from the incomplete top slice
/// of the 64-bit range are thrown away and drawn again (less than n in 2^64 of them).
template <typename Next>
quint64 uniformBelow(quint64 n, Next &&next)
{
    const quint64 max = ~quint64(0);
    const quint64 excess = (max % n + 1) % n; // 2^64 mod n
    const quint64 limit = max - excess;       // [0, limit] holds a whole number of n-slices
    quint64 x = next();
    while (x > limit)
        x = next();
    return x % n;
}

} // namespace ld
