/*
 * Keeps the draw's display as a one- or two-digit text in the settings file and turns it into an
 * index among the displays connected now. Any other stored text reads as 0, and a number past the
 * connected displays gives -1, so both fall back to the main window's display.
 */
#include "draw/DrawDisplay.h"

#include "platform/IniFile.h"

namespace ld::DrawDisplay {

namespace {

const QString kSection = QStringLiteral("draw");
const QString kKey = QStringLiteral("Screen");

} // namespace

int setting(const IniFile &settings)
{
    const QString text = settings.value(kSection, kKey);
    // Three or more characters cannot be 0 to 99, so they are refused before the digit loop; a
    // sign or a space fails that loop, so "+3" or " 3" reads as 0.
    if (text.isEmpty() || text.size() > 2)
        return 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    return text.toInt();
}

bool save(IniFile &settings, int n)
{
    return settings.setValue(kSection, kKey, QString::number(qBound(0, n, kMaxSetting)));
}

int chosen(int setting, int count)
{
    // E.g. setting 2 with two displays gives index 1, and setting 3 with two displays gives -1.
    return setting >= 1 && setting <= count ? setting - 1 : -1;
}

QString label(int number, const QString &name, QSize size)
{
    return QStringLiteral("%1: %2  %3×%4").arg(number).arg(name).arg(size.width()).arg(size.height());
}

QString mainWindowLabel()
{
    return QStringLiteral("0: 主窗口所在的屏幕");
}

QString goneLabel(int number)
{
    return QStringLiteral("%1: 未连接（用主窗口所在的屏幕）").arg(number);
}

} // namespace ld::DrawDisplay
