/*
 * Gives a newly added prize class its starting values and compares two class records field by
 * field.
 */
#include "activity/Activity.h"

namespace ld {

ClassRec ClassRec::newClass()
{
    ClassRec r;
    r.Prize = QStringLiteral("奖品");
    r.MemoPrize = QStringLiteral("奖品介绍");
    r.TotalNum = 10;
    r.ScreenNum = 1;
    r.Cols = 0;
    r.ClassFont = QStringLiteral("134,幼圆,16777215,24,0,0,0,0");
    r.ClassNameFont = QStringLiteral("134,幼圆,16777215,24,0,0,0,0");
    r.ShowPicName = 1;
    return r;
}

// All nine fields must match; the class name is not among them, because PrizeClass compares it
// separately.
bool ClassRec::operator==(const ClassRec &o) const
{
    return Prize == o.Prize && Pic == o.Pic && MemoPrize == o.MemoPrize && TotalNum == o.TotalNum
        && ScreenNum == o.ScreenNum && Cols == o.Cols && ClassFont == o.ClassFont && ClassNameFont == o.ClassNameFont
        && ShowPicName == o.ShowPicName;
}

} // namespace ld
