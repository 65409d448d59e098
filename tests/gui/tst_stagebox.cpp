// The boxes of the draw screen in the show's look: what they show, where, and the keys that close
// them; and that they go through the message boxes' test seam like every other box.

#include "GuiTestMain.h"
#include "OperatorTexts.h"
#include "Widgets.h"
#include "dialogs/MessageBox.h"
#include "dialogs/StageBox.h"
#include "draw/DrawTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace ld;
using namespace ld::gui;
using namespace ld::test;

class TestStageBox : public QObject
{
    Q_OBJECT

private slots:
    void recordedInTheSeam();
    void showsTheTextAsWrittenCentred();
    void keysThatCloseIt_data();
    void keysThatCloseIt();
    void questionAnswers_data();
    void questionAnswers();

private:
    /// Shows a stage box for real and runs `check` on it once it is up; true when it closed.
    bool withBox(const QString &caption, const QString &text, const std::function<void(StageBox *)> &check);
    /// Runs `check` on the first stage box that comes up from now on (it is closed afterwards).
    void whenBoxShown(QTimer &poll, bool &checked, const std::function<void(StageBox *)> &check);
};

void TestStageBox::whenBoxShown(QTimer &poll, bool &checked, const std::function<void(StageBox *)> &check)
{
    connect(&poll, &QTimer::timeout, this, [&checked, check] {
        auto *box = qobject_cast<StageBox *>(QApplication::activeModalWidget());
        if (!box || checked)
            return;
        checked = true;
        check(box);
        // Whatever the check did, the box goes.
        if (box->isVisible())
            QTimer::singleShot(0, box, [box] { box->done(0); });
    });
    poll.start(10);
}

bool TestStageBox::withBox(const QString &caption, const QString &text, const std::function<void(StageBox *)> &check)
{
    MessageBox::setTestMode(false);
    auto restore = qScopeGuard([] { MessageBox::setTestMode(true); });
    bool checked = false;
    QTimer poll;
    whenBoxShown(poll, checked, check);
    MessageBox::stage(nullptr, caption, text);
    return checked;
}

void TestStageBox::recordedInTheSeam()
{
    MessageBox::setTestMode(true);
    MessageBox::clearHistory();
    MessageBox::stage(nullptr, DrawTexts::hintCaption(), QStringLiteral("抽奖全部结束"));
    MessageBox::information(nullptr, OperatorTexts::infoCaption(), QStringLiteral("当前未开始抽奖"));
    MessageBox::setNextAnswer(MessageBox::Ok);
    MessageBox::stage(nullptr, DrawTexts::presetCaption(), QStringLiteral("bingo"), MessageBox::Warning);
    const QList<MessageBox::Shown> shown = MessageBox::history();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].caption, DrawTexts::hintCaption());
    QCOMPARE(shown[0].text, QStringLiteral("抽奖全部结束"));
    QCOMPARE(shown[0].icon, MessageBox::Information);
    QCOMPARE(shown[0].buttons, int(MessageBox::Ok));
    QVERIFY(shown[0].stage);
    QVERIFY(!shown[1].stage);
    QVERIFY(shown[2].stage);
    QCOMPARE(shown[2].icon, MessageBox::Warning);

    // A question of the draw screen: recorded as a stage box with Yes and No; the queued answer
    // comes back, and without one the answer is No.
    MessageBox::clearHistory();
    MessageBox::setNextAnswer(MessageBox::Yes);
    QCOMPARE(MessageBox::stageQuestion(nullptr, DrawTexts::redrawCaption(), QStringLiteral("「p1」")), MessageBox::Yes);
    QCOMPARE(MessageBox::stageQuestion(nullptr, DrawTexts::redrawCaption(), QStringLiteral("「p2」")), MessageBox::No);
    const QList<MessageBox::Shown> asked = MessageBox::history();
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[0].stage);
    QCOMPARE(asked[0].caption, DrawTexts::redrawCaption());
    QCOMPARE(asked[0].icon, MessageBox::Question);
    QCOMPARE(asked[0].buttons, MessageBox::Yes | MessageBox::No);
    QCOMPARE(asked[0].defaultButton, MessageBox::Yes);
}

