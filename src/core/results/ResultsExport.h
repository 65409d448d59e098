#pragma once

#include "results/RunResults.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace ld {

/// Writing a run's winners, as the results grid shows them, to a text file or a workbook.
namespace ResultsExport {

/// The name of the workbook's only worksheet.
QString sheetName();

/// The lines of the text export: before each row that starts a class, "======" + its class
/// cell + " ======" (the cell begins with a space); then the row's winner (marked when absent).
QStringList textLines(const QList<ResultRow> &rows);

/// The chosen name when its extension is ".txt" in any letter case, else the name + ".txt".
QString textFileName(const QString &chosen);
/// The same rule with ".xls".
QString xlsFileName(const QString &chosen);
/// The same rule with ".pdf", for the printable report.
QString pdfFileName(const QString &chosen);

/// The text export in GBK with CR LF. False when the device refused a byte.
bool writeText(QIODevice &device, const QList<ResultRow> &rows);

/// The workbook: row r of `rows` in worksheet row r, its class cell in column 1 and its
/// winner (marked when absent) in column 2, both as text. False when the device refused a byte, or with `error` when
/// the rows do not fit the format (then nothing is written).
bool writeXls(QIODevice &device, const QList<ResultRow> &rows, QString *error = nullptr);

/// Write `path` all or nothing: a failed write leaves any earlier file of that name as it was.
/// `error` receives a message for the operator.
bool saveText(const QString &path, const QList<ResultRow> &rows, QString *error = nullptr);
bool saveXls(const QString &path, const QList<ResultRow> &rows, QString *error = nullptr);

} // namespace ResultsExport

} // namespace ld
