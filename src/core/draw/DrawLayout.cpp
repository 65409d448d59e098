/*
 * Turns sizes into the draw screen's geometry without keeping any state. screenScale() gives the
 * factor that each fixed 1024 x 768 measure passes through scaled(). arrangeScreen() places the
 * title, subtitle, button and three panels, then arrangeClassDisplay() and arrangeGrid() place the
 * class name, the prize texts and the photo cells inside them. photoSize(), coverCrop() and
 * roundHalfEven() size each photo with exact integer ratios, and listLineText() and
 * visibleListLines() decide what the winners list shows.
 */
#include "draw/DrawLayout.h"

#include "photos/Candidates.h"
#include "platform/AppDir.h"

#include <QFileInfo>

namespace ld::DrawLayout {

double screenScale(QSize window)
{
    // A 1280 x 800 window gives min(1.25, 1.0417) = 1.0417; an 800 x 600 window gives 0.78, raised
    // to 1 below, so nothing shrinks under the base size.
    const double s = qMin(window.width() / 1024.0, window.height() / 768.0);
    return s > 1.0 ? s : 1.0;
}

int scaled(int pixels, double scale)
{
    return qRound(pixels * scale);
}

QSize scaled(QSize size, double scale)
{
    return QSize(scaled(size.width(), scale), scaled(size.height(), scale));
}

QPoint prizeRowPos(int row, int column, double scale)
{
    return QPoint(scaled(column == 0 ? kPrizeCaptionLeft : kPrizeValueLeft, scale),
        scaled(kPrizeRowsTop + row * kPrizeRowStep, scale));
}

QPoint progressPos(QSize window, double scale)
{
    return QPoint(scaled(kListLeft, scale), window.height() - scaled(kProgressBottom, scale));
}

int fitPixels(int pixels, int textWidth, int room)
{
    // A zero or negative text width is returned unchanged, which keeps the division safe.
    // Otherwise 40 px text 500 wide in a room of 300 gives 40 * 300 / 500 = 24; the product is
    // taken in qint64, and a negative room gives 1.
    if (textWidth <= room || textWidth <= 0)
        return pixels;
    return qMax(1, int(qint64(pixels) * qMax(0, room) / textWidth));
}

ScreenLayout arrangeScreen(const ScreenInput &in)
{
    ScreenLayout out;
    const int W = in.window.width();
    const int H = in.window.height();
    const auto px = [&in](int pixels) { return scaled(pixels, in.scale); };

    out.titleVisible = in.titleVisible;
    out.subtitleVisible = in.subtitleVisible;
    out.title = QRect(QPoint(centred(W, in.title.width()), px(kTitleTop)), in.title);

    // The subtitle starts a third of the title's width in from its left edge, 6/5 of the title's
    // height lower, or level with the title when the title is hidden.
    const int subLeft = out.title.left() + in.title.width() / 3;
    const int subTop = in.titleVisible ? out.title.top() + in.title.height() * 6 / 5 : out.title.top();
    out.subtitle = QRect(QPoint(subLeft, subTop), in.subtitle);

    out.buttonVisible = !in.hideButton;
    out.button
        = QRect(QPoint(centred(W, in.button.width()), H - px(kButtonBottomMargin) - in.button.height()), in.button);

    // The list, prize and class panels all share this top and the height below, which ends
    // kPanelBottomGap above the button, or above the bottom edge when the button is hidden.
    const int listTop = in.subtitleVisible ? subTop + 2 * in.subtitle.height() : subTop + px(kListGap);
    const int listHeight
        = out.buttonVisible ? out.button.top() - listTop - px(kPanelBottomGap) : H - listTop - px(kPanelBottomGap);
    out.listVisible = !in.hideList;
    // A hidden list keeps its left edge with zero width, so the class panel starts one gap after
    // it; a hidden prize panel likewise lets the class panel reach the right margin.
    const int listWidth = out.listVisible ? in.listWidth : 0;
    out.list = QRect(px(kListLeft), listTop, listWidth, listHeight);

    out.prizeVisible = !in.hidePrize;
    const int prizeWidth = out.prizeVisible ? px(kPrizeWidth) : 0;
    out.prize = QRect(W - prizeWidth - px(kPrizeRightMargin), listTop, prizeWidth, listHeight);

    const int classLeft = out.list.left() + listWidth + px(kPanelGap);
    out.classPanel = QRect(classLeft, listTop, out.prize.left() - classLeft - px(kPanelGap), listHeight);
    return out;
}

ClassDisplayLayout arrangeClassDisplay(const ClassDisplayInput &in)
{
    ClassDisplayLayout out;
    const auto px = [&in](int pixels) { return scaled(pixels, in.scale); };
    // A hidden class name is put wholly above the panel, one pixel past its own height;
    // arrangeGrid() reads a negative top as no room needed for it.
    const int nameTop = in.hideClassName ? -in.className.height() - 1 : px(kClassNameTop);
    out.className = QRect(QPoint(centred(in.classPanelWidth, in.className.width()), nameTop), in.className);
    out.prize = QRect(QPoint(centred(in.prizePanelWidth, in.prize.width()), px(kPrizeTop)), in.prize);
    out.memo = QRect(QPoint(centred(in.prizePanelWidth, in.memo.width()), px(kMemoTop)), in.memo);
    const int picTop = out.memo.top() + out.memo.height() + px(kPrizePictureGap);
    const QSize room(
        in.prizePanelWidth - 2 * px(kPrizePictureMargin), in.prizePanelHeight - picTop - px(kPrizePictureMargin));
    out.pictureVisible = in.hasPicture && !in.picture.isEmpty() && !room.isEmpty();
    // Passing mode 0 means the picture is only ever shrunk, never stretched to the room.
    const QSize pic = out.pictureVisible ? photoSize(in.picture, room, 0) : QSize(in.picture.width(), 1);
    out.picture = QRect(QPoint(centred(in.prizePanelWidth, pic.width()), picTop), pic);
    return out;
}

QString baseName(const QString &path)
{
    // lastIndexOf gives -1 when there is no separator, so mid(0) keeps the whole name.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString listLineText(const QString &text)
{
    // A winner is a candidate entry: a photo's path, full or relative to the program. Anything else
    // (a class name, even "现金/红包" or one that names a folder) is shown as written.
    const bool hasFolder = text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
    if (!hasFolder || !HasPictureExtension(text))
        return text;
    // Only a path that resolves to an existing file loses its folder and extension.
    return QFileInfo(AppDir::resolve(text)).isFile() ? baseName(text) : text;
}

ListWindow visibleListLines(int panelHeight, int lineHeight, int count)
{
    ListWindow w;
    if (lineHeight <= 0 || count <= 0)
        return w;
    const qint64 labelTop = qMin<qint64>(0, qint64(panelHeight) - qint64(lineHeight) * count);
    // Lines wholly above the panel are skipped; the first one in sight may be cut at the top.
    w.first = int(-labelTop / lineHeight);
    w.top = int(labelTop + qint64(w.first) * lineHeight);
    return w;
}

Grid arrangeGrid(const GridInput &in)
{
    Grid g;
    g.cells = in.cells;
    if (in.cells <= 0)
        return g;
    // Columns are clamped to 1 through the cell count, and rows round up: 7 cells in 3 columns
    // make 3 rows.
    g.cols = qMax(1, qMin(in.columnCount, in.cells));
    g.rows = in.cells / g.cols + (in.cells % g.cols ? 1 : 0);
    g.gapX = scaled(kCellGap, in.scale);
    // The vertical gap holds the caption line, so names under the photos never overlap the next
    // row.
    g.gapY = g.gapX + (in.captionsShown ? in.captionHeight : 0);
    g.captionGap = scaled(kCaptionGap, in.scale);
    g.cellWidth = (in.panel.width() - (g.cols - 1) * g.gapX) / g.cols;
    g.top = in.classNameTop < 0 ? 0 : in.classNameTop + in.classNameHeight + in.classNameHeight / 3;
    // gapY is taken once per row, so room is also left under the last row's captions.
    g.cellHeight = (in.panel.height() - g.top - g.gapY * g.rows) / g.rows;
    // A panel too small for its cells still gets cells of one pixel rather than none.
    g.cellWidth = qMax(1, g.cellWidth);
    g.cellHeight = qMax(1, g.cellHeight);
    return g;
}

qint64 roundHalfEven(qint64 num, qint64 den)
{
    // 5 / 2 has q = 2 and a rest of exactly half, and q is even, so the result is 2; 7 / 2 has odd
    // q = 3 and gives 4.
    const qint64 q = num / den;
    const qint64 twiceRest = 2 * (num % den);
    if (twiceRest > den || (twiceRest == den && (q & 1)))
        return q + 1;
    return q;
}

QSize photoSize(QSize photo, QSize cell, int photoSizeMode)
{
    if (photoSizeMode == 1)
        return cell;
    const qint64 pw = photo.width(), ph = photo.height();
    const qint64 w = cell.width(), h = cell.height();
    if (pw <= w && ph <= h)
        return photo;
    if (pw <= 0 || ph <= 0)
        return photo;
    // pw / ph <= w / h, compared exactly.
    if (pw * h <= w * ph)
        return QSize(int(roundHalfEven(pw * h, ph)), int(h));
    return QSize(int(w), int(roundHalfEven(ph * w, pw)));
}

QRect coverCrop(QSize photo, QSize cell)
{
    const qint64 pw = photo.width(), ph = photo.height();
    const qint64 w = cell.width(), h = cell.height();
    if (pw <= 0 || ph <= 0 || w <= 0 || h <= 0)
        return QRect(QPoint(0, 0), photo);
    // The photo is wider than the cell (pw / ph > w / h): its sides go; else its top and bottom.
    if (pw * h > w * ph) {
        // The same 800 x 600 photo for a 400 x 400 cell keeps a width of roundHalfEven(240000,
        // 400) = 600, starting at (800 - 600) / 2 = 100.
        const int width = int(qBound<qint64>(1, roundHalfEven(w * ph, h), pw));
        return QRect(int(pw - width) / 2, 0, width, int(ph));
    }
    const int height = int(qBound<qint64>(1, roundHalfEven(h * pw, w), ph));
    return QRect(0, int(ph - height) / 2, int(pw), height);
}

QRect Grid::photoRect(int i, QSize photo, int photoSizeMode) const
{
    const QSize s = photoSize(photo, cellSize(), photoSizeMode);
    const QPoint pos = cellPos(i);
    // Each cell's pitch is its size plus the gap, and the photo is centred in it; the horizontal
    // position starts at 0, while the vertical one adds the room left for the class name.
    const int left = (cellWidth + gapX) * pos.x() + (cellWidth - s.width()) / 2;
    const int topEdge = top + (gapY + cellHeight) * pos.y() + (cellHeight - s.height()) / 2;
    return QRect(QPoint(left, topEdge), s);
}

QPoint captionPos(const QRect &photo, QSize caption, int gap)
{
    return QPoint(photo.left() + (photo.width() - caption.width()) / 2, photo.top() + photo.height() + gap);
}

} // namespace ld::DrawLayout
