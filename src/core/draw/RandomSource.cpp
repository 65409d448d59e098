/*
 * A Mersenne Twister RandomSource seeded by a given value or by the clock, with positions mapped
 * through uniformBelow.
 */
#include "draw/RandomSource.h"

#include <chrono>

namespace ld {

Mt64Random::Mt64Random(quint64 seed)
    : m_gen(seed)
{ }

quint64 Mt64Random::clockSeed()
{
    return quint64(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

Mt64Random Mt64Random::fromClock()
{
    return Mt64Random(clockSeed());
}

int Mt64Random::position(int n)
{
    Q_ASSERT(n >= 1);
    // With one possible position it returns 0 without consuming a generator value.
    if (n <= 1)
        return 0;
    return int(uniformBelow(quint64(n), [this] { return quint64(m_gen()); }));
}

} // namespace ld
