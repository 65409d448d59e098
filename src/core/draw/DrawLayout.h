#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace ld {

/// Where everything of the draw screen goes. Pure arithmetic on the window size, the sizes the
/// labels take for their texts and fonts, and the activity's options; the window only applies it.
/// Divisions drop the remainder, as the screen has always been laid out.
///
/// The fixed sizes below are those of a 1024 x 768 screen. On a larger screen every one of them
/// (margins, gaps, the prize panel with its texts, the start button, the photo-progress line)
/// grows by the screen's scale, so the hall can read them; the operator's own fonts and the list
/// width keep the sizes the operator set.
namespace DrawLayout {

constexpr int kTitleTop = 20;
constexpr int kListLeft = 11;
constexpr int kPrizeWidth = 265;
constexpr int kPrizeRightMargin = 20;
constexpr int kPanelGap = 3;
constexpr int kButtonBottomMargin = 35;
constexpr int kClassNameTop = 12;
constexpr int kPrizeTop = 92;
constexpr int kMemoTop = 116;
constexpr int kCellGap = 20;
constexpr int kPrizePictureGap = 10;    ///< between the description and the prize picture
constexpr int kPrizePictureMargin = 20; ///< the least room around the prize picture in its panel
constexpr int kListGap = 10;            ///< under the title when there is no subtitle
constexpr int kPanelBottomGap = 20;     ///< between the panels and the button (or the bottom edge)
constexpr int kCaptionGap = 2;          ///< between a photo and its name
constexpr QSize kButtonSize(251, 52);
constexpr int kButtonFontPixels = 35;
constexpr int kPrizeFontPixels = 15;
constexpr int kPrizeCaptionLeft = 40;   ///< "当前项目：", "总 人 数：", "已抽出数："
constexpr int kPrizeValueLeft = 122;    ///< the class name and the two numbers beside them
constexpr int kPrizeRowsTop = 20;       ///< the first of those rows
constexpr int kPrizeRowStep = 24;       ///< from one row to the next
constexpr int kProgressFontPixels = 12; ///< the photo-progress line
constexpr int kProgressBottom = 19;     ///< its top, above the window's bottom edge
constexpr int kEndTextPixels = 28;      ///< the end-of-run text in place of the class name

/// The scale of the fixed parts on a screen of `window`: the smaller of width / 1024 and
/// height / 768, never below 1.
double screenScale(QSize window);
/// A size of the 1024 x 768 screen at `scale`, rounded to whole pixels.
int scaled(int pixels, double scale);
QSize scaled(QSize size, double scale);
/// The prize panel's fixed captions (column 0) and the values beside them (column 1), row 0 to 2.
QPoint prizeRowPos(int row, int column, double scale);
/// Top-left of the photo-progress line in a window of `window`.
QPoint progressPos(QSize window, double scale);
/// The character size at which a one-line text `textWidth` wide at `pixels` fits into `room`:
/// `pixels` when it fits, else smaller in proportion (at least 1).
int fitPixels(int pixels, int textWidth, int room);

/// Left edge that centres a control of `controlWidth` in a panel of `panelWidth`.
constexpr int centred(int panelWidth, int controlWidth)
{
    return (panelWidth - controlWidth) / 2;
}

struct ScreenInput
{
    QSize window;
    QSize title;                 ///< the title label sized to its text and font (width 0 when it is empty)
    QSize subtitle;              ///< the same for the subtitle
    bool titleVisible = true;    ///< the title text is not empty
    bool subtitleVisible = true; ///< the subtitle text is not empty
    QSize button = kButtonSize;  ///< as scaled()
    int listWidth = 136;         ///< the operator's, never scaled
    double scale = 1.0;          ///< screenScale() of the window
    bool hideButton = false;
    bool hideList = false;
    bool hidePrize = false;
};

struct ScreenLayout
{
    QRect title;
    QRect subtitle;
    QRect button;
    QRect list;       ///< the winners list panel pnlList
    QRect prize;      ///< the prize panel pnlPrize
    QRect classPanel; ///< the middle panel pnlClass with the grid
    bool titleVisible = true;
    bool subtitleVisible = true;
    bool buttonVisible = true;
    bool listVisible = true;
    bool prizeVisible = true;
};

/// The arrangement made once when the draw window opens.
ScreenLayout arrangeScreen(const ScreenInput &in);

struct ClassDisplayInput
{
    int classPanelWidth = 0;
    QSize className; ///< lblClassName sized to the class name in its font
    bool hideClassName = false;
    int prizePanelWidth = 0;
    int prizePanelHeight = 0;
    QSize prize;   ///< lblPrize
    QSize memo;    ///< lblMemoPrize
    QSize picture; ///< the prize picture at its own size
    bool hasPicture = false;
    double scale = 1.0;
};

struct ClassDisplayLayout
{
    QRect className; ///< in pnlClass; above the panel's top edge when hidden
    QRect prize;     ///< in pnlPrize
    QRect memo;
    QRect picture; ///< height 1 when there is no picture
    bool pictureVisible = false;
};

/// The class name and the prize panel, arranged whenever a class is shown. The prize picture
/// stands below the description at its own size, or shrunk to the room left in the panel with
/// its proportions kept; never enlarged. Without room it is hidden.
ClassDisplayLayout arrangeClassDisplay(const ClassDisplayInput &in);

/// The text of a winners-list line: the file name without folder and extension when `text` is
/// the path of an existing photo (a winner), full or relative to the application folder; else the
/// text itself (a class name, whatever characters it holds).
QString listLineText(const QString &text);
/// The file name of a path without folder and extension ("D:\photos\财务部.jpg" gives "财务部").
QString baseName(const QString &path);
/// Top of the winners list label: at the panel's top while it fits, else its last line at the
/// panel's bottom edge.
constexpr int listLabelTop(int panelHeight, int labelHeight)
{
    return panelHeight - labelHeight < 0 ? panelHeight - labelHeight : 0;
}

/// The part of a winners list of `count` lines, each `lineHeight` high, that shows in a panel of
/// `panelHeight`: the lines from `first` on, the first of them at `top` (the list stands as the
/// label of listLabelTop() would).
struct ListWindow
{
    int first = 0;
    int top = 0;
};
ListWindow visibleListLines(int panelHeight, int lineHeight, int count);

/// The rolling timer's interval in milliseconds for the activity's speed setting.
constexpr int rollingInterval(int speed)
{
    return speed < 10 ? 10 : speed;
}

struct GridInput
{
    int cells = 0;
    int columnCount = 1; ///< the class's Cols + 1
    QSize panel;         ///< pnlClass
    int classNameTop = kClassNameTop;
    int classNameHeight = 0;
    bool captionsShown = true; ///< the class's ShowPicName is 1
    int captionHeight = 0;     ///< one line of the class font
    double scale = 1.0;
};

/// The cells of the grid: rows filled left to right, top to bottom, a short last row at the left.
struct Grid
{
    int cells = 0;
    int cols = 0;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int top = 0; ///< room above the grid for the class name
    int gapX = kCellGap;
    int gapY = kCellGap;
    int captionGap = kCaptionGap;

