#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ld {

/// A legacy Excel workbook (".xls", BIFF8 inside a compound file) with one worksheet of text
/// cells: no formatting, no column widths, only the cells given.
namespace XlsWorkbook {

/// Rows and columns one worksheet of this format can hold.
constexpr int MaxRows = 65536;
constexpr int MaxColumns = 256;
/// Characters one cell can hold; longer texts are cut there.
constexpr int MaxCellChars = 32767;

/// The file's bytes: `rows[i][j]` in worksheet row i + 1, column j + 1, as a text cell; an empty
/// text leaves its cell empty. Returns an empty array when the rows do not fit
/// the format (more than MaxRows rows or MaxColumns columns).
QByteArray build(const QString &sheetName, const QList<QStringList> &rows);

/// Only the workbook stream (the BIFF8 records), for tests that look at single records.
QByteArray workbookStream(const QString &sheetName, const QList<QStringList> &rows);

} // namespace XlsWorkbook

} // namespace ld
