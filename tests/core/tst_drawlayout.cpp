/*
 * Checks the draw screen's layout functions against hand-worked pixel values: the scale taken from
 * the window size, the main screen's pieces, the class and prize panels, the photo grid, photo
 * sizing and cropping, and the winners list. Each slot fills a plain input struct (ScreenInput,
 * ClassDisplayInput, GridInput) or passes a few numbers to one function, then compares the
 * rectangles it returns. The data-driven slots keep one window or panel size fixed and vary one
 * flag or size per row. No widget is created, so every expected value follows from arithmetic
 * alone, including halves rounded to the even neighbour.
 */
#include "TestSupport.h"
#include "draw/DrawLayout.h"

#include <QtTest>

using namespace ld;
using namespace ld::DrawLayout;

class TestDrawLayout : public QObject
{
    Q_OBJECT

private slots:
    void scale_data();
    void scale();
    void fitOnOneLine();
    void screenScaled();
    void classDisplayScaled();
    void gridScaled();
    void screen_data();
    void screen();
    void classDisplay_data();
    void classDisplay();
    void grid_data();
    void grid();
    void photoSizes_data();
    void photoSizes();
    void coverCrop_data();
    void coverCrop();
    void winnersList_data();
    void winnersList();
    void winnersListInSight_data();
    void winnersListInSight();
};

// The expected scales equal the smaller of width / 1024 and height / 768, never below 1. For 1280
// x 1024, 1280 / 1024 = 1.25 is smaller than 1024 / 768. For 1920 x 1080, 1080 / 768 = 1.40625 is
// smaller than 1920 / 1024 = 1.875. For 3840 x 2160, 2160 / 768 = 2.8125.
void TestDrawLayout::scale_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("scale");
    QTest::newRow("1024 x 768") << QSize(1024, 768) << 1.0;
    QTest::newRow("smaller screens never shrink") << QSize(800, 600) << 1.0;
    QTest::newRow("wide but no higher") << QSize(1366, 768) << 1.0;
    QTest::newRow("1280 x 1024: by the width") << QSize(1280, 1024) << 1.25;
    QTest::newRow("1920 x 1080: by the height") << QSize(1920, 1080) << 1.40625;
    QTest::newRow("3840 x 2160") << QSize(3840, 2160) << 2.8125;
}

void TestDrawLayout::scale()
{
    QFETCH(QSize, window);
    QFETCH(double, scale);
    QCOMPARE(screenScale(window), scale);
    // The fixed parts at that scale, to the nearest pixel.
    QCOMPARE(scaled(kPrizeWidth, scale), qRound(265 * scale));
    QCOMPARE(scaled(kButtonSize, scale), QSize(qRound(251 * scale), qRound(52 * scale)));
    // Each expected point scales the whole unscaled position and rounds it once, so (2, 1) goes
    // from (122, 68) at scale 1 to (172, 96) at 1.40625.
    QCOMPARE(prizeRowPos(0, 0, scale), QPoint(qRound(40 * scale), qRound(20 * scale)));
    QCOMPARE(prizeRowPos(2, 1, scale), QPoint(qRound(122 * scale), qRound(68 * scale)));
    // The progress position is measured up from the window's bottom: at 1920 x 1080 it is 1080 -
    // qRound(19 * 1.40625) = 1080 - 27 = 1053.
    QCOMPARE(progressPos(window, scale), QPoint(qRound(11 * scale), window.height() - qRound(19 * scale)));
    QCOMPARE(scaled(kEndTextPixels, scale), qRound(28 * scale));
}

void TestDrawLayout::fitOnOneLine()
{
    // The expected values shrink the first argument by the ratio of the third to the second when
    // the second is larger, and never go below 1. So 28 * 300 / 600 = 14, 40 * 300 / 700 = 17.1
    // gives 17, and zero room still gives 1. A text that already fits keeps its size.
    QCOMPARE(fitPixels(28, 400, 542), 28);
    QCOMPARE(fitPixels(28, 542, 542), 28);
    QCOMPARE(fitPixels(28, 600, 300), 14);
    QCOMPARE(fitPixels(40, 700, 300), 17);
    QCOMPARE(fitPixels(28, 600, 0), 1);
}

