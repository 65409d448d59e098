#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

namespace ld {

/// Splits a comma text the way Windows installations wrote it: quoted fields with doubled
/// quotes inside, blanks and control characters ending unquoted fields, and a comma as the
/// last character adding one empty field.
QStringList SplitCommaText(const QString &text);
/// Joins fields into a comma text; a field holding a blank, a control character, a comma or a
/// double quote is quoted with its quotes doubled. No comma at the end.
QString JoinCommaText(const QStringList &fields);

/// The largest point size a font is drawn with: Windows makes no larger fonts, and a descriptor
/// from a damaged database must not ask the renderer for a font of millions of points.
constexpr int MaxPointSize = 1638;

/// The Windows colour value of the system's window text colour (a system colour: high byte 0xFF).
constexpr qint32 WindowTextColor = qint32(0xFF000008u);

/// A font as the draw screen stores it. Character set and colour are kept as the numbers read,
/// so a descriptor survives a round trip byte for byte even where this system has no use for them.
struct FontSpec
{
    int charset = 0; ///< 0 to 255 (134 = GB2312)
    QString face;
    qint32 color = 0; ///< 0x00BBGGRR, or a negative system colour
    int size = 9;     ///< points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontSpec &o) const;
    bool operator!=(const FontSpec &o) const { return !(*this == o); }

    /// The font to draw with: face, size (at most MaxPointSize) and styles.
    QFont toFont() const;
    /// The colour to draw with; system colours come from `palette`.
    QColor displayColor(const QPalette &palette = QPalette()) const;
    /// Takes face, size and styles from `font`, keeping this spec's character set and colour.
    void setFromFont(const QFont &font);
};

/// The main window's own font, given to any descriptor that is not eight fields: "宋体",
/// 9 points (12 pixels at 96 dots per inch), character set 0, window text colour, no style.
FontSpec MainWindowFont();

/// Reads a font descriptor: eight comma fields (character set, face, colour, size, bold,
/// italic, underline, strike-out). Never fails: any other field count gives MainWindowFont(),
/// a field that is not a number gives 0 (character set, colour) or 9 (size), and only the
/// text "1" turns a style on.
FontSpec TextToFont(const QString &text);
/// Writes the descriptor of `font`.
QString FontToText(const FontSpec &font);

/// The colour of a Windows colour value: 0x00BBGGRR, or a system colour (high byte 0xFF) taken
/// from the palette role that plays its part here.
QColor ColorFromWindows(qint32 value, const QPalette &palette = QPalette());
/// The Windows value of a plain colour (0x00BBGGRR).
qint32 ColorToWindows(const QColor &color);

} // namespace ld
