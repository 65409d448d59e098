// The wording of the program's texts for the operator, each against its literal: the one place a
// test writes them out. Every other test compares with the program's constant.

#include "activity/PrizeClasses.h"
#include "draw/DrawDisplay.h"
#include "draw/DrawTexts.h"
#include "startup/AppInfo.h"

#include <QtTest>

using namespace ld;

// Checks each operator-facing text against its literal wording, one data row per text.
class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    void wording_data();
    void wording();
};

// Each row pairs a text produced by the program with the exact string it must equal, including
// full-width punctuation and the \r line breaks.
void TestTexts::wording_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The draw screen and its boxes.
    QTest::newRow("help") << DrawTexts::helpText()
                          << QStringLiteral(
                                 "①  退出当前抽奖界面：按ESC键\r②  开始或结束抽奖请按：空格键、回车键、上下翻页键\r"
                                 "     激光笔翻页键均可");
    QTest::newRow("hint caption") << DrawTexts::hintCaption() << QStringLiteral("提示");
    QTest::newRow("preset caption") << DrawTexts::presetCaption() << QStringLiteral("提醒");
    QTest::newRow("error caption") << DrawTexts::errorCaption() << QStringLiteral("错误");
    QTest::newRow("start") << DrawTexts::startCaption() << QStringLiteral("开始");
    QTest::newRow("stop") << DrawTexts::stopCaption() << QStringLiteral("停止");
    QTest::newRow("end of run") << DrawTexts::endMessage() << QStringLiteral("抽奖全部结束，按\"ESC\"键退出");
    QTest::newRow("end class name") << DrawTexts::endClassName() << QStringLiteral("抽奖结束");
    QTest::newRow("ESC refused") << DrawTexts::escapeRefused() << QStringLiteral("抽奖进行中，请先停止抽奖");
    // The first argument is the number drawn this time and the second the number required, in that
    // order in the sentence.
    QTest::newRow("short of candidates") << DrawTexts::shortOfCandidates(3, 5)
                                         << QStringLiteral("可抽取的照片不够了：本次只抽出3人，应抽5人。");
    QTest::newRow("nobody left") << DrawTexts::nobodyLeft()
                                 << QStringLiteral("已没有可抽取的照片：照片都已中奖，或已留给其他奖项的预定中奖人，"
                                                   "本奖项无法继续抽取。请按ESC键退出。");
    // The reason passed in is appended after a \r, unchanged.
    QTest::newRow("record failed") << DrawTexts::recordFailed(QStringLiteral("disk full"))
                                   << QStringLiteral("中奖结果保存失败，本次停止不算数，请检查数据库文件后重新开始。\r"
                                                     "disk full");
    QTest::newRow("run not created") << DrawTexts::runNotCreated()
                                     << QStringLiteral(
                                            "无法在数据库中新建本轮抽奖，抽奖结果将无法保存。请检查数据库文件。");

    // A winner who is not in the hall.
    QTest::newRow("absent mark") << DrawTexts::absentMark() << QStringLiteral("（弃奖）");
    QTest::newRow("redraw caption") << DrawTexts::redrawCaption() << QStringLiteral("弃奖确认");
    // The name given is placed inside the 「」 corner brackets.
    QTest::newRow("redraw question") << DrawTexts::redrawQuestion(QStringLiteral("王总"))
                                     << QStringLiteral("「王总」不在现场，弃奖并重新抽取一人？");
    QTest::newRow("redraw of no winner")
        << DrawTexts::redrawNotAWinner()
        << QStringLiteral(
               "只有刚抽出、还在屏幕上的中奖者才能弃奖重抽：请在停止抽奖之后、下一次开始之前点击中奖者的照片。");
    // The same bracketed name appears here, in the message telling that the result stays as it
    // was.
    QTest::newRow("redraw with nobody left") << DrawTexts::redrawNobodyLeft(
        QStringLiteral("王总")) << QStringLiteral("已经没有可以重新抽取的人了，「王总」的中奖结果保持不变。");
    QTest::newRow("redraw row gone") << DrawTexts::redrawRowGone()
                                     << QStringLiteral("数据库中找不到这位中奖者的记录。");
    // Like recordFailed, the reason follows a \r after the fixed sentence.
    QTest::newRow("redraw failed") << DrawTexts::redrawFailed(QStringLiteral(
        "disk full")) << QStringLiteral("弃奖结果保存失败，中奖结果保持不变，请检查数据库文件。\rdisk full");

    // The main window's state line and Start button as the draw leaves them.
    QTest::newRow("state running") << DrawTexts::stateRunning(QStringLiteral("三等奖"), 3)
                                   << QStringLiteral("抽奖中...,当前奖项:\"三等奖\",已抽出3人");
    QTest::newRow("state ended") << DrawTexts::stateEnded() << QStringLiteral("抽奖结束，可开始新一轮抽奖");
    QTest::newRow("state not started") << DrawTexts::stateNotStarted() << QStringLiteral("当前尚未开始抽奖");
    QTest::newRow("main start") << DrawTexts::mainStartCaption() << QStringLiteral("开始当前抽奖");

    // The main window.
    QTest::newRow("class list during a run")
        << PrizeClasses::RunOpenWarning()
        << QStringLiteral("抽奖进行中，不能新增或移动奖项顺序\r但是您可以在进入下一奖项前修改奖项人数！\r"
                          "如果要重新开奖，请先点\"清除当前抽奖\"中止当前正在进行的抽奖，然后重新开奖。");
    QTest::newRow("display of the main window")
        << DrawDisplay::mainWindowLabel() << QStringLiteral("0: 主窗口所在的屏幕");
    // The display number passed in leads the label, followed by a colon and a space.
    QTest::newRow("display not connected")
        << DrawDisplay::goneLabel(5) << QStringLiteral("5: 未连接（用主窗口所在的屏幕）");

    // The program's names.
    QTest::newRow("application title") << AppInfo::AppTitle << QStringLiteral("澄野软件");
    QTest::newRow("main caption") << AppInfo::MainCaption << QStringLiteral("澄野照片抽奖软件 V8.3");
    QTest::newRow("product name") << AppInfo::ProductName << QStringLiteral("澄野照片抽奖软件V8.3");
}

// QCOMPARE is exact, so any change in spacing, punctuation or line breaks fails the row.
void TestTexts::wording()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// Only strings are compared, so no application object is created.
QTEST_APPLESS_MAIN(TestTexts)
#include "tst_texts.moc"
