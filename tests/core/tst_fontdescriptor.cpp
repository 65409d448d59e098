/*
 * Checks how font descriptors are read and written: comma text is split into fields, eight fields
 * are parsed into a FontSpec, and a FontSpec is written back and turned into a QFont. It also
 * checks how Windows colour numbers map to QColor. Each `_data` slot builds rows that the slot of
 * the same name reads with QFETCH, so every row runs the same check on its own input.
 */
#include "activity/FontDescriptor.h"

#include <QtTest>

using namespace ld;

namespace {

// Builds an expected FontSpec in one expression so that each row can state it inline; all four
// styles are off unless given.
FontSpec spec(int charset, const QString &face, qint32 color, int size, bool bold = false, bool italic = false,
    bool underline = false, bool strikeOut = false)
{
    FontSpec f;
    f.charset = charset;
    f.face = face;
    f.color = color;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    f.strikeOut = strikeOut;
    return f;
}

} // namespace

// Lets FontSpec be a QTest column type and a QFETCH target in textToFont.
Q_DECLARE_METATYPE(ld::FontSpec)

class TestFontDescriptor : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void textToFont_data();
    void textToFont();
    void sizeDrawnWith_data();
    void sizeDrawnWith();
    void roundTripIsByteExact_data();
    void roundTripIsByteExact();
    void writingQuotesWhatNeedsIt();
    void colours();
};

void TestFontDescriptor::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("default descriptor") << "134,幼圆,16777215,14,1,0,0,0"
                                        << QStringList{"134", "幼圆", "16777215", "14", "1", "0", "0", "0"};
    QTest::newRow("quoted face with blanks")
        << "0,\"Times New Roman\",0,12,0,0,0,0" << QStringList{"0", "Times New Roman", "0", "12", "0", "0", "0", "0"};
    // Unquoted blanks end a field, so an unquoted three-word face turns one field into three:
    // eight fields become ten.
    QTest::newRow("blanks end unquoted fields")
        << "0,Times New Roman,0,12,0,0,0,0" << QStringList{"0", "Times", "New", "Roman", "0", "12", "0", "0", "0", "0"};
    QTest::newRow("doubled quote") << "\"a\"\"b\",c" << QStringList{"a\"b", "c"};
    QTest::newRow("comma inside quotes") << "\"a,b\",c" << QStringList{"a,b", "c"};
    QTest::newRow("trailing comma adds a field") << "a," << QStringList{"a", ""};
    QTest::newRow("leading comma") << ",a" << QStringList{"", "a"};
    QTest::newRow("empty middle field") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("blanks around fields") << "  a , b\t" << QStringList{"a", "b"};
    // A trailing comma adds an empty field only if nothing but the end follows it; trailing blanks
    // after the comma add no field.
    QTest::newRow("comma then blanks then end") << "a, " << QStringList{"a"};
    QTest::newRow("tab ends a field") << "a\tb" << QStringList{"a", "b"};
    // A quote inside an unquoted field is kept as a plain character and does not open a quoted
    // run.
    QTest::newRow("quote right after a field") << "a\"b\"" << QStringList{"a\"b\""};
    QTest::newRow("unclosed quote takes the rest") << "x,\"open" << QStringList{"x", "open"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("only blanks") << "   " << QStringList{};
}

void TestFontDescriptor::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QCOMPARE(SplitCommaText(text), fields);
}

void TestFontDescriptor::textToFont_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FontSpec>("font");
    // Any text that does not split into exactly eight fields falls back to MainWindowFont: the
    // rows with ten, seven, nine and zero fields all expect it.
    const FontSpec main = MainWindowFont();
    QTest::newRow("default descriptor") << "134,幼圆,16777215,14,1,0,0,0" << spec(134, "幼圆", 16777215, 14, true);
    QTest::newRow("quoted face") << "0,\"Times New Roman\",0,12,0,0,0,0" << spec(0, "Times New Roman", 0, 12);
    QTest::newRow("ten fields") << "0,Times New Roman,0,12,0,0,0,0" << main;
    QTest::newRow("seven fields") << "134,幼圆,16777215,14,1,1,1" << main;
    QTest::newRow("nine fields") << "134,幼圆,16777215,14,1,1,1,1,1" << main;
    QTest::newRow("empty") << "" << main;
    // Only the exact field "1" turns a style on: "true", "2" and "01" leave bold, italic and
    // strikeOut off, and only underline ("1") is on.
    QTest::newRow("only 1 turns a style on")
        << "134,幼圆,255,14,true,2,1,01" << spec(134, "幼圆", 255, 14, false, false, true);
    // Seven fields plus a trailing comma make eight, so this text is parsed; the empty eighth
    // field leaves strikeOut off.
    QTest::newRow("trailing comma is the eighth field")
        << "134,幼圆,255,14,1,1,1," << spec(134, "幼圆", 255, 14, true, true, true);
    // Number fields that do not parse read as 0, except the size, which ends as 9 here.
    QTest::newRow("not numbers") << "x,宋体,y,z,0,0,0,0" << spec(0, "宋体", 0, 9);
    // 300 keeps its low byte: 300 - 256 = 44.
    QTest::newRow("character set keeps its low byte") << "300,宋体,0,9,0,0,0,0" << spec(44, "宋体", 0, 9);
    QTest::newRow("system colour") << "1,宋体,-16777208,9,0,0,0,1"
                                   << spec(1, "宋体", WindowTextColor, 9, false, false, false, true);
    // 4294967295 does not fit a qint32, so the colour reads as 0 instead of wrapping to -1.
    QTest::newRow("colour out of 32 bits") << "0,宋体,4294967295,9,0,0,0,0" << spec(0, "宋体", 0, 9);
}