void TestDrawLayout::screenScaled()
{
    // 1920 x 1080: the margins, the gaps, the button and the prize panel grow by 1.40625; the
    // titles (the operator's fonts) and the list width (the operator's) stay.
    ScreenInput in;
    in.window = QSize(1920, 1080);
    in.scale = screenScale(in.window);
    in.title = QSize(400, 50);
    in.subtitle = QSize(300, 30);
    // The caller scales the button before arrangeScreen sees it, 251 x 52 becoming 353 x 73, which
    // is then centred: (1920 - 353) / 2 = 783.5 gives 783.
    in.button = scaled(kButtonSize, in.scale);
    const ScreenLayout out = arrangeScreen(in);
    // The title's top 28 is qRound(20 * 1.40625). The panels run from 148 down to 930, which is 28
    // above the button's top at 958.
    QCOMPARE(out.title, QRect(760, 28, 400, 50));
    QCOMPARE(out.subtitle, QRect(893, 88, 300, 30));
    QCOMPARE(out.button, QRect(783, 958, 353, 73));
    // The list keeps its width 136 while its margin grows from 11 to 15 and the gaps from 3 to 4.
    // So 15 + 136 + 4 = 155, 155 + 1360 + 4 = 1519, and 1519 + 373 leaves 28 to the right edge;
    // 373 is qRound(265 * 1.40625).
    QCOMPARE(out.list, QRect(15, 148, 136, 782));
    QCOMPARE(out.classPanel, QRect(155, 148, 1360, 782));
    QCOMPARE(out.prize, QRect(1519, 148, 373, 782));

    in.titleVisible = in.subtitleVisible = false;
    in.title = in.subtitle = QSize(0, 0);
    in.hideButton = in.hideList = in.hidePrize = true;
    const ScreenLayout bare = arrangeScreen(in);
    // With nothing around it, the class panel spans x 19 to 1888, 32 from the right edge, and y 42
    // to 1052, 28 above the bottom.
    QCOMPARE(bare.classPanel, QRect(19, 42, 1869, 1010));
}

void TestDrawLayout::classDisplayScaled()
{
    ClassDisplayInput in;
    in.scale = 2.0;
    in.classPanelWidth = 1000;
    in.className = QSize(200, 40);
    in.prizePanelWidth = 530;
    in.prizePanelHeight = 1000;
    in.prize = QSize(100, 40);
    in.memo = QSize(180, 120);
    in.picture = QSize(4000, 1000);
    in.hasPicture = true;
    const ClassDisplayLayout out = arrangeClassDisplay(in);
    // At scale 2 the name's top 12 doubles to 24, and the 4-pixel gap between prize and memo
    // doubles to 8: 184 + 40 + 8 = 232. Centring uses the given widths: (1000 - 200) / 2 = 400 and
    // (530 - 100) / 2 = 215.
    QCOMPARE(out.className.topLeft(), QPoint(400, 24));
    QCOMPARE(out.prize.topLeft(), QPoint(215, 184));
    // The picture's height is 4000 x 1000 shrunk to 450 wide: 112.5, which gives 112.
    QCOMPARE(out.memo.topLeft(), QPoint(175, 232));
    // 20 below the description, 40 from the panel's sides.
    QCOMPARE(out.picture, QRect(40, 372, 450, 112));
}

void TestDrawLayout::gridScaled()
{
    GridInput in;
    in.cells = 2;
    in.columnCount = 2;
    in.panel = QSize(1000, 600);
    in.classNameHeight = 30;
    in.captionHeight = 18;
    in.scale = 2.0;
    const Grid g = arrangeGrid(in);
    // The 20-pixel column gap scales to 40, and the two cells share the rest: (1000 - 40) / 2 =
    // 480, so the second cell starts at 480 + 40 = 520. The vertical gap adds the given caption
    // height to the scaled gap, 40 + 18 = 58. The 2-pixel caption gap doubles to 4.
    QCOMPARE(g.gapX, 40);
    QCOMPARE(g.gapY, 58);
    QCOMPARE(g.cellWidth, 480);
    QCOMPARE(g.photoRect(1, QSize(4000, 3000), 1).left(), 520);
    QCOMPARE(g.captionGap, 4);
}

