#pragma once

#include "results/RunReport.h"

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace ld {

/// The printable results report of one run, painted page by page on any paged device (a PDF
/// file, a printer): the activity's title and subtitle and the run's start time at the top of
/// the first page, then each prize class from the highest down with its winners as photo
/// thumbnails (proportions kept) and names; every page ends with its number, the page count and
/// the time of printing. A photo that cannot be read shows the error picture.
class ReportRenderer
{
public:
    /// Told after each winner is painted; returning false stops the report there.
    using Progress = std::function<bool(int done, int total)>;

    /// `printedAt` is the time of printing as the footer shows it.
    ReportRenderer(RunReportData report, QString printedAt);

    /// A4 portrait with margins of 15 mm: what the report is laid out for.
    static QPageLayout pageLayout();

    /// Paints every page on `device` through `painter`, which is active on it. False when
    /// `progress` stopped it (the pages so far are painted).
    bool render(QPainter &painter, QPagedPaintDevice &device, const Progress &progress = {});
    /// The pages of the last render.
    int pageCount() const { return m_pageCount; }

    /// Writes the report to the PDF file `path`, all or nothing: a failed or stopped write
    /// leaves any earlier file of that name as it was. `error` receives a message for the
    /// operator (empty when `progress` stopped it).
    static bool writePdf(const QString &path, const RunReportData &report, const QString &printedAt,
        QString *error = nullptr, const Progress &progress = {});

private:
    /// The thumbnails of `photos`, the error picture for each that cannot be read.
    QList<QImage> thumbnails(const QStringList &photos);

    RunReportData m_report;
    QString m_printedAt;
    int m_pageCount = 0;
    QImage m_error;
};

} // namespace ld