    QSize cellSize() const { return QSize(cellWidth, cellHeight); }
    /// Column and row (from 0) of cell `i`.
    QPoint cellPos(int i) const { return QPoint(i % cols, i / cols); }
    /// The picture of cell `i` for a photo of `photo` pixels, centred in its cell.
    QRect photoRect(int i, QSize photo, int photoSizeMode) const;
};

Grid arrangeGrid(const GridInput &in);

/// The size a photo is shown at in a cell. Mode 1 fills the cell with every photo (cropped to the
/// cell's proportions, see coverCrop); mode 0 keeps a photo that fits at its own size and shrinks
/// a larger one, proportions kept.
QSize photoSize(QSize photo, QSize cell, int photoSizeMode);
/// The part of a photo of `photo` pixels that fills a cell of `cell` pixels in mode 1: the largest
/// rectangle of the cell's proportions around the photo's centre. Nothing is stretched.
QRect coverCrop(QSize photo, QSize cell);
/// num / den rounded to the nearest integer, halves to the even neighbour (den > 0, num >= 0).
qint64 roundHalfEven(qint64 num, qint64 den);
/// Top-left of a caption of `caption` size under the picture `photo`, `gap` below it.
QPoint captionPos(const QRect &photo, QSize caption, int gap = kCaptionGap);

} // namespace DrawLayout

} // namespace ld
