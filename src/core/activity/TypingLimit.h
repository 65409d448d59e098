#pragma once

#include <QString>

namespace ld {

/// The lengths the operator may type into the settings of an activity. They hold for typing and
/// pasting only: a value the program puts in (a path from a picker, a text loaded from the store)
/// is kept and saved whole, whatever its length.
namespace TypingLimit {

inline constexpr int kNameMax = 50;  ///< titles, class names, prize names
inline constexpr int kPathMax = 250; ///< file names typed into the picture, music and animation fields
inline constexpr int kMemoMax = 250; ///< the prize description, line breaks counted as stored (CR LF)

/// The length of `text` as it is stored; with `lineBreaksTwice` every line break counts twice,
/// since the store keeps it as CR LF.
int storedLength(const QString &text, bool lineBreaksTwice = false);

/// A text and the place of the cursor in it.
struct Typed
{
    QString text;
    int cursor = 0;
    bool cut = false; ///< part of what was typed or pasted was refused
};

/// What an edit of the operator becomes under the limit `max`. `before` is the text before the
/// edit, `after` the text it made and `cursorAfter` the cursor after it (just behind what was
/// typed or pasted). An edit that keeps the text within the limit, or does not make it longer, is
/// kept as it is. Otherwise only as much of the typed or pasted text is kept as fits, and the
/// cursor stays behind it: at the limit a keystroke in the middle changes nothing and the cursor
/// stays where it was. A text over the limit that the program put in may shrink but not grow.
Typed limitTyped(const QString &before, const QString &after, int cursorAfter, int max, bool lineBreaksTwice = false);

} // namespace TypingLimit

} // namespace ld