void TestDrawLayout::screen_data()
{
    QTest::addColumn<bool>("title");
    QTest::addColumn<bool>("subtitle");
    QTest::addColumn<bool>("hideButton");
    QTest::addColumn<bool>("hideList");
    QTest::addColumn<bool>("hidePrize");
    QTest::addColumn<QPoint>("subtitlePos");
    QTest::addColumn<QRect>("list");
    QTest::addColumn<QRect>("classPanel");
    QTest::addColumn<QRect>("prize");

    // Window 1280 x 800, title 400 x 50, subtitle 300 x 30, list width 136, button 251 x 52 at top 713.
    QTest::newRow("everything shown") << true << true << false << false << false << QPoint(573, 80)
                                      << QRect(11, 140, 136, 553) << QRect(150, 140, 842, 553)
                                      << QRect(995, 140, 265, 553);
    // The panels run from 140 to 693, 20 above the button's top at 713. With the button hidden
    // they reach 780, 20 above the window's bottom.
    QTest::newRow("button hidden: panels reach 20 above the bottom")
        << true << true << true << false << false << QPoint(573, 80) << QRect(11, 140, 136, 640)
        << QRect(150, 140, 842, 640) << QRect(995, 140, 265, 640);
    // The columns are laid out as list 11 to 147, class panel 150 to 992 and prize 995 to 1260,
    // with gaps of 3 and a right margin of 20. A hidden list or prize keeps its position with zero
    // width, and the class panel takes over its room.
    QTest::newRow("list hidden: class panel starts at 14")
        << true << true << false << true << false << QPoint(573, 80) << QRect(11, 140, 0, 553)
        << QRect(14, 140, 978, 553) << QRect(995, 140, 265, 553);
    QTest::newRow("prize hidden: class panel ends 23 from the right")
        << true << true << false << false << true << QPoint(573, 80) << QRect(11, 140, 136, 553)
        << QRect(150, 140, 1107, 553) << QRect(1260, 140, 0, 553);
    // Without the title, the panels move up by 60 to 80: the title's 50 plus a gap of 10. With
    // neither title nor subtitle they start at 30.
    QTest::newRow("empty title: subtitle at the centre, top 20")
        << false << true << false << false << false << QPoint(640, 20) << QRect(11, 80, 136, 613)
        << QRect(150, 80, 842, 613) << QRect(995, 80, 265, 613);
    QTest::newRow("empty title and subtitle: panels at 30")
        << false << false << false << false << false << QPoint(640, 20) << QRect(11, 30, 136, 663)
        << QRect(150, 30, 842, 663) << QRect(995, 30, 265, 663);
}

void TestDrawLayout::screen()
{
    QFETCH(bool, title);
    QFETCH(bool, subtitle);
    ScreenInput in;
    in.window = QSize(1280, 800);
    in.title = title ? QSize(400, 50) : QSize(0, 0);
    in.subtitle = subtitle ? QSize(300, 30) : QSize(0, 0);
    in.titleVisible = title;
    in.subtitleVisible = subtitle;
    QFETCH(bool, hideButton);
    QFETCH(bool, hideList);
    QFETCH(bool, hidePrize);
    in.hideButton = hideButton;
    in.hideList = hideList;
    in.hidePrize = hidePrize;

    const ScreenLayout out = arrangeScreen(in);
    // A shown title is centred at (1280 - 400) / 2 = 440. An empty title is zero wide, so its left
    // edge is the centre, 640.
    QCOMPARE(out.title.topLeft(), QPoint(title ? 440 : 640, 20));
    QTEST(out.subtitle.topLeft(), "subtitlePos");
    // The button's rect is the same whether it is hidden or not; only buttonVisible changes.
    QCOMPARE(out.button, QRect(514, 713, 251, 52));
    QCOMPARE(out.buttonVisible, !hideButton);
    QCOMPARE(out.listVisible, !hideList);
    QCOMPARE(out.prizeVisible, !hidePrize);
    QTEST(out.list, "list");
    QTEST(out.classPanel, "classPanel");
    QTEST(out.prize, "prize");
}

