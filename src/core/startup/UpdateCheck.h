#pragma once

#include <QStringList>

#include <functional>

namespace ld {

class IniFile;

enum class UpdateOutcome { StartNormally, End };

/// Shows the user a message (text, caption) and returns once it is closed. The core has no
/// windows; start-up connects this to the program's message box.
using UpdateNotice = std::function<void(const QString &text, const QString &caption)>;

namespace UpdateCheck {
inline const QString Section = QStringLiteral("kestra");
inline const QString UpdaterKey = QStringLiteral("Liveupdate");
inline const QString IgnoreKey = QStringLiteral("ignoreupdate");
/// The update server, "host" or "host:port"; our own server when absent or empty.
inline const QString HostKey = QStringLiteral("UpdateHost");
inline const QString DefaultUpdaterName = QStringLiteral("liveupdate1.exe");
inline const QString VersionPath = QStringLiteral("/kestraphoto/LiveVer.txt");
/// How long the server may stay silent before the check gives up.
constexpr int ReadTimeoutMs = 5000;
/// The longest answer taken for a version file; a longer one counts as no answer.
constexpr qint64 MaxAnswerBytes = 64 * 1024;
/// How long a freshly started updater has to take its mutex.
constexpr int UpdaterGraceMs = 3000;

/// The text of the one-line version file `body`, or an empty text when the body is not one line.
QString versionFromBody(const QByteArray &body);
} // namespace UpdateCheck

/// Asks the update server for the newest version and hands over to the updater when there is a
/// different one. `settings` is the open "win.ini"; `args` are the program's own arguments;
/// `notice` tells the user when the updater did not take over.
UpdateOutcome CheckForUpdate(IniFile &settings, const QStringList &args, const UpdateNotice &notice);

} // namespace ld
