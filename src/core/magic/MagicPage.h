#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

namespace ld {

/// The page "tmp.htm" through which the player window shows an animation: a fixed template of
/// 32 lines embedding the Flash object "ID1" in the block "V1", with the movie path put into
/// line 22. When the movie sends the command "window" with "closeResult   close", the page
/// empties "V1".
namespace MagicPage {

/// The template, line by line; line 22 holds the placeholder ":MAGICFILE".
QStringList templateLines();

/// `text` made safe inside a double-quoted HTML attribute: `&`, `"`, `<` and `>` become
/// character references, and so does any character the page's code page (GBK) cannot hold.
/// The browser reads the attribute back as exactly `text`.
QString escapeAttribute(const QString &text);

/// The page for the movie file `moviePath`: the template with every ":MAGICFILE" of line 22,
/// in any letter case, replaced by the escaped path.
QStringList lines(const QString &moviePath);

/// Writes the page in GBK, its lines separated by CR LF. False when the device refused a byte.
bool write(QIODevice &device, const QString &moviePath);

/// "tmp.htm" in the application folder.
QString pagePath();

/// Writes the page to pagePath(), replacing an older one. On failure `error` (optional) says why.
bool writeFile(const QString &moviePath, QString *error = nullptr);

} // namespace MagicPage

} // namespace ld
