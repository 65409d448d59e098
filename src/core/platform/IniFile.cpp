/*
 * Holds a profile file as a list of decoded text lines, plus its path and whether it was UTF-8.
 * Every lookup scans those lines: findSection() finds the first matching header, findKey() scans
 * on until the next header, and value(), contains() and intValue() build on the two. setValue()
 * and deleteKey() edit the list in place. save() then writes the whole list back, in UTF-8 or GBK
 * as decided when the content was taken.
 */
#include "platform/IniFile.h"

#include "platform/TextCodec.h"

#include <QFile>

#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace ld {

namespace {

bool isSectionLine(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    // Text after the closing bracket is ignored: "[Main] ; note" names "Main".
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

bool splitKeyLine(const QString &line, QString *key, QString *value)
{
    // Splits at the first '=', so a value may itself contain '='.
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

QString unquote(const QString &v)
{
    if (v.size() >= 2) {
        const QChar f = v.front();
        // Only a matching pair is removed: "'a'" gives a, while a lone quote or mismatched quotes
        // stay as they are.
        if ((f == QLatin1Char('"') || f == QLatin1Char('\'')) && v.back() == f)
            return v.mid(1, v.size() - 2);
    }
    return v;
}

} // namespace

IniFile::IniFile(const QString &path)
{
    load(path);
}

void IniFile::load(const QString &path)
{
    m_path = path;
    m_lines.clear();
    m_utf8 = false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    setContent(f.readAll());
}

void IniFile::setContent(const QByteArray &bytes)
{
    // The decoding runs when its result is taken; only then does the decoder know of errors.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    Q_UNUSED(asUtf8);
    // Keep writing UTF-8 only when the file already is UTF-8 beyond plain ASCII.
    const bool hasHighBytes = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) >= 0x80; });
    // A pure ASCII file, or one that is not valid UTF-8, is written back as GBK, which leaves
    // ASCII bytes unchanged.
    m_utf8 = !utf8.hasError() && hasHighBytes;
    m_lines = TextCodec::splitLines(TextCodec::decodeOperatorText(bytes));
}

int IniFile::findSection(const QString &section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines.at(i), &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    QString k;
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        if (isSectionLine(line))
            break;
        // Comment lines are skipped even when they contain '='.
        if (line.trimmed().startsWith(QLatin1Char(';')))
            continue;
        if (splitKeyLine(line, &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int s = findSection(section);
    if (s < 0)
        return defaultValue;
    const int k = findKey(s, key);
    if (k < 0)
        return defaultValue;
    QString name, v;
    splitKeyLine(m_lines.at(k), &name, &v);
    return unquote(v);
}

int IniFile::parseProfileInt(const QString &text, int defaultValue)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    const int digitsStart = i;
    qint64 v = 0;
    while (i < t.size() && t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9')) {
        // Accumulation stops once the value reaches the int range, so long digit runs cannot
        // overflow: "99999999999" ends as 2147483647, "-7x" as -7, and "x" or a lone "-" gives the
        // default.
        if (v < 0x7fffffffLL)
            v = v * 10 + (t.at(i).unicode() - '0');
        ++i;
    }
    if (i == digitsStart)
        return defaultValue;
    v = qMin<qint64>(v, 0x7fffffffLL);
    return int(negative ? -v : v);
}

int IniFile::intValue(const QString &section, const QString &key, int defaultValue) const
{
    // A present key whose text has no leading digits also gives the default, through
    // parseProfileInt.
    if (!contains(section, key))
        return defaultValue;
    return parseProfileInt(value(section, key), defaultValue);
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString line = key + QLatin1Char('=') + value;
    int s = findSection(section);
    if (s < 0) {
        // A missing section is appended, with its key, at the end of the file.
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
        return save();
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        // The whole line is rewritten as key=value, dropping any spacing or quotes it had.
        m_lines[k] = line;
        return save();
    }
    // After the last key line of the section (blank lines before the next section stay there).
    int insertAt = s + 1;
    // For lines [A], x=1, blank, [B] the new key lands at index 2, ahead of the blank line.
    for (int i = s + 1; i < m_lines.size() && !isSectionLine(m_lines.at(i)); ++i) {
        if (!m_lines.at(i).trimmed().isEmpty())
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, line);
    return save();
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    const int s = findSection(section);
    // Nothing to remove counts as success and writes nothing.
    if (s < 0)
        return true;
    const int k = findKey(s, key);
    if (k < 0)
        return true;
    m_lines.removeAt(k);
    return save();
}

bool IniFile::save()
{
    // An object filled only through setContent() has no path and cannot save.
    if (m_path.isEmpty())
        return false;
    QByteArray out;
    for (const QString &l : qAsConst(m_lines)) {
        out += m_utf8 ? l.toUtf8() : TextCodec::toGbk(l);
        out += "\r\n";
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write leaves the old file intact.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(out) != out.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace ld