void TestDrawLayout::classDisplay_data()
{
    QTest::addColumn<bool>("hideName");
    QTest::addColumn<bool>("hasPicture");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<int>("prizeHeight");
    QTest::addColumn<QRect>("name");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<bool>("pictureShown");

    // Class panel 842 wide, name 200 x 40; prize panel 265 wide, memo of three lines (60 high) at
    // 116: a picture has 225 x 347 in a panel 553 high.
    const QSize small(120, 90);
    // The name is centred at (842 - 200) / 2 = 321. The picture's room starts at 186 = 116 + 60 +
    // 10 and keeps 20 clear at each side and at the bottom: 265 - 40 = 225 wide and 553 - 186 - 20
    // = 347 high. A 120 x 90 picture is not enlarged and is centred at 20 + (225 - 120) / 2 =
    // 72.5, giving 72.
    QTest::newRow("shown") << false << true << small << 553 << QRect(321, 12, 200, 40) << QRect(72, 186, 120, 90)
                           << true;
    // A hidden name is placed at -41, so all 40 of its rows lie above the panel's top.
    QTest::newRow("name hidden above the panel")
        << true << true << small << 553 << QRect(321, -41, 200, 40) << QRect(72, 186, 120, 90) << true;
    // Without a picture, the rect keeps the centred position but is only one pixel high, and
    // pictureVisible is false.
    QTest::newRow("no picture: hidden, one pixel high")
        << false << false << small << 553 << QRect(321, 12, 200, 40) << QRect(72, 186, 120, 1) << false;
    // For 2000 x 1000 the width limits: 1000 * 225 / 2000 = 112.5 gives 112. For 600 x 2000 the
    // height limits: 600 * 347 / 2000 = 104.1 gives 104, centred at 20 + 60.5, which gives 80.
    QTest::newRow("wide picture shrunk to the width, halves to even")
        << false << true << QSize(2000, 1000) << 553 << QRect(321, 12, 200, 40) << QRect(20, 186, 225, 112) << true;
    QTest::newRow("tall picture shrunk to the height")
        << false << true << QSize(600, 2000) << 553 << QRect(321, 12, 200, 40) << QRect(80, 186, 104, 347) << true;
    QTest::newRow("exactly the room: its own size")
        << false << true << QSize(225, 347) << 553 << QRect(321, 12, 200, 40) << QRect(20, 186, 225, 347) << true;
    // A prize panel 200 high leaves 200 - 186 - 20 = -6 for the picture, so it is hidden with the
    // same rect as in the no-picture row.
    QTest::newRow("no room left under the description: hidden")
        << false << true << small << 200 << QRect(321, 12, 200, 40) << QRect(72, 186, 120, 1) << false;
}

void TestDrawLayout::classDisplay()
{
    QFETCH(bool, hideName);
    QFETCH(bool, hasPicture);
    QFETCH(QSize, pictureSize);
    QFETCH(int, prizeHeight);
    ClassDisplayInput in;
    in.classPanelWidth = 842;
    in.className = QSize(200, 40);
    in.hideClassName = hideName;
    in.prizePanelWidth = 265;
    in.prizePanelHeight = prizeHeight;
    in.prize = QSize(100, 20);
    in.memo = QSize(180, 60);
    in.picture = pictureSize;
    in.hasPicture = hasPicture;

    const ClassDisplayLayout out = arrangeClassDisplay(in);
    QTEST(out.className, "name");
    // Prize and memo are centred in the 265-wide panel. (265 - 100) / 2 = 82.5 and (265 - 180) / 2
    // = 42.5 both give the lower value. The memo sits 4 below the prize's bottom at 112.
    QCOMPARE(out.prize, QRect(82, 92, 100, 20));
    QCOMPARE(out.memo, QRect(42, 116, 180, 60));
    QTEST(out.picture, "picture");
    QTEST(out.pictureVisible, "pictureShown");
}