void TestFontDescriptor::textToFont()
{
    QFETCH(QString, text);
    QFETCH(FontSpec, font);
    QCOMPARE(TextToFont(text), font);
}

void TestFontDescriptor::sizeDrawnWith_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points"); // 0: the size is left as a new font has it
    QTest::newRow("points") << "134,幼圆,0,14,0,0,0,0" << 14;
    // A negative size is read as a height: -12 draws at 12 points.
    QTest::newRow("height without leading") << "134,幼圆,0,-12,0,0,0,0" << 12;
    QTest::newRow("no size") << "134,幼圆,0,0,0,0,0,0" << 0;
    // Both int extremes are clamped to MaxPointSize rather than overflowing when negated or
    // converted.
    QTest::newRow("largest int") << "134,幼圆,0,2147483647,0,0,0,0" << MaxPointSize;
    QTest::newRow("smallest int") << "134,幼圆,0,-2147483648,0,0,0,0" << MaxPointSize;
}

void TestFontDescriptor::sizeDrawnWith()
{
    QFETCH(QString, text);
    QFETCH(int, points);
    // When a row expects 0, it compares against a default QFont's point size.
    QCOMPARE(TextToFont(text).toFont().pointSize(), points ? points : QFont().pointSize());
}

void TestFontDescriptor::roundTripIsByteExact_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("default") << "134,幼圆,16777215,14,1,0,0,0";
    QTest::newRow("quoted face") << "0,\"Times New Roman\",0,12,0,0,0,0";
    QTest::newRow("system colour, default charset") << "1,宋体,-16777208,9,0,1,1,1";
    QTest::newRow("charset 255, palette-relative colour") << "255,Arial,33554687,72,1,1,0,0";
    QTest::newRow("face with comma and quote") << "134,\"a,\"\"b\"\"\",65535,40,1,0,0,0";
    QTest::newRow("empty face") << "0,,0,9,0,0,0,0";
    // This row's text comes from FontToText itself, so writing must be stable under a second read
    // and write.
    QTest::newRow("main window font") << FontToText(MainWindowFont());
}

void TestFontDescriptor::roundTripIsByteExact()
{
    QFETCH(QString, text);
    QCOMPARE(FontToText(TextToFont(text)), text);
    // Through a real font: face, size and styles survive, number fields are kept aside.
    FontSpec f = TextToFont(text);
    // back starts as a copy of f, so whatever setFromFont does not set keeps f's values.
    FontSpec back = f;
    back.setFromFont(f.toFont());
    QCOMPARE(FontToText(back), text);
}

void TestFontDescriptor::writingQuotesWhatNeedsIt()
{
    QCOMPARE(FontToText(spec(0, "Times New Roman", 0, 12)), QStringLiteral("0,\"Times New Roman\",0,12,0,0,0,0"));
    QCOMPARE(FontToText(MainWindowFont()), QStringLiteral("0,宋体,-16777208,9,0,0,0,0"));
    // JoinCommaText quotes fields that hold a tab or a quote and doubles the quote inside; an
    // empty field stays empty, and a plain field stays bare.
    QCOMPARE(JoinCommaText({"a\tb", "x\"y", "", "z"}), QStringLiteral("\"a\tb\",\"x\"\"y\",,z"));
}

void TestFontDescriptor::colours()
{
    // Only the Active WindowText and Button colours are set, so the system colour numbers resolve
    // to known values.
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::WindowText, QColor(1, 2, 3));
    pal.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
    QCOMPARE(ColorFromWindows(16777215, pal), QColor(Qt::white));
    // The lowest byte of a Windows colour number is red and the third byte is blue, the reverse of
    // QColor's reading order.
    QCOMPARE(ColorFromWindows(0x0000FF, pal), QColor(255, 0, 0));
    QCOMPARE(ColorFromWindows(0xFF0000, pal), QColor(0, 0, 255));
    QCOMPARE(ColorFromWindows(WindowTextColor, pal), QColor(1, 2, 3));
    QCOMPARE(ColorFromWindows(qint32(0xFF00000Fu), pal), QColor(4, 5, 6)); // button face
    // The reverse mapping: red 0x11, green 0x22, blue 0x33 give 0x332211.
    QCOMPARE(ColorToWindows(QColor(0x11, 0x22, 0x33)), qint32(0x332211));
    // 65535 is 0x00FFFF: red and green full, blue zero, which gives yellow.
    QCOMPARE(spec(0, "x", 65535, 9).displayColor(pal), QColor(255, 255, 0));
}

QTEST_MAIN(TestFontDescriptor)
#include "tst_fontdescriptor.moc"
