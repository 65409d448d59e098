#include "activity/FontDescriptor.h"

namespace ld {

namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kComma = QLatin1Char(',');

// Codes 1 to 32: skipped between fields. Code 0 ends the text, as it did for the C strings
// these descriptors were first written with.
bool isSkippable(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// A strict signed 32-bit decimal: an optional sign and digits, nothing else.
bool readInt(const QString &field, qint32 &value)
{
    if (field.isEmpty())
        return false;
    qint64 v = 0;
    int i = 0;
    bool negative = false;
    if (field.at(0) == QLatin1Char('-') || field.at(0) == QLatin1Char('+')) {
        negative = field.at(0) == QLatin1Char('-');
        i = 1;
    }
    if (i == field.size())
        return false;
    for (; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        if (v > qint64(2147483648LL))
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL || v < -2147483648LL)
        return false;
    value = qint32(v);
    return true;
}

qint32 intOr(const QString &field, qint32 fallback)
{
    qint32 v = 0;
    return readInt(field, v) ? v : fallback;
}

} // namespace

QStringList SplitCommaText(const QString &input)
{
    // Everything after a NUL character is not part of the text.
    const int nul = input.indexOf(QChar(0));
    const QString text = nul < 0 ? input : input.left(nul);
    const int n = text.size();
    QStringList fields;
    int p = 0;
    while (p < n && isSkippable(text.at(p)))
        ++p;
    while (p < n) {
        QString field;
        if (text.at(p) == kQuote) {
            ++p;
            while (p < n) {
                if (text.at(p) == kQuote) {
                    if (p + 1 < n && text.at(p + 1) == kQuote) {
                        field += kQuote;
                        p += 2;
                        continue;
                    }
                    ++p; // closing quote
                    break;
                }
                field += text.at(p++);
            }
            // An unclosed quote takes the rest of the text.
        } else {
            const int start = p;
            while (p < n && text.at(p).unicode() > 32 && text.at(p) != kComma)
                ++p;
            field = text.mid(start, p - start);
        }
        fields << field;
        while (p < n && isSkippable(text.at(p)))
            ++p;
        if (p < n && text.at(p) == kComma) {
            if (p + 1 == n)
                fields << QString();
            ++p;
            while (p < n && isSkippable(text.at(p)))
                ++p;
        }
    }
    return fields;
}

QString JoinCommaText(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &f : fields) {
        bool quote = false;
        for (const QChar c : f) {
            if (c.unicode() <= 32 || c == kQuote || c == kComma) {
                quote = true;
                break;
            }
        }
        if (quote) {
            QString q = f;
            q.replace(kQuote, QStringLiteral("\"\""));
            out << (kQuote + q + kQuote);
        } else {
            out << f;
        }
    }
    return out.join(kComma);
}

bool FontSpec::operator==(const FontSpec &o) const
{
    return charset == o.charset && face == o.face && color == o.color && size == o.size && bold == o.bold
        && italic == o.italic && underline == o.underline && strikeOut == o.strikeOut;
}

QFont FontSpec::toFont() const
{
    QFont f;
    // A face name is one name, even with a comma in it (QFont(QString) would split it).
    f.setFamilies({face});
    // A negative size counted the character height without its leading; the magnitude is
    // what the operator meant (taken in 64 bits: the smallest int has no positive counterpart).
    const qint64 magnitude = size < 0 ? -qint64(size) : qint64(size);
    const int points = int(qMin<qint64>(magnitude, MaxPointSize));
    if (points > 0)
        f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    return f;
}

QColor FontSpec::displayColor(const QPalette &palette) const
{
    return ColorFromWindows(color, palette);
}

void FontSpec::setFromFont(const QFont &font)
{
    face = font.family();
    if (font.pointSize() > 0)
        size = font.pointSize();
    else if (font.pixelSize() > 0)
        size = qRound(font.pixelSize() * 72.0 / 96.0);
    bold = font.bold();
    italic = font.italic();
    underline = font.underline();
    strikeOut = font.strikeOut();
}