void TestDrawLayout::grid_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("columnCount");
    QTest::addColumn<int>("nameTop");
    QTest::addColumn<bool>("captions");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("top");
    QTest::addColumn<QPoint>("lastCell"); // top-left of the last cell's picture when it fills the cell

    // Panel 860 x 600, class name 30 high, captions 18 high.
    QTest::newRow("4 columns, 6 cells: 4 and then 2 at the left")
        << 6 << 4 << 12 << true << 4 << 2 << QSize(200, 236) << 52 << QPoint(220, 326);
    // Columns are 20 apart: 4 columns get (860 - 60) / 4 = 200 and 3 get (860 - 40) / 3 = 273. The
    // grid's top is 12 + 30 + 10 = 52. Every row is followed by 20 plus the 18-pixel caption. So
    // two rows share 548 - 76 and get 236 each, and the second row starts at 52 + 236 + 38 = 326.
    // A single row gets 548 - 38 = 510, and the third cell starts at 2 * (273 + 20) = 586.
    QTest::newRow("5 columns, 3 cells: one row of thirds")
        << 3 << 5 << 12 << true << 3 << 1 << QSize(273, 510) << 52 << QPoint(586, 52);
    // Without captions the gap under each row is only 20: (548 - 40) / 2 = 254, and the second row
    // still starts at 52 + 254 + 20 = 326.
    QTest::newRow("captions off leave no room")
        << 6 << 4 << 12 << false << 4 << 2 << QSize(200, 254) << 52 << QPoint(220, 326);
    // A name top of -31 puts the grid at 0, so one row without captions gets 600 - 20 = 580.
    QTest::newRow("class name hidden: grid from the top")
        << 3 << 5 << -31 << false << 3 << 1 << QSize(273, 580) << 0 << QPoint(586, 0);
    // Two cells use two columns even though three are allowed: (860 - 20) / 2 = 420, and the last
    // cell starts at 440.
    QTest::newRow("last screen of a class: 2 larger cells")
        << 2 << 3 << 12 << true << 2 << 1 << QSize(420, 510) << 52 << QPoint(440, 52);
}

void TestDrawLayout::grid()
{
    QFETCH(int, cells);
    QFETCH(int, columnCount);
    QFETCH(int, nameTop);
    QFETCH(bool, captions);
    GridInput in;
    in.cells = cells;
    in.columnCount = columnCount;
    in.panel = QSize(860, 600);
    in.classNameTop = nameTop;
    in.classNameHeight = 30;
    in.captionsShown = captions;
    in.captionHeight = 18;

    const Grid g = arrangeGrid(in);
    QTEST(g.cols, "cols");
    QTEST(g.rows, "rows");
    QTEST(g.cellSize(), "cell");
    QTEST(g.top, "top");
    QTEST(g.photoRect(cells - 1, QSize(4000, 3000), 1).topLeft(), "lastCell");
    // In mode 1 a 4:3 photo fills the cell exactly, so the rect's size is cellSize().
    QCOMPARE(g.photoRect(cells - 1, QSize(4000, 3000), 1).size(), g.cellSize());
}

