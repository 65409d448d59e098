/*
 * Holds the current title in a function-local static that starts as AppTitle; setTitle replaces
 * it.
 */
#include "startup/AppInfo.h"

namespace ld::AppInfo {

namespace {
QString &currentTitle()
{
    static QString t = AppTitle;
    return t;
}
} // namespace

QString title()
{
    return currentTitle();
}

void setTitle(const QString &title)
{
    currentTitle() = title;
}

} // namespace ld::AppInfo
