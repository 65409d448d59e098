#include "activity/TypingLimit.h"

#include <algorithm>

namespace ld::TypingLimit {

int storedLength(const QString &text, bool lineBreaksTwice)
{
    return int(text.size() + (lineBreaksTwice ? text.count(QLatin1Char('\n')) : 0));
}

Typed limitTyped(const QString &before, const QString &after, int cursorAfter, int max, bool lineBreaksTwice)
{
    Typed out{after, cursorAfter, false};
    const int afterLength = storedLength(after, lineBreaksTwice);
    const int beforeLength = storedLength(before, lineBreaksTwice);
    if (afterLength <= max || afterLength <= beforeLength)
        return out;

    // The edit replaced before[prefix, before.size() - suffix) by after[prefix, after.size() - suffix).
    // What follows the cursor was there before, which places the edit where a run of equal
    // characters leaves it open ("aa" typed into "aaa").
    const int common = int(std::min(before.size(), after.size()));
    const int cursor = std::clamp(cursorAfter, 0, int(after.size()));
    int suffix = 0;
    const int suffixMax = std::min(common, int(after.size()) - cursor);
    while (suffix < suffixMax && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    int prefix = 0;
    const int prefixMax = common - suffix;
    while (prefix < prefixMax && before.at(prefix) == after.at(prefix))
        ++prefix;

    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    const QString kept = after.left(prefix) + after.right(suffix);
    // A text the program made longer than the limit keeps its length: the operator may replace
    // within it, not add to it.
    int room = std::max(max, beforeLength) - storedLength(kept, lineBreaksTwice);
    int take = 0;
    while (take < inserted.size()) {
        const int step = inserted.at(take).isHighSurrogate() && take + 1 < inserted.size() ? 2 : 1;
        const int cost = inserted.at(take) == QLatin1Char('\n') && lineBreaksTwice ? 2 : step;
        if (cost > room)
            break;
        room -= cost;
        take += step;
    }
    out.text = after.left(prefix) + inserted.left(take) + after.right(suffix);
    out.cursor = prefix + take;
    out.cut = true;
    return out;
}

} // namespace ld::TypingLimit
