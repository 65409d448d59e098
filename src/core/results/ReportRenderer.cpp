/*
 * Lays out and paints the printable results report. Metrics, built from the device, fixes every
 * size in device pixels. paginate turns the report into pages of positioned Blocks. render walks
 * those pages: for each one it decodes that page's thumbnails, then paints its blocks and its
 * footer. writePdf runs one render into a PDF writer on a QSaveFile, so the file appears only when
 * every page was painted.
 */
#include "results/ReportRenderer.h"

#include "photos/PhotoCache.h"
#include "platform/AppDir.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentMap>

#include <utility>

namespace ld {

namespace {

// Thumbnails are decoded no larger than this many pixels a side: sharp in print, small in the file.
constexpr int kThumbnailSide = 320;
constexpr qreal kCellMm = 36;    // widest a winner's cell gets
constexpr qreal kPhotoGapMm = 4; // between neighbouring photos
constexpr qreal kRowGapMm = 4;   // between rows of winners
constexpr qreal kClassGapMm = 5; // before a class heading

// Families are tried in the order of the list.
QFont reportFont(qreal points, bool bold = false)
{
    QFont font;
    // Text copied or searched in the file must read as it was written. Noto Sans CJK draws a
    // character such as 一, 马 or 页 with the glyph of its radical, and the PDF writer maps every
    // glyph back to its lowest code point: the radical (U+2F00, U+2EE2, U+2EDA). WenQuanYi Micro
    // Hei keeps them apart; Noto is the face of last resort, then the faces of Chinese Windows.
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei"),
        QStringLiteral("微软雅黑"), QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

/// What is painted where: the plan of one page.
struct Block
{
    // Header is the title block, Heading a class name line, Row one line of winners, and Nothing
    // the message for a run without winners. top is the block's y in device pixels from the top of
    // its page.
    enum Kind { Header, Heading, Row, Nothing } kind;
    qreal top;
    int cls = 0;   ///< Heading, Row: index into the report's classes
    int first = 0; ///< Row: the first winner of the row
    // Set on a Heading repeated at the top of a page that a class runs on to; it is painted with
    // the continued mark.
    bool continued = false;
};

/// Sizes of the layout in device pixels.
struct Metrics
{
    qreal mm;
    QSizeF page;
    QFont title = reportFont(18, true), subtitle = reportFont(12), time = reportFont(10.5);
    QFont heading = reportFont(13, true), count = reportFont(10), name = reportFont(9), footer = reportFont(8);
    qreal titleH, subtitleH, timeH, headerH, headingH, nameH, footerH;
    int columns;
    qreal cellW, photoSide, rowH, bottom;

    // mm is device pixels per millimetre, from the vertical logical DPI; at the PDF's 600 dpi it
    // is about 23.6. Each height is a font's line height times a spacing factor, plus fixed
    // millimetres. The subtitle takes no height when it is empty.
    Metrics(QPaintDevice &device, const RunReportData &report)
        : mm(device.logicalDpiY() / 25.4)
        , page(device.width(), device.height())
    {
        auto lineHeight = [&device](const QFont &f) { return QFontMetricsF(f, &device).height(); };
        titleH = lineHeight(title) * 1.3;
        subtitleH = report.subtitle.isEmpty() ? 0 : lineHeight(subtitle) * 1.3;
        timeH = lineHeight(time) * 1.4;
        headerH = titleH + subtitleH + timeH + 3 * mm;
        headingH = lineHeight(heading) + 3 * mm;
        nameH = lineHeight(name) * 1.2;
        footerH = lineHeight(footer) + 4 * mm;
        // The page is not quite a whole number of millimetres in device pixels.
        columns = qMax(1, int((page.width() + mm) / (kCellMm * mm)));
        cellW = page.width() / columns;
        photoSide = cellW - kPhotoGapMm * mm;
        // A row is the square photo, 1 mm, the name line and the gap before the next row.
        rowH = photoSide + mm + nameH + kRowGapMm * mm;
        // Blocks must end above this line, leaving room for the footer.
        bottom = page.height() - footerH;
    }
};

using Page = QList<Block>;

// Walks the classes with a running y and starts a new page, with y back at 0, when the next block
// would pass bottom. The first page always begins with the Header; without classes it gets only
// the Nothing block. Each class gets a Heading, then one Row per m.columns winners. Example: 11
// winners in 5 columns give Rows starting at 0, 5 and 10.
QList<Page> paginate(const RunReportData &report, const Metrics &m)
{
    QList<Page> pages(1);
    qreal y = 0;
    pages.last().append({Block::Header, y});
    y += m.headerH;
    if (report.classes.isEmpty()) {
        pages.last().append({Block::Nothing, y});
        return pages;
    }
    auto newPage = [&] {
        pages.append(Page());
        y = 0;
    };
    for (int c = 0; c < report.classes.size(); ++c) {
        const int winners = int(report.classes.at(c).winners.size());
        y += c > 0 ? kClassGapMm * m.mm : 0;
        // A heading never stands alone at the foot of a page.
        if (y + m.headingH + m.rowH > m.bottom && y > 0)
            newPage();
        pages.last().append({Block::Heading, y, c});
        y += m.headingH;
        for (int first = 0; first < winners; first += m.columns) {
            // A page holding only a heading at its top takes the row even when the row is taller
            // than the space. This stops such a row from starting page after page. A break inside
            // a class repeats the heading, marked continued.
            if (y + m.rowH > m.bottom && !(y == m.headingH && pages.last().size() == 1)) {
                newPage();
                pages.last().append({Block::Heading, y, c, 0, true});
                y += m.headingH;
            }
            pages.last().append({Block::Row, y, c, first});
            y += m.rowH;
        }
    }
    return pages;
}

void drawCentred(QPainter &p, const QFont &font, const QRectF &rect, const QString &text)
{
    p.setFont(font);
    p.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace

ReportRenderer::ReportRenderer(RunReportData report, QString printedAt)
    : m_report(std::move(report))
    , m_printedAt(std::move(printedAt))
{ }

QPageLayout ReportRenderer::pageLayout()
{
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
}

// blockingMapped decodes the photos on the global thread pool and returns the images in the order
// of photos. render relies on that order to pair each image with its winner. The error picture is
// made once per renderer and reused for every photo that failed.
QList<QImage> ReportRenderer::thumbnails(const QStringList &photos)
{
    // Reading the photos is nearly all the work: the photos of a page are read side by side.
    const QSize box(kThumbnailSide, kThumbnailSide);
    QList<QImage> images = QtConcurrent::blockingMapped<QList<QImage>>(photos, [box](const QString &photo) {
        const PhotoCache::Photo decoded = PhotoCache::decode(AppDir::resolve(photo), box, 0);
        return decoded.status == PhotoCache::Status::Ready ? decoded.image : QImage();
    });
    for (QImage &image : images) {
        if (!image.isNull())
            continue;
        // A photo moved away since the draw cannot be read either.
        if (m_error.isNull())
            m_error = PhotoCache::errorPhoto(box, 0).image;
        image = m_error;
    }
    return images;
}

bool ReportRenderer::render(QPainter &p, QPagedPaintDevice &device, const Progress &progress)
{
    const Metrics m(device, m_report);
    const QList<Page> pages = paginate(m_report, m);
    m_pageCount = int(pages.size());
    // total counts the winners of the whole report, so progress reports over all pages, not per
    // page.
    const int total = m_report.winnerCount();
    int done = 0;
    const QColor ink(0x20, 0x20, 0x20), grey(0x70, 0x70, 0x70), rule(0xb0, 0xb0, 0xb0), absent(0xb0, 0x10, 0x10);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    for (int pageNo = 0; pageNo < pages.size(); ++pageNo) {
        // Each page after the first is opened with newPage. If the device refuses, the render
        // stops and returns false.
        if (pageNo > 0 && !device.newPage())
            return false;
        // Collects the page's photos in the order the Row case below paints them, so that
        // images.at(shown++) takes each winner's own thumbnail.
        QStringList photos;
        for (const Block &b : pages.at(pageNo)) {
            // Uses value() rather than at() because Header and Nothing blocks carry class 0 even
            // when the report has no classes. value() then yields an empty class; only Row blocks
            // add photos.
            const QList<ReportWinner> &winners = m_report.classes.value(b.cls).winners;
            for (int i = b.first; b.kind == Block::Row && i < qMin(int(winners.size()), b.first + m.columns); ++i)
                photos << winners.at(i).photo;
        }
        const QList<QImage> images = thumbnails(photos);
        int shown = 0;
        for (const Block &b : pages.at(pageNo)) {
            p.setPen(ink);
            switch (b.kind) {
            case Block::Header: {
                qreal y = b.top;
                // An empty title prints the default results title, the same one writePdf gives the
                // document.
                const QString title = m_report.title.isEmpty() ? QStringLiteral("抽奖结果") : m_report.title;
                drawCentred(p, m.title, QRectF(0, y, m.page.width(), m.titleH), title);
                y += m.titleH;
                if (!m_report.subtitle.isEmpty()) {
                    drawCentred(p, m.subtitle, QRectF(0, y, m.page.width(), m.subtitleH), m_report.subtitle);
                    y += m.subtitleH;
                }
                p.setPen(grey);
                drawCentred(p, m.time, QRectF(0, y, m.page.width(), m.timeH),
                    QStringLiteral("开奖时间：") + m_report.startTime);
                y += m.timeH + m.mm;
                p.setPen(QPen(ink, 0.4 * m.mm));
                p.drawLine(QPointF(0, y), QPointF(m.page.width(), y));
                break;
            }
            case Block::Heading: {
                const ReportClass &cls = m_report.classes.at(b.cls);
                // The text line stops 1 mm above the block's bottom, leaving room for the rule
                // drawn 0.5 mm above that bottom.
                const QRectF line(0, b.top, m.page.width(), m.headingH - m.mm);
                p.setFont(m.heading);
                QString name = cls.name + (b.continued ? QStringLiteral("（续）") : QString());
                p.drawText(line, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, name);
                // The name's width puts the winner count 3 mm after the name, however long the
                // name is.
                const qreal nameW = QFontMetricsF(m.heading, &device).horizontalAdvance(name);
                p.setPen(grey);
                p.setFont(m.count);
                p.drawText(line.adjusted(nameW + 3 * m.mm, 0, 0, 0),
                    Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                    QStringLiteral("共%1人").arg(cls.winners.size()));
                p.setPen(QPen(rule, 0.25 * m.mm));
                p.drawLine(QPointF(0, b.top + m.headingH - 0.5 * m.mm),
                    QPointF(m.page.width(), b.top + m.headingH - 0.5 * m.mm));
                break;
            }
            case Block::Row: {
                const ReportClass &cls = m_report.classes.at(b.cls);
                const int last = qMin(int(cls.winners.size()), b.first + m.columns);
                const QFontMetricsF nameMetrics(m.name, &device);
                const qreal markW = nameMetrics.horizontalAdvance(RunReport::absentMark());
                for (int i = b.first; i < last; ++i) {
                    const ReportWinner &w = cls.winners.at(i);
                    const qreal left = (i - b.first) * m.cellW;
                    // The square photo box is centred across the cell and starts 1 mm below the
                    // row's top.
                    const QRectF box(left + (m.cellW - m.photoSide) / 2, b.top + m.mm, m.photoSide, m.photoSide);
                    const QImage &image = images.at(shown++);
                    // Scaled to fit the box with its proportions kept, then centred across and set
                    // on the box's bottom. Photos of any shape therefore stand on one line above
                    // the names. The frame follows the image, not the box.
                    QSizeF shown = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                    const QRectF target(box.center().x() - shown.width() / 2, box.bottom() - shown.height(),
                        shown.width(), shown.height());
                    p.drawImage(target, image);
                    p.setPen(QPen(rule, 0.2 * m.mm));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(target);

                    // The name gets the cell width less 1 mm on each side, less the absent mark
                    // when one is shown, and is cut with an ellipsis to fit. The name and mark
                    // together are centred under the photo, with the mark right after the name in
                    // the absent colour.
                    const qreal room = m.cellW - 2 * m.mm - (w.absent ? markW : 0);
                    const QString name = nameMetrics.elidedText(w.name, Qt::ElideRight, qMax<qreal>(room, 0));
                    const qreal nameW = nameMetrics.horizontalAdvance(name);
                    const qreal textW = nameW + (w.absent ? markW : 0);
                    const QRectF nameLine(left + (m.cellW - textW) / 2, box.bottom() + m.mm, textW, m.nameH);
                    p.setFont(m.name);
                    p.setPen(ink);
                    p.drawText(nameLine, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
                    if (w.absent) {
                        p.setPen(absent);
                        p.drawText(nameLine.adjusted(nameW, 0, 0, 0),
                            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, RunReport::absentMark());
                    }
                    ++done;
                    // Progress is told after each winner. A false answer ends the render in
                    // mid-page, leaving the pages so far painted.
                    if (progress && !progress(done, total))
                        return false;
                }
                break;
            }
            case Block::Nothing:
                p.setPen(grey);
                drawCentred(p, m.heading, QRectF(0, b.top + 10 * m.mm, m.page.width(), m.headingH),
                    QStringLiteral("此次开奖没有中奖记录"));
                break;
            }
        }

        // The footer rule sits 2 mm below bottom. Below the rule is one line with the print time
        // on the left and the page number and page count on the right.
        const qreal footTop = m.page.height() - m.footerH + 2 * m.mm;
        p.setPen(QPen(rule, 0.25 * m.mm));
        p.drawLine(QPointF(0, footTop), QPointF(m.page.width(), footTop));
        p.setPen(grey);
        p.setFont(m.footer);
        const QRectF foot(0, footTop + m.mm, m.page.width(), m.footerH - 3 * m.mm);
        p.drawText(
            foot, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("打印时间：") + m_printedAt);
        p.drawText(foot, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
            QStringLiteral("第 %1 页 / 共 %2 页").arg(pageNo + 1).arg(pages.size()));
    }
    return true;
}

bool ReportRenderer::writePdf(const QString &path, const RunReportData &report, const QString &printedAt,
    QString *error, const Progress &progress)
{
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // QSaveFile writes beside path and replaces it only on commit. Leaving without a commit, as
    // the early returns do, discards what was written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("无法创建文件“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
    bool painted = false;
    {
        // The writer lives in its own block, so painting has ended and the writer is gone before
        // the file is committed or cancelled.
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayout());
        // At 600 dots per inch a millimetre is about 23.6 device pixels, the unit Metrics works
        // in.
        writer.setResolution(600);
        writer.setTitle(report.title.isEmpty() ? QStringLiteral("抽奖结果") : report.title);
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("无法生成报告“%1”").arg(QDir::toNativeSeparators(path)));
        // The renderer takes its own copy of the report for this one write.
        ReportRenderer renderer(report, printedAt);
        painted = renderer.render(painter, writer, progress);
        painter.end();
    }
    if (!painted) {
        file.cancelWriting();
        // A render that returned false leaves an empty message, and the file is dropped.
        return fail(QString());
    }
    if (!file.commit())
        return fail(QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return true;
}

} // namespace ld
