#pragma once

// The program's own texts that it writes in place, without a constant of its own: each is written
// here once, in the operator's wording, and the tests compare what the program shows with it.
// Texts that have a constant in the program (DrawTexts, AppInfo, ...) are used through that
// constant; tst_texts holds their wording.

#include <QString>

namespace ld::test::OperatorTexts {

// Captions of the main window's and the dialogs' boxes.
inline QString errorCaption()
{
    return QStringLiteral("错误");
}
inline QString warningCaption()
{
    return QStringLiteral("警告");
}
inline QString infoCaption()
{
    return QStringLiteral("信息");
}
inline QString hintCaption()
{
    return QStringLiteral("提示");
}
inline QString confirmCaption()
{
    return QStringLiteral("确认");
}
/// The box (and the progress) of the check before the draw opens.
inline QString rehearsalCaption()
{
    return QStringLiteral("开始抽奖前的检查");
}

// The main window's state line and Start button.
inline QString stateNoRun()
{
    return QStringLiteral("当前尚未开始新抽奖");
}
inline QString continueCaption()
{
    return QStringLiteral("继续当前抽奖");
}

// The main window's refusals and notes.
inline QString noClassesRefusal()
{
    return QStringLiteral("没有设置任何奖项，请先添加奖项");
}
inline QString noPhotoFolderRefusal()
{
    return QStringLiteral("没有设置抽奖照片");
}
inline QString nothingToClear()
{
    return QStringLiteral("当前未开始抽奖，不需要清除");
}

// The animation chooser and the checks of files.
inline QString chooseAnimation()
{
    return QStringLiteral("请选择中奖动画");
}
inline QString flashFilter()
{
    return QStringLiteral("Flash文件(*.swf)");
}
/// The verdict on a file without a byte, from the check before the draw and the import of a movie.
inline QString emptyFile()
{
    return QStringLiteral("文件是空的");
}

} // namespace ld::test::OperatorTexts