void TestDrawLayout::photoSizes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QSize>("shown");

    // Mode 1 stretches any photo to the cell, enlarging small ones. Mode 0 keeps the photo's
    // proportions, never enlarges, and shrinks by the limiting side: 4000 x 3000 at 200 wide is
    // 150 high, and 3000 x 4000 at 236 high is 177 wide.
    QTest::newRow("same proportions: fills the cell") << 1 << QSize(4000, 3000) << QSize(200, 236) << QSize(200, 236);
    QTest::newRow("same proportions: small photo fills it too")
        << 1 << QSize(50, 40) << QSize(200, 236) << QSize(200, 236);
    QTest::newRow("own proportions: small photo at its own size")
        << 0 << QSize(100, 80) << QSize(200, 236) << QSize(100, 80);
    QTest::newRow("own proportions: wide photo fills the width")
        << 0 << QSize(4000, 3000) << QSize(200, 236) << QSize(200, 150);
    QTest::newRow("own proportions: tall photo fills the height")
        << 0 << QSize(3000, 4000) << QSize(200, 236) << QSize(177, 236);
    // Exact halves go to the even neighbour: 295 * 600 / 2000 = 88.5 gives 88, and 305 * 600 /
    // 2000 = 91.5 gives 92.
    QTest::newRow("half rounds to even below") << 0 << QSize(295, 2000) << QSize(400, 600) << QSize(88, 600);
    QTest::newRow("half rounds to even above") << 0 << QSize(305, 2000) << QSize(400, 600) << QSize(92, 600);
    QTest::newRow("half rounds to even, width-limited") << 0 << QSize(2000, 295) << QSize(600, 400) << QSize(600, 88);
    // Only the height exceeds the cell (300 > 236), so the width becomes 150 * 236 / 300 = 118.
    QTest::newRow("only one side too large") << 0 << QSize(150, 300) << QSize(200, 236) << QSize(118, 236);
}

void TestDrawLayout::photoSizes()
{
    QFETCH(int, mode);
    QFETCH(QSize, photo);
    QFETCH(QSize, cell);
    QTEST(photoSize(photo, cell, mode), "shown");

    // The picture is centred in its cell, its caption centred 2 pixels below it.
    Grid g;
    g.cells = 1;
    g.cols = 1;
    g.rows = 1;
    g.cellWidth = cell.width();
    g.cellHeight = cell.height();
    const QRect r = g.photoRect(0, photo, mode);
    QCOMPARE(r.left(), (cell.width() - r.width()) / 2);
    QCOMPARE(r.top(), (cell.height() - r.height()) / 2);
    // captionPos starts from r.bottom() + 1, the first row below the picture, so the 2 pixels are
    // a true gap.
    QCOMPARE(captionPos(r, QSize(40, 18)), QPoint(r.left() + (r.width() - 40) / 2, r.bottom() + 1 + 2));
}

void TestDrawLayout::coverCrop_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QRect>("crop");
    // The crop is the centred part of the photo, in photo pixels, with the cell's proportions. 400
    // x 200 for a square keeps 200 x 200 from x = 100. 4000 x 3000 for 200 x 236 keeps 3000 * 200
    // / 236 = 2542 wide, from (4000 - 2542) / 2 = 729.
    QTest::newRow("wide photo, square cell: the sides go")
        << QSize(400, 200) << QSize(150, 150) << QRect(100, 0, 200, 200);
    QTest::newRow("tall photo, wide cell: top and bottom go")
        << QSize(200, 400) << QSize(240, 120) << QRect(0, 150, 200, 100);
    QTest::newRow("camera photo in a tall cell") << QSize(4000, 3000) << QSize(200, 236) << QRect(729, 0, 2542, 3000);
    QTest::newRow("same proportions: all of it") << QSize(4000, 3000) << QSize(200, 150) << QRect(0, 0, 4000, 3000);
    // For a square cell, 1000 x 1 is kept 1 wide at 499, from 999 / 2. A 0 x 0 photo gives an
    // empty rect.
    QTest::newRow("a line of pixels keeps one") << QSize(1000, 1) << QSize(100, 100) << QRect(499, 0, 1, 1);
    QTest::newRow("no photo") << QSize(0, 0) << QSize(100, 100) << QRect(0, 0, 0, 0);
}

void TestDrawLayout::coverCrop()
{
    QFETCH(QSize, photo);
    QFETCH(QSize, cell);
    QFETCH(QRect, crop);
    QCOMPARE(DrawLayout::coverCrop(photo, cell), crop);
}

