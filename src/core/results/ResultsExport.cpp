#include "results/ResultsExport.h"

#include "platform/TextCodec.h"
#include "results/XlsWorkbook.h"

#include <QBuffer>
#include <QDir>
#include <QIODevice>
#include <QSaveFile>

namespace ld::ResultsExport {

namespace {

/// The extension as the naming rule sees it: from the last dot of the file's own name on.
QString extensionOf(const QString &path)
{
    const int slash = int(qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    return dot > slash ? path.mid(dot) : QString();
}

QString withExtension(const QString &chosen, const QString &ext)
{
    return extensionOf(chosen).compare(ext, Qt::CaseInsensitive) == 0 ? chosen : chosen + ext;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

using Writer = bool (*)(QIODevice &, const QList<ResultRow> &, QString *);

bool save(const QString &path, const QList<ResultRow> &rows, QString *error, Writer write)
{
    // The content is made first, so an export refused on the way never touches a file on disk.
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    if (!write(content, rows, error))
        return false;
    QSaveFile file(path);
    // A folder may let an existing file be overwritten but no new file be made, and the safe way
    // writes a new file first: there the file is written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("无法创建文件“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    if (file.write(content.data()) != content.data().size()) {
        file.cancelWriting();
        setError(error, QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    if (!file.commit()) {
        setError(error, QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

bool writeTextTo(QIODevice &device, const QList<ResultRow> &rows, QString *)
{
    return writeText(device, rows);
}

} // namespace

QString sheetName()
{
    return QStringLiteral("开奖结果");
}

QStringList textLines(const QList<ResultRow> &rows)
{
    QStringList lines;
    for (const ResultRow &row : rows) {
        if (!row.classCell.isEmpty())
            lines << QStringLiteral("======") + row.classCell + QStringLiteral(" ======");
        lines << row.personText();
    }
    return lines;
}

QString textFileName(const QString &chosen)
{
    return withExtension(chosen, QStringLiteral(".txt"));
}

QString xlsFileName(const QString &chosen)
{
    return withExtension(chosen, QStringLiteral(".xls"));
}

QString pdfFileName(const QString &chosen)
{
    return withExtension(chosen, QStringLiteral(".pdf"));
}

bool writeText(QIODevice &device, const QList<ResultRow> &rows)
{
    return TextCodec::writeGbkLines(device, textLines(rows));
}

bool writeXls(QIODevice &device, const QList<ResultRow> &rows, QString *error)
{
    if (rows.size() > XlsWorkbook::MaxRows) {
        setError(error,
            QStringLiteral("此次开奖共有%1位中奖人，超过Excel文件一个工作表最多%2行的限制，"
                           "请导出为文本文件。")
                .arg(rows.size())
                .arg(XlsWorkbook::MaxRows));
        return false;
    }
    QList<QStringList> cells;
    cells.reserve(rows.size());
    for (const ResultRow &row : rows)
        cells.append({row.classCell, row.personText()});
    const QByteArray bytes = XlsWorkbook::build(sheetName(), cells);
    return device.write(bytes) == bytes.size();
}

bool saveText(const QString &path, const QList<ResultRow> &rows, QString *error)
{
    return save(path, rows, error, &writeTextTo);
}

bool saveXls(const QString &path, const QList<ResultRow> &rows, QString *error)
{
    return save(path, rows, error, &writeXls);
}

} // namespace ld::ResultsExport
