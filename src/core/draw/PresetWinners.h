#pragma once

#include <QString>
#include <QStringList>

namespace ld {

class CandidateIndex;

/// The preset-winners file of an activity: winners the organisers fix in advance, listed under
/// "[class name]" headers, one photo per line.
namespace PresetWinners {

/// The outcome of loading and checking a file.
struct Result
{
    QString file;          ///< the file read, empty when there is none
    QStringList lines;     ///< headers and the candidate entries the photo lines resolved to, in file order
    QStringList messages;  ///< one mismatch message per dropped line, the bottom line first (see kMaxMismatchMessages)
    QStringList unmatched; ///< the photo lines that matched no candidate, as written, in file order
};

/// The first existing file of "bingoN.txt", "bingoN.txt.txt", "bingo.txt", "bingo.txt.txt" in the
/// application folder (names matched without regard to case), or an empty string.
QString findFile(int activityNo);

/// Finds, reads (UTF-8 or GBK) and checks the file of activity `activityNo`.
/// `photoFolder` is the activity's photo folder text; `candidates` the candidate list.
Result load(int activityNo, const QString &photoFolder, const QStringList &candidates);

/// Checks the lines of a file: blank lines go, headers stay, every photo line is completed with
/// the photo folder and a picture extension and must then be a candidate, else it is dropped
/// with a message. Lines are worked through from the bottom up.
Result check(const QStringList &rawLines, const QString &photoFolder, const QStringList &candidates,
    const CandidateIndex &index);

/// True for a class header "[...]".
bool isHeader(const QString &line);
/// True when a line names neither a drive nor a folder ("王总", "财务部.jpg").
bool hasNoFolderPart(const QString &line);
/// The photo lines of the section "[className]" (first such header, letter case aside),
/// up to the next header.
QStringList classPresets(const QStringList &presetLines, const QString &className);
/// Mismatch messages shown one by one; the lines beyond them are counted in one more message.
inline constexpr int kMaxMismatchMessages = 10;
/// A message shows this much of a line at most.
inline constexpr int kMaxShownLineLength = 200;

/// The message for a photo line that matches no candidate.
QString mismatchMessage(const QString &line);
/// The message for `count` mismatching lines beyond the ones shown one by one.
QString moreMismatchesMessage(int count);

} // namespace PresetWinners

} // namespace ld