FontSpec MainWindowFont()
{
    FontSpec f;
    f.charset = 0;
    f.face = QStringLiteral("宋体");
    f.color = WindowTextColor;
    f.size = 9;
    return f;
}

FontSpec TextToFont(const QString &text)
{
    const QStringList fields = SplitCommaText(text);
    if (fields.size() != 8)
        return MainWindowFont();
    FontSpec f;
    f.charset = intOr(fields.at(0), 0) & 0xFF;
    f.face = fields.at(1);
    f.color = intOr(fields.at(2), 0);
    f.size = intOr(fields.at(3), 9);
    const QString on = QStringLiteral("1");
    f.bold = fields.at(4) == on;
    f.italic = fields.at(5) == on;
    f.underline = fields.at(6) == on;
    f.strikeOut = fields.at(7) == on;
    return f;
}

QString FontToText(const FontSpec &font)
{
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return JoinCommaText({QString::number(font.charset), font.face, QString::number(font.color),
        QString::number(font.size), flag(font.bold), flag(font.italic), flag(font.underline), flag(font.strikeOut)});
}

QColor ColorFromWindows(qint32 value, const QPalette &palette)
{
    const quint32 v = quint32(value);
    if ((v & 0xFF000000u) == 0xFF000000u) {
        // The Windows system colour indexes, each given the palette role closest to its use.
        using R = QPalette::ColorRole;
        struct Sys
        {
            QPalette::ColorGroup group;
            R role;
        };
        static const Sys roles[] = {
            {QPalette::Active, R::Mid},               // 0 scroll bar
            {QPalette::Active, R::Dark},              // 1 desktop
            {QPalette::Active, R::Highlight},         // 2 active caption
            {QPalette::Inactive, R::Highlight},       // 3 inactive caption
            {QPalette::Active, R::Window},            // 4 menu
            {QPalette::Active, R::Base},              // 5 window
            {QPalette::Active, R::Shadow},            // 6 window frame
            {QPalette::Active, R::WindowText},        // 7 menu text
            {QPalette::Active, R::WindowText},        // 8 window text
            {QPalette::Active, R::HighlightedText},   // 9 caption text
            {QPalette::Active, R::Window},            // 10 active border
            {QPalette::Inactive, R::Window},          // 11 inactive border
            {QPalette::Active, R::Dark},              // 12 application workspace
            {QPalette::Active, R::Highlight},         // 13 highlight
            {QPalette::Active, R::HighlightedText},   // 14 highlighted text
            {QPalette::Active, R::Button},            // 15 button face
            {QPalette::Active, R::Dark},              // 16 button shadow
            {QPalette::Disabled, R::Text},            // 17 grey text
            {QPalette::Active, R::ButtonText},        // 18 button text
            {QPalette::Inactive, R::HighlightedText}, // 19 inactive caption text
            {QPalette::Active, R::Light},             // 20 button highlight
            {QPalette::Active, R::Shadow},            // 21 3D dark shadow
            {QPalette::Active, R::Midlight},          // 22 3D light
            {QPalette::Active, R::ToolTipText},       // 23 info text
            {QPalette::Active, R::ToolTipBase},       // 24 info background
            {QPalette::Active, R::Window},            // 25 (unused)
            {QPalette::Active, R::Link},              // 26 hot light
            {QPalette::Active, R::Highlight},         // 27 gradient active caption
            {QPalette::Inactive, R::Highlight},       // 28 gradient inactive caption
            {QPalette::Active, R::Highlight},         // 29 menu highlight
            {QPalette::Active, R::Window},            // 30 menu bar
        };
        const quint32 index = v & 0xFFu;
        if (index < sizeof(roles) / sizeof(roles[0]))
            return palette.color(roles[index].group, roles[index].role);
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
    // Plain colours and palette-relative values alike: the low three bytes are red, green, blue.
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

qint32 ColorToWindows(const QColor &color)
{
    const QColor c = color.toRgb();
    return qint32(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}

} // namespace ld
