#pragma once

#include "activity/Activity.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace ld {

/// The check before the show: what the draw of an activity will use, looked at before the draw
/// window opens, so the operator learns of a broken photo or a missing piece of music in the
/// main window and not in front of the audience. It refuses nothing: the operator goes on or goes
/// back. Photos are judged by their headers (a full decode of tens of thousands of camera photos
/// would take minutes), on a thread pool.
namespace RehearsalCheck {

/// One thing the show would not show or play as prepared.
struct Problem
{
    QString what;   ///< the file or line concerned, as the operator knows it
    QString reason; ///< what is wrong and what the show does instead
};

/// What the check found.
struct Report
{
    QString photoFolder;         ///< the photo folder as set
    int photoCount = 0;          ///< photos in the folder
    int photosChecked = 0;       ///< photos looked at (all of them unless the check was cut short)
    QList<Problem> photos;       ///< photos that cannot be shown, in list order
    QList<Problem> settings;     ///< music, animation, background and prize pictures
    QString presetFile;          ///< the preset-winners file, when there is one
    QStringList presetUnmatched; ///< its lines that match no photo, in file order

    bool hasProblems() const { return !photos.isEmpty() || !settings.isEmpty() || !presetUnmatched.isEmpty(); }
    bool photosCut() const { return photosChecked < photoCount; }
    /// The summary box's text: every problem with its file, a part of each long list, and the
    /// question whether to go on.
    QString summary() const;
};

/// Called now and then while photos are checked, on the thread that runs the check, with the
/// number of photos looked at; returning false stops the photo check (what it found is kept).
using Progress = std::function<bool(int checked, int total)>;

/// Lists are shortened to this many entries in the summary.
inline constexpr int kMaxListed = 10;

/// Why the picture `path` cannot be shown (missing, empty, no picture, a damaged header, cut
/// short), or an empty text when it can. Reads the header and, for a JPEG or GIF whose end is not
/// where it should be, the whole file.
QString pictureProblem(const QString &path);
/// Why the music setting cannot play, or an empty text (also for no setting).
QString musicProblem(const QString &setting);
/// Why the winning animation `name` cannot play, or an empty text (also for no name).
QString movieProblem(const QString &name);

/// Checks the photos `paths` (full paths) with `threads` threads (0: as many as suit the machine).
/// Sets `checked` to the number looked at; returns the problems in the order of `paths`.
QList<Problem> checkPhotos(
    const QStringList &paths, const Progress &progress = {}, int *checked = nullptr, int threads = 0);

/// Checks all that the draw of `activity` uses: its photos (`candidates`, as the folder lists
/// them), music, winning animation, background picture, prize pictures (unless the prize panel is
/// hidden) and the lines of its preset-winners file.
Report run(const Activity &activity, const QStringList &candidates, const Progress &progress = {});

} // namespace RehearsalCheck

} // namespace ld
