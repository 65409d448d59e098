/*
 * Builds the page that embeds one movie and saves it. lines() copies the fixed template and swaps
 * the placeholder on its movie line for the escaped path. write() joins the lines with CR LF and
 * encodes them to GBK. writeFile() sends that through a QSaveFile to pagePath(). escapeAttribute
 * keeps ASCII as it is, except for four markup characters. It keeps a non-ASCII character when GBK
 * round-trips it and writes any other as a decimal character reference, so the GBK page can still
 * carry any path.
 */
#include "magic/MagicPage.h"

#include "platform/AppDir.h"
#include "platform/TextCodec.h"

#include <QIODevice>
#include <QSaveFile>

namespace ld::MagicPage {

namespace {
// Index into templateLines(). It must move with the "movie" param line if the template is ever
// reordered, or the placeholder is not found and the page keeps ":MAGICFILE".
constexpr int MovieLine = 21; // line 22, counted from 0

// `ch` is one code unit or a surrogate pair. It passes only when encoding to GBK and decoding back
// gives the same text, so a character GBK lacks fails the comparison.
bool gbkHolds(const QString &ch)
{
    return TextCodec::fromGbk(TextCodec::toGbk(ch)) == ch;
}
} // namespace

QStringList templateLines()
{
    // The trailing empty string makes join() end the page with CR LF after "</html>", giving 32
    // lines and 31 separators.
    return {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta   http-equiv=\"Content-Type\"   content=\"text/html;   charset=gb2312\"   />"),
        QStringLiteral("</head>"),
        QStringLiteral("<body   border=   \"0\">"),
        QStringLiteral("<SCRIPT   LANGUAGE=\"JavaScript\">"),
        QStringLiteral("function   ID1_DoFSCommand(command,   args)   {"),
        QStringLiteral("if(command==\"window\"   &&   args==\"closeResult   close\")"),
        QStringLiteral("{"),
        QStringLiteral("document.getElementById('V1').innerHTML   =   '';"),
        QStringLiteral("}"),
        QStringLiteral("}"),
        QStringLiteral("</SCRIPT>"),
        QStringLiteral("<SCRIPT   LANGUAGE=\"VBScript\">"),
        QStringLiteral("On   Error   Resume   Next"),
        QStringLiteral("Sub   ID1_FSCommand(ByVal   command,   ByVal   args)"),
        QStringLiteral("   Call   ID1_DoFSCommand(command,   args)"),
        QStringLiteral("End   Sub"),
        QStringLiteral("</SCRIPT>"),
        QStringLiteral("<DIV   ID=\"V1\">"),
        QStringLiteral("<object   classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\"   id=\"ID1\"   "
                       "width=\"400\"   height=\"400\"   align=\"middle\">"),
        QStringLiteral("<param   name=\"movie\"   value=\":MAGICFILE\"   />"),
        QStringLiteral("<param   name=\"quality\"   value=\"high\"   />"),
        QStringLiteral("<param   name=\"wmode\"   value=\"transparent\"   />"),
        QStringLiteral("<param   name=\"bgcolor\"   value=\"#ffffff\"   />"),
        QStringLiteral("<param   name=\"allowScriptAccess\"   value=\"sameDomain\"   />"),
        QStringLiteral("<param   name=\"scale\"   value=\"showall\"   />"),
        QStringLiteral("</object>"),
        QStringLiteral("</DIV>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
        QString(),
    };
}

QString escapeAttribute(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            continue;
        case '"':
            out += QLatin1String("&quot;");
            continue;
        case '<':
            out += QLatin1String("&lt;");
            continue;
        case '>':
            out += QLatin1String("&gt;");
            continue;
        default:
            break;
        }
        // GBK holds all of ASCII, so the remaining ASCII characters need no reference.
        if (c.unicode() < 0x80) {
            out += c;
            continue;
        }
        QString ch(c);
        char32_t code = c.unicode();
        // A surrogate pair is tested and referenced as one code point, e.g. U+1F600 becomes
        // "&#128512;" rather than two references. A lone surrogate is referenced by its own code
        // unit value.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ch += text.at(i + 1);
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        }
        // Characters that survive GBK stay literal, so a Chinese folder name reads as text in the
        // page.
        if (gbkHolds(ch))
            out += ch;
        else
            out += QLatin1String("&#") + QString::number(quint32(code)) + QLatin1Char(';');
    }
    return out;
}

QStringList lines(const QString &moviePath)
{
    QStringList page = templateLines();
    // Only the movie line is touched, and the match ignores letter case. The template itself stays
    // unchanged for the next call.
    page[MovieLine].replace(QStringLiteral(":MAGICFILE"), escapeAttribute(moviePath), Qt::CaseInsensitive);
    return page;
}

bool write(QIODevice &device, const QString &moviePath)
{
    const QByteArray bytes = TextCodec::toGbk(lines(moviePath).join(QStringLiteral("\r\n")));
    // A short write counts as failure, not only an error return.
    return device.write(bytes) == bytes.size();
}

QString pagePath()
{
    return AppDir::path() + QStringLiteral("tmp.htm");
}

bool writeFile(const QString &moviePath, QString *error)
{
    // QSaveFile writes to a temporary file and replaces tmp.htm only on commit(), so an older page
    // stays whole until then.
    QSaveFile f(pagePath());
    // A page left read-only in a writable folder, or the other way round: write it in place.
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (!write(f, moviePath)) {
        // The error text is taken before cancelWriting(), while it still describes the failed
        // write.
        if (error)
            *error = f.errorString();
        // Cancelling keeps commit() from ever running, so a half-written page is not committed.
        f.cancelWriting();
        return false;
    }
    // The rename onto pagePath() happens here. It can fail even after every byte was written.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace MagicPage