void TestStageBox::showsTheTextAsWrittenCentred()
{
    const QString text = QStringLiteral("bingo内的\"<b>王总</b>\"与抽奖名单不匹配\r(提醒：多一个空格)");
    const bool shown = withBox(DrawTexts::presetCaption(), text, [&](StageBox *box) {
        QCOMPARE(box->windowTitle(), DrawTexts::presetCaption());
        QVERIFY(box->isModal());
        QCOMPARE(child<QLabel>(box, "lblCaption")->text(), DrawTexts::presetCaption());
        auto *body = child<QLabel>(box, "lblText");
        QCOMPARE(body->text(), QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        QCOMPARE(body->textFormat(), Qt::PlainText);
        // Large text on a 1024 x 768 display or smaller; the box in the middle of the display.
        QCOMPARE(body->font().pixelSize(), StageBox::kTextPixels);
        QVERIFY(body->width() >= body->fontMetrics().horizontalAdvance(QStringLiteral("(提醒：多一个空格)")));
        const QPoint centre = box->screen()->geometry().center();
        QVERIFY(qAbs(box->geometry().center().x() - centre.x()) <= 1);
        QVERIFY(qAbs(box->geometry().center().y() - centre.y()) <= 1);
        QVERIFY(box->screen()->geometry().contains(box->geometry()));
    });
    QVERIFY(shown);
}

void TestStageBox::keysThatCloseIt_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
    QTest::newRow("another key") << int(Qt::Key_A) << false;
}

void TestStageBox::keysThatCloseIt()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    bool closedByKey = false;
    bool stayedOnRelease = false;
    bool stayedOnRepeat = false;
    const bool shown = withBox(DrawTexts::hintCaption(), DrawTexts::endMessage(), [&](StageBox *box) {
        // The release of a press made before the box came (the key that led to it) does nothing.
        QTest::keyRelease(box, Qt::Key(key));
        stayedOnRelease = box->isVisible();
        // Nor does a key held down: its repeats.
        QKeyEvent repeatPress(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QKeyEvent repeatRelease(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(box, &repeatPress);
        QApplication::sendEvent(box, &repeatRelease);
        stayedOnRepeat = box->isVisible();
        QTest::keyClick(box, Qt::Key(key));
        closedByKey = !box->isVisible();
    });
    QVERIFY(shown);
    QVERIFY(stayedOnRelease);
    QVERIFY(stayedOnRepeat);
    QCOMPARE(closedByKey, closes);
}

void TestStageBox::questionAnswers_data()
{
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer"); ///< NoButton: the box stays
    const int yes = MessageBox::Yes;
    const int no = MessageBox::No;
    QTest::newRow("Enter: the default, Yes") << yes << int(Qt::Key_Return) << yes;
    QTest::newRow("Space: the default, Yes") << yes << int(Qt::Key_Space) << yes;
    QTest::newRow("Enter: the default, No") << no << int(Qt::Key_Enter) << no;
    QTest::newRow("ESC: No") << yes << int(Qt::Key_Escape) << no;
    QTest::newRow("Y") << no << int(Qt::Key_Y) << yes;
    QTest::newRow("N") << yes << int(Qt::Key_N) << no;
    QTest::newRow("a pointer's page key: nothing") << yes << int(Qt::Key_PageDown) << int(MessageBox::NoButton);
}

void TestStageBox::questionAnswers()
{
    QFETCH(int, defaultButton);
    QFETCH(int, key);
    QFETCH(int, answer);
    MessageBox::setTestMode(false);
    auto restore = qScopeGuard([] { MessageBox::setTestMode(true); });
    bool checked = false;
    bool stayed = false;
    QString defaultName;
    QStringList buttons;
    QTimer poll;
    whenBoxShown(poll, checked, [&](StageBox *box) {
        for (const QPushButton *b : box->findChildren<QPushButton *>()) {
            buttons << b->text();
            if (b->isDefault())
                defaultName = b->objectName();
        }
        QTest::keyClick(box, Qt::Key(key));
        stayed = box->isVisible();
    });
    const MessageBox::Button got = MessageBox::stageQuestion(
        nullptr, DrawTexts::redrawCaption(), QStringLiteral("「p1」不在现场"), MessageBox::Button(defaultButton));
    QVERIFY(checked);
    QCOMPARE(buttons, QStringList({QStringLiteral("是"), QStringLiteral("否")}));
    QCOMPARE(defaultName, defaultButton == MessageBox::Yes ? QStringLiteral("btnYes") : QStringLiteral("btnNo"));
    if (answer == MessageBox::NoButton) {
        QVERIFY(stayed);
        QCOMPARE(got, MessageBox::No); // closed afterwards by the test
    } else {
        QVERIFY(!stayed);
        QCOMPARE(int(got), answer);
    }
}

LUCKYDRAW_GUI_TEST_MAIN(TestStageBox)
#include "tst_stagebox.moc"
