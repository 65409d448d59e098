#pragma once

#include <QString>

namespace ld {

/// The trace of failed SQL statements: one file per second in the folder "ERRSQL" of the
/// application folder, named YYYYMMDDHHMMSS.txt after the local time of the failure and
/// holding the statement and a line break in GBK.
namespace SqlLog {
/// Full path of the file a failure at the clock's current time goes to.
QString currentFilePath();
/// Writes `sql` to the log. Returns false when the folder or file could not be written.
bool write(const QString &sql);
} // namespace SqlLog

} // namespace ld
