#pragma once

#include <QString>

namespace ld {

/// The texts of the draw that the window shows on the engine's behalf.
namespace DrawTexts {

inline QString helpText()
{
    return QStringLiteral("①  退出当前抽奖界面：按ESC键\r②  开始或结束抽奖请按：空格键、回车键、上下翻页键\r"
                          "     激光笔翻页键均可");
}
inline QString hintCaption()
{
    return QStringLiteral("提示");
} ///< help box, end of run, ESC refused
inline QString presetCaption()
{
    return QStringLiteral("提醒");
} ///< preset line mismatches
inline QString errorCaption()
{
    return QStringLiteral("错误");
} ///< a stop that could not be recorded
inline QString startCaption()
{
    return QStringLiteral("开始");
} ///< btnStart while idle
inline QString stopCaption()
{
    return QStringLiteral("停止");
} ///< btnStart while rolling
inline QString endMessage()
{
    return QStringLiteral("抽奖全部结束，按\"ESC\"键退出");
}
inline QString endClassName()
{
    return QStringLiteral("抽奖结束");
}
inline QString escapeRefused()
{
    return QStringLiteral("抽奖进行中，请先停止抽奖");
}
inline QString stateRunning(const QString &className, int drawn)
{
    return QStringLiteral("抽奖中...,当前奖项:\"") + className + QStringLiteral("\",已抽出") + QString::number(drawn)
        + QStringLiteral("人");
}
inline QString stateEnded()
{
    return QStringLiteral("抽奖结束，可开始新一轮抽奖");
}
inline QString stateNotStarted()
{
    return QStringLiteral("当前尚未开始抽奖");
}
inline QString mainStartCaption()
{
    return QStringLiteral("开始当前抽奖");
}
inline QString shortOfCandidates(int drawn, int due)
{
    return QStringLiteral("可抽取的照片不够了：本次只抽出") + QString::number(drawn) + QStringLiteral("人，应抽")
        + QString::number(due) + QStringLiteral("人。");
}
/// A Start refused: nobody can be drawn for the current class any more.
inline QString nobodyLeft()
{
    return QStringLiteral("已没有可抽取的照片：照片都已中奖，或已留给其他奖项的预定中奖人，"
                          "本奖项无法继续抽取。请按ESC键退出。");
}
inline QString recordFailed(const QString &error)
{
    return QStringLiteral("中奖结果保存失败，本次停止不算数，请检查数据库文件后重新开始。\r") + error;
}
inline QString runNotCreated()
{
    return QStringLiteral("无法在数据库中新建本轮抽奖，抽奖结果将无法保存。请检查数据库文件。");
}
inline QString absentMark()
{
    return QStringLiteral("（弃奖）");
} ///< after a winner who gave up the prize: winners list, results, exports
inline QString redrawCaption()
{
    return QStringLiteral("弃奖确认");
}
inline QString redrawQuestion(const QString &name)
{
    return QStringLiteral("「") + name + QStringLiteral("」不在现场，弃奖并重新抽取一人？");
}
inline QString redrawNotAWinner()
{
    return QStringLiteral(
        "只有刚抽出、还在屏幕上的中奖者才能弃奖重抽：请在停止抽奖之后、下一次开始之前点击中奖者的照片。");
}
inline QString redrawNobodyLeft(const QString &name)
{
    return QStringLiteral("已经没有可以重新抽取的人了，「") + name + QStringLiteral("」的中奖结果保持不变。");
}
inline QString redrawRowGone()
{
    return QStringLiteral("数据库中找不到这位中奖者的记录。");
}
inline QString redrawFailed(const QString &error)
{
    return QStringLiteral("弃奖结果保存失败，中奖结果保持不变，请检查数据库文件。\r") + error;
}

} // namespace DrawTexts

} // namespace ld
