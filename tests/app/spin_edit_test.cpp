/*
 * Checks how a TSpinEdit reads its text, steps, filters keys and takes pasted text. The first test
 * calls the static reader alone; the others share a fixture that shows a box and then drive it
 * with simulated keys and clicks or direct calls. Text and Value() are checked separately because
 * they can differ: the box may hold text that is no 32-bit integer, and Value() is then 0. Typing
 * is filtered key by key, while SetText and pasting can put in what typing would refuse.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

#include "app/spin_edit.h"

namespace {

TEST(SpinEditValue, IsTheTextReadAsA32BitDecimalIntegerElseZero) {
    // The limits are tried from both sides: 2147483647 is read as it is, and one more gives 0,
    // neither wrapped nor clamped. A bad character spoils the whole text, so "1,5" reads 0 and not
    // 1. The lowest value is written as a subtraction because 2147483648 does not fit an int
    // literal.
    const std::pair<const char *, int> cases[] = {
        {"0", 0},
        {"7", 7},
        {"+7", 7},
        {"-3", -3},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999999", 0},
        {"", 0},
        {"-", 0},
        {"+", 0},
        {"1,5", 0},
        {"1.5", 0},
        {"+-1", 0},
        {"1-", 0},
        {" 1", 0},
        {"abc", 0},
        {"\u0661", 0},  // an Arabic-Indic digit is no decimal digit here
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(TSpinEdit::ReadInteger(QString::fromUtf8(text)), value) << text;
}

class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.show();
        box.activateWindow();
        box.setFocus();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // box that never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    }
    // GoogleTest builds a new fixture for each test, so text or selection left by one does not
    // reach the next.
    TSpinEdit box;
};

TEST_F(SpinEditTest, StartsAtZeroAndStepsByOneWithoutBounds) {
    EXPECT_EQ(box.text(), QStringLiteral("0"));
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.text(), QStringLiteral("1"));
    QTest::keyClick(&box, Qt::Key_Down);
    QTest::keyClick(&box, Qt::Key_Down);
    // From 1, two steps down pass through 0 to -1: zero is no lower bound.
    EXPECT_EQ(box.text(), QStringLiteral("-1"));
    EXPECT_EQ(box.Value(), -1);

    // From a text that reads 0 the arrows start at 0.
    box.SetText(QStringLiteral("1,5"));
    box.stepBy(1);
    EXPECT_EQ(box.text(), QStringLiteral("1"));
    box.SetText(QStringLiteral("-"));
    box.stepBy(-1);
    EXPECT_EQ(box.text(), QStringLiteral("-1"));

    // Past the 32-bit range the text stands and reads 0.
    box.SetValue(2147483647);
    box.stepBy(1);
    // The step itself does not overflow: 2147483647 + 1 is shown in full, though Value() cannot
    // return it.
    EXPECT_EQ(box.text(), QStringLiteral("2147483648"));
    EXPECT_EQ(box.Value(), 0);

    // Asked while the text is past the 32-bit range: even there both directions stay enabled.
    EXPECT_EQ(box.stepEnabled(), QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled);
}

TEST_F(SpinEditTest, TheUpArrowButtonSteps) {
    box.resize(63, 26);
    QStyleOptionSpinBox option;
    // The option is filled by hand because QAbstractSpinBox keeps initStyleOption protected. The
    // style works out both arrow rectangles from it, so the clicks need no fixed pixel positions.
    option.initFrom(&box);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect up = box.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &box);
    const QRect down = box.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, &box);
    QTest::mouseClick(&box, Qt::LeftButton, {}, up.center());
    EXPECT_EQ(box.text(), QStringLiteral("1"));
    QTest::mouseClick(&box, Qt::LeftButton, {}, down.center());
    QTest::mouseClick(&box, Qt::LeftButton, {}, down.center());
    EXPECT_EQ(box.text(), QStringLiteral("-1"));

    // Held down, the arrows repeat first after 400 ms, then every 100 ms.
    EXPECT_EQ(box.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, &option, &box), 400);
    EXPECT_EQ(box.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, &option, &box), 100);
}

TEST_F(SpinEditTest, TypingTakesDigitsSignsAndTheDecimalSeparatorOnly) {
    struct Case {
        Qt::Key key;
        QString typed;
        bool accepted;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    // The comma is the separator accepted here and the period is refused. Return and Enter carry
    // the text "\r" and count as refused, unlike Backspace and Delete further down.
    const Case cases[] = {
        {Qt::Key_1, "1", true},
        {Qt::Key_9, "9", true},
        {Qt::Key_Plus, "+", true},
        {Qt::Key_Minus, "-", true},
        {Qt::Key_Comma, ",", true},
        {Qt::Key_Period, ".", false},
        {Qt::Key_A, "a", false},
        {Qt::Key_Space, " ", false},
        {Qt::Key_Slash, "/", false},
        {Qt::Key_Return, "\r", false},
        {Qt::Key_Enter, "\r", false},
        {Qt::Key_E, "e", false},
        // A letter typed with a modifier held is still a letter.
        {Qt::Key_A, "a", false, Qt::AltModifier},
        {Qt::Key_A, "a", false, Qt::MetaModifier},
        {Qt::Key_A, "a", false, Qt::ControlModifier | Qt::AltModifier},
        {Qt::Key_Q, "@", false, Qt::ControlModifier | Qt::AltModifier},  // AltGr on some layouts
        {Qt::Key_5, "5", true, Qt::AltModifier},
    };
    QSignalSpy refused(&box, &TSpinEdit::KeyRefused);
    for (const Case &c : cases) {
        // Each case starts from "1" with the cursor at its end, so an accepted 9 gives "19", while
        // a refused key leaves "1" and emits KeyRefused once.
        box.SetText(QStringLiteral("1"));
        box.findChild<QLineEdit *>()->end(false);
        refused.clear();
        // Building the event by hand lets key, modifiers and text be combined freely, such as
        // Key_Q with the text "@".
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.typed);
        QApplication::sendEvent(&box, &press);
        EXPECT_EQ(box.text(), c.accepted ? u'1' + c.typed : QStringLiteral("1")) << c.typed.toStdString();
        EXPECT_EQ(refused.count(), c.accepted ? 0 : 1) << c.typed.toStdString();
    }

    // Shortcuts that type no text still work: Ctrl+A selects, then a digit replaces.
    box.SetText(QStringLiteral("123"));
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_7);
    EXPECT_EQ(box.text(), QStringLiteral("7"));

    // Control keys edit as usual.
    box.SetText(QStringLiteral("123"));
    box.findChild<QLineEdit *>()->end(false);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    // X11 gives Delete the text DEL (0x7f): still a control key.
    box.findChild<QLineEdit *>()->home(false);
    refused.clear();
    // The cursor stands before "12", so Delete takes the 1 and leaves "2".
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(&box, &del);
    EXPECT_EQ(box.text(), QStringLiteral("2"));
    EXPECT_EQ(refused.count(), 0);
}

TEST_F(SpinEditTest, PasteTakesAnyTextThatThenReadsZero) {
    QApplication::clipboard()->setText(QStringLiteral("bico 7"));
    // Emptied first, so that the pasted text stands alone and is not joined to the initial "0".
    box.SetText(QString());
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("bico 7"));
    EXPECT_EQ(box.Value(), 0);

    // Leaving the box keeps the text as it stands.
    box.clearFocus();
    // Losing focus must not turn unreadable text into "0", even though Value() is 0.
    EXPECT_EQ(box.text(), QStringLiteral("bico 7"));
}

}  // namespace
