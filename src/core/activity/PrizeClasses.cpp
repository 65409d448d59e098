/*
 * Small rules for the prize class list: finding a free name for a new class, the vertical caption,
 * which row to select after a deletion, the winner total, and the fixed warning and tips texts.
 */
#include "activity/PrizeClasses.h"

namespace ld::PrizeClasses {

QString NewClassName(const QStringList &taken)
{
    const QString base = QStringLiteral("新奖项");
    QString candidate;
    // The loop ends at 1000 either way, so when every name up to "新奖项1000" is taken, that last
    // candidate is returned although it is already in use.
    for (int n = 0; n <= 1000; ++n) {
        candidate = n == 0 ? base : base + QString::number(n);
        if (!taken.contains(candidate, Qt::CaseSensitive))
            break;
    }
    return candidate;
}

QString VerticalCaption(const QString &name)
{
    QString out;
    for (int i = 0; i < name.size(); ++i) {
        out += name.at(i);
        // A character outside the basic plane is one character made of two code units.
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            out += name.at(++i);
        out += QLatin1Char('\r');
    }
    return out;
}

int RowAfterDelete(int deleted, int remaining)
{
    // With 3 rows left, deleting row 2 selects 2 and deleting row 3 selects 2. With nothing left,
    // deleting row 0 gives -1.
    if (deleted < remaining)
        return deleted;
    if (deleted - 1 >= 0 && deleted - 1 < remaining)
        return deleted - 1;
    return -1;
}

qint64 TotalWinners(const QList<PrizeClass> &classes)
{
    qint64 total = 0;
    // The sum is kept in 64 bits, so many large per-class counts cannot overflow it.
    for (const PrizeClass &c : classes)
        total += c.rec.TotalNum;
    return total;
}

QString RunOpenWarning()
{
    return QStringLiteral("抽奖进行中，不能新增或移动奖项顺序\r但是您可以在进入下一奖项前修改奖项人数！\r"
                          "如果要重新开奖，请先点\"清除当前抽奖\"中止当前正在进行的抽奖，然后重新开奖。");
}

QString Tips()
{
    return QStringList(
        {QStringLiteral("1、开奖顺序由低到高依次抽出；"), QStringLiteral("2、抽奖开始后不能再增加奖项；"),
            QStringLiteral("3、某奖项在抽完后，进入下一奖项之前，可以临时增加人数；"),
            QStringLiteral("4、奖项中间如果需要临时增加奖项，请事先在奖项中增加一项"),
            QStringLiteral("   中奖数为0的奖项，待需要加奖时，修改此奖项即可！")})
        .join(QLatin1Char('\r'));
}

} // namespace ld::PrizeClasses