void TestDrawLayout::winnersList_data()
{
    // "@" stands for the application folder, which holds photos/财务部.jpg, photos/赵经理.PNG,
    // notes.txt and 财务部.jpg.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    // A path to an existing photo file inside a folder is shown as its base name, whatever the
    // case of its extension. Anything else is shown unchanged: a missing file, a file that is not
    // a photo, a folder, or a bare file name even when such a file exists.
    QTest::newRow("a winner's photo") << "@photos/财务部.jpg"
                                      << "财务部";
    QTest::newRow("a winner's PNG photo") << "@photos/赵经理.PNG"
                                          << "赵经理";
    // A relative path with a backslash is looked up in the application folder, found there, and
    // shortened.
    QTest::newRow("a photo relative to the program") << "photos\\财务部.jpg"
                                                     << "财务部";
    QTest::newRow("a photo gone: its path") << "@photos/gone.jpg"
                                            << "@photos/gone.jpg";
    QTest::newRow("a class name") << "一等奖"
                                  << "一等奖";
    QTest::newRow("a class name with a slash") << "现金/红包"
                                               << "现金/红包";
    QTest::newRow("a class name with a backslash") << "现金\\红包"
                                                   << "现金\\红包";
    QTest::newRow("a class name naming a folder") << "photos/"
                                                  << "photos/";
    QTest::newRow("a class name naming a file that is no photo") << "@notes.txt"
                                                                 << "@notes.txt";
    QTest::newRow("a class name naming a photo without a folder") << "财务部.jpg"
                                                                  << "财务部.jpg";
}

void TestDrawLayout::winnersList()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    // The files exist only in this temporary application folder; "@" in both columns is replaced
    // by its path before comparing.
    test::TempAppDir dir(false);
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("photos"))));
    for (const char *name : {"photos/财务部.jpg", "photos/赵经理.PNG", "notes.txt", "财务部.jpg"})
        QVERIFY(test::writeAll(dir.file(QString::fromUtf8(name)), "x"));
    text.replace(QLatin1Char('@'), dir.path());
    line.replace(QLatin1Char('@'), dir.path());
    QCOMPARE(listLineText(text), line);
    // Only the last extension is cut, and backslashes count as separators.
    QCOMPARE(baseName(QStringLiteral("D:\\photos\\a.b.jpg")), QStringLiteral("a.b"));

    // The list stays at the top while it fits, then its last line keeps to the panel's bottom.
    QCOMPARE(listLabelTop(500, 300), 0);
    QCOMPARE(listLabelTop(500, 500), 0);
    // The result is panel height minus label height when the label is taller, and 0 otherwise: 500
    // - 800 = -300.
    QCOMPARE(listLabelTop(500, 800), -300);
}

void TestDrawLayout::winnersListInSight_data()
{
    QTest::addColumn<int>("panelHeight");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("top");

    // Lines 20 high.
    QTest::newRow("empty") << 500 << 0 << 0 << 0;
    // 25 lines of 20 fill 500 exactly, so a 26th pushes out the first. For 510 with 100 lines, 26
    // lines are needed to cover the panel, so first = 74, and the top line is cut by 26 * 20 - 510
    // = 10. For 820, 41 lines fit exactly: 10000 - 41 = 9959. With zero height nothing shows, and
    // first equals the count.
    QTest::newRow("fits: from the top") << 500 << 10 << 0 << 0;
    QTest::newRow("fills the panel exactly") << 500 << 25 << 0 << 0;
    QTest::newRow("one more: the oldest goes") << 500 << 26 << 1 << 0;
    QTest::newRow("a line cut at the top") << 510 << 100 << 74 << -10;
    QTest::newRow("10,000 lines") << 820 << 10000 << 9959 << 0;
    QTest::newRow("a panel without height") << 0 << 5 << 5 << 0;
}

void TestDrawLayout::winnersListInSight()
{
    QFETCH(int, panelHeight);
    QFETCH(int, count);
    const ListWindow w = visibleListLines(panelHeight, 20, count);
    QTEST(w.first, "first");
    QTEST(w.top, "top");
    // The last line always ends at the panel's bottom edge once the list is taller than the panel.
    if (count * 20 > panelHeight)
        QCOMPARE(w.top + (count - w.first) * 20, panelHeight);
}

QTEST_GUILESS_MAIN(TestDrawLayout)
#include "tst_drawlayout.moc"
