// Dates typed into the window's pickers as people type them, under the
// regional settings the program runs with (Brazilian, and American in the
// .en_US run, where the month comes first).
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "app/date_time_picker.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "app/spin_edit.h"

namespace {

bool MonthComesFirst() {
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    return format.indexOf(QLatin1Char('M')) < format.indexOf(QLatin1Char('d'));
}

// 5 December 2026, typed over the picker's first part: with and without the
// leading zero and the separators.
QStringList TypingsOfTheFifthOfDecember() {
    if (MonthComesFirst()) return {"12/5/2026", "12/05/2026", "12052026"};
    return {"5/12/2026", "05/12/2026", "05122026"};
}

bool HasFocusIn(const QWidget *control) {
    QWidget *focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

class TypedDates : public ::testing::Test {
protected:
    void SetUp() override {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Tabs from the control before the picker into it, as a person would;
    // the picker then has its first part selected.
    void TabInto(QWidget *before, TDateTimePicker *picker) {
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(HasFocusIn(picker));
    }

    TForm1 form{[] { return QDate(2024, 2, 17); }};
};

TEST_F(TypedDates, SeparatorsMoveToTheNextPartAndTabLeavesInTheWindowsOrder) {
    ASSERT_EQ(form.dtp1->displayFormat().at(0), MonthComesFirst() ? QLatin1Char('M') : QLatin1Char('d'));
    struct Picker {
        TDateTimePicker *picker;
        QWidget *before;  // in tab order
        QWidget *after;   // Shift+Tab there comes back, but for the grid, which keeps it
        QTime timeOfDay;
    };
    const Picker pickers[] = {
        {form.dtp1, form.EdtLocalPassword, form.se1, QTime(0, 0)},
        {form.dtp2, form.btn1, form.DBGridEx1, QTime(23, 59, 59, 999)},
    };
    for (const Picker &p : pickers) {
        for (const QString &typing : TypingsOfTheFifthOfDecember()) {
            SCOPED_TRACE(p.picker->objectName().toStdString() + " " + typing.toStdString());
            p.picker->SetDateTime(EncodeDate(QDate(2024, 2, 1)) + EncodeTime(p.timeOfDay));
            TabInto(p.before, p.picker);

            QTest::keyClicks(QApplication::focusWidget(), typing);
            EXPECT_TRUE(HasFocusIn(p.picker));
            EXPECT_EQ(p.picker->date(), QDate(2026, 12, 5));
            EXPECT_EQ(p.picker->DateTime(), EncodeDate(QDate(2026, 12, 5)) + EncodeTime(p.timeOfDay));
            EXPECT_EQ(form.se1->text(), QStringLiteral("0"));

            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(HasFocusIn(p.after));
            if (p.after == form.DBGridEx1) continue;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            EXPECT_TRUE(HasFocusIn(p.picker));
            EXPECT_EQ(p.picker->date(), QDate(2026, 12, 5));
        }
    }
}

TEST_F(TypedDates, AnyCharacterThatIsNoDigitMovesOnAndTheLastPartKeepsIt) {
    // After a part that took one digit and waits for a second, a separator of
    // any kind ends it; in the last part a separator goes nowhere.
    const QString typing = MonthComesFirst() ? QStringLiteral("1-2 2030.") : QStringLiteral("2-1 2030.");
    form.dtp1->SetDateTime(EncodeDate(QDate(2024, 2, 17)));
    TabInto(form.EdtLocalPassword, form.dtp1);
    QTest::keyClicks(QApplication::focusWidget(), typing);
    EXPECT_EQ(form.dtp1->date(), QDate(2030, 1, 2));
    EXPECT_TRUE(HasFocusIn(form.dtp1));
    EXPECT_EQ(form.se1->text(), QStringLiteral("0"));
}

}  // namespace
