// Dates typed into the window's pickers as people type them, under the
// regional settings the program runs with (Brazilian, and American in the
// .en_US run, where the month comes first).
#include <gtest/gtest.h>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "app/date_time_picker.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "app/list_status_line.h"
#include "app/spin_edit.h"
#include "modal_answerer.h"

namespace {

// Compares where the first M and the first d stand in the short format: "dd/MM/yyyy" has them at 3
// and 0, which gives false, and "M/d/yy" at 0 and 2, which gives true.
bool MonthComesFirst() {
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    return format.indexOf(QLatin1Char('M')) < format.indexOf(QLatin1Char('d'));
}

// 5 December 2026, typed over the picker's first part: with and without the
// leading zero and the separators.
QStringList TypingsOfTheFifthOfDecember() {
    // Without separators a part ends by being full, so the third typing needs two digits for both
    // day and month.
    if (MonthComesFirst()) return {"12/5/2026", "12/05/2026", "12052026"};
    return {"5/12/2026", "05/12/2026", "05122026"};
}

// Counts focus on a child as focus on the control, since a picker or spin box may leave the keys
// to its inner edit. False when nothing has the focus.
bool HasFocusIn(const QWidget *control) {
    QWidget *focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

// Gives each test its own form, shown and active. Keys are sent to the focused widget rather than
// to a named one, so a test notices when the focus goes astray.
class TypedDates : public ::testing::Test {
protected:
    void SetUp() override {
        form.show();
        form.activateWindow();
        // Without an active window focusWidget() may be null. A fatal failure here keeps the test
        // body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Tabs from the control before the picker into it, as a person would;
    // the picker then has its first part selected.
    void TabInto(QWidget *before, TDateTimePicker *picker) {
        // `before` must come directly before the picker in the tab order, as a single Tab is sent.
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(HasFocusIn(picker));
    }

    // The callable returns one fixed date, so what the form takes from it does not change with the
    // day of the run.
    TForm1 form{[] { return QDate(2024, 2, 17); }};
};

// Types the same date in three spellings into both pickers, and checks the date, the time of day
// kept beside it, and where Tab and Shift+Tab lead.
TEST_F(TypedDates, SeparatorsMoveToTheNextPartAndTabLeavesInTheWindowsOrder) {
    ASSERT_EQ(form.dtp1->displayFormat().at(0), MonthComesFirst() ? QLatin1Char('M') : QLatin1Char('d'));
    struct Picker {
        TDateTimePicker *picker;
        QWidget *before;  // in tab order
        QWidget *after;   // Shift+Tab there comes back, but for the grid, which keeps it
        QTime timeOfDay;
    };
    // The two times are the first and the last millisecond of a day, so a typed date that reset
    // the time would show in at least one picker.
    const Picker pickers[] = {
        {form.dtp1, form.EdtLocalPassword, form.se1, QTime(0, 0)},
        {form.dtp2, form.btn1, form.DBGridEx1, QTime(23, 59, 59, 999)},
    };
    for (const Picker &p : pickers) {
        for (const QString &typing : TypingsOfTheFifthOfDecember()) {
            SCOPED_TRACE(p.picker->objectName().toStdString() + " " + typing.toStdString());
            // Set back for each typing, so that a typing without effect cannot pass on the date
            // left by the one before.
            p.picker->SetDateTime(EncodeDate(QDate(2024, 2, 1)) + EncodeTime(p.timeOfDay));
            TabInto(p.before, p.picker);

            QTest::keyClicks(QApplication::focusWidget(), typing);
            // Neither a separator nor a part filled by its last digit may carry the focus out of
            // the picker.
            EXPECT_TRUE(HasFocusIn(p.picker));
            EXPECT_EQ(p.picker->date(), QDate(2026, 12, 5));
            EXPECT_EQ(p.picker->DateTime(), EncodeDate(QDate(2026, 12, 5)) + EncodeTime(p.timeOfDay));
            // se1 follows dtp1 in the tab order, so digits that ran on past the picker would
            // change its 0.
            EXPECT_EQ(form.se1->text(), QStringLiteral("0"));

            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(HasFocusIn(p.after));
            if (p.after == form.DBGridEx1) continue;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            EXPECT_TRUE(HasFocusIn(p.picker));
            // Leaving and coming back must not alter the date.
            EXPECT_EQ(p.picker->date(), QDate(2026, 12, 5));
        }
    }
}

// Day first, "2-1 2030." goes like this: 2 is the day, the dash ends it, 1 is the month, the blank
// ends it, 2030 is the year, and the full stop changes nothing. Month first, the leading "1-2"
// gives the same 2 January.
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

// A date typed day first under Brazilian settings, month first under American ones.
QString Typed(int day, int month, const QString &year) {
    // No zeros are added: day 5 and month 11 of 2025 give "5/11/2025" or "11/5/2025".
    return MonthComesFirst() ? QStringLiteral("%1/%2/%3").arg(month).arg(day).arg(year)
                             : QStringLiteral("%1/%2/%3").arg(day).arg(month).arg(year);
}

QLineEdit *EditOf(TDateTimePicker *picker) {
    return picker->findChild<QLineEdit *>();
}

// Where a click puts the cursor at `position` of the edit's text.
QPoint PointAtCursorPosition(QLineEdit *edit, int position) {
    const int y = edit->height() / 2;
    // Goes from left to right along the middle of the edit. The first x that maps to the position
    // lies on the border with the one before, so the point returned is a pixel further in.
    for (int x = 0; x < edit->width(); ++x)
        if (edit->cursorPositionAt(QPoint(x, y)) == position) return QPoint(x + 1, y);
    // Marks the test as failed without ending it, so a point must still be returned.
    ADD_FAILURE() << "no point for position " << position;
    return QPoint(0, y);
}

// Clicks into the first part and then into the year, and checks that typing replaces the part
// clicked instead of adding digits to it.
TEST_F(TypedDates, AClickSelectsThePartUnderThePointerSoThatTypingReplacesIt) {
    form.dtp1->SetDateTime(EncodeDate(QDate(2026, 1, 5)));
    QLineEdit *edit = EditOf(form.dtp1);
    ASSERT_NE(edit, nullptr);
    form.edtLocalHostName->setFocus();
    // One click between the first part's two digits, from another box.
    QTest::mouseClick(edit, Qt::LeftButton, {}, PointAtCursorPosition(edit, 1));
    ASSERT_TRUE(HasFocusIn(form.dtp1));
    // The text up to the first character that is no digit, whichever part the locale puts first.
    const QString firstPart = edit->text().section(QRegularExpression(QStringLiteral("\\D")), 0, 0);
    EXPECT_EQ(edit->selectedText(), firstPart);

    // The click selected one part, yet a whole date can be typed: the separators lead on to the
    // other two.
    QTest::keyClicks(QApplication::focusWidget(), Typed(20, 12, QStringLiteral("2026")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.dtp1->date(), QDate(2026, 12, 20));

    // A click on the year selects the year.
    form.edtLocalHostName->setFocus();
    // One position before the end of the text lies inside the year, which is the last part in both
    // orders.
    QTest::mouseClick(edit, Qt::LeftButton, {}, PointAtCursorPosition(edit, edit->text().size() - 1));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2031"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The year alone has changed; the 20th of December typed before is kept.
    EXPECT_EQ(form.dtp1->date(), QDate(2031, 12, 20));
}

TEST_F(TypedDates, TwoDigitYearsReadAsTheWindowsPickerReadsThem) {
    struct Case {
        const char *year;
        int expected;
    };
    // 00 to 49 belong to the 2000s and 50 to 99 to the 1900s, so 49 and 50 stand on either side of
    // the border. A single 7 is read like 07.
    const Case cases[] = {{"27", 2027}, {"00", 2000}, {"49", 2049}, {"50", 1950}, {"99", 1999}, {"7", 2007}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year);
        form.dtp1->SetDateTime(EncodeDate(QDate(2024, 2, 1)));
        TabInto(form.EdtLocalPassword, form.dtp1);
        QTest::keyClicks(QApplication::focusWidget(), Typed(1, 1, QString::fromLatin1(c.year)));
        // Two digits might be the start of a four-digit year, so the result is read after the part
        // is left.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The first of January is typed alike in both orders, so the year is all that can differ.
        EXPECT_EQ(form.dtp1->date(), QDate(c.expected, 1, 1));
        EXPECT_TRUE(form.dtp1->RefusedText().isEmpty());
    }
}

// Types 31 February with a long and a short year. The picker must let the focus go, keep the text
// and mark it as refused, and btn1 must then answer with an error instead of starting work.
TEST_F(TypedDates, ADateThatDoesNotExistStaysAsTypedAndIsRefused) {
    // Differs from the "localhost" still expected in ZConnection after the click, so a connection
    // set up from these boxes would show there.
    form.edtLocalHostName->setText(QStringLiteral("127.0.0.1"));
    form.edtLocalPort->setText(QStringLiteral("1"));
    for (const QString &year : {QStringLiteral("2026"), QStringLiteral("26")}) {
        SCOPED_TRACE(year.toStdString());
        form.activateWindow();  // back from the error box
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.dtp1->SetDateTime(EncodeDate(QDate(2026, 1, 5)));
        TabInto(form.EdtLocalPassword, form.dtp1);
        if (MonthComesFirst()) {
            // Month first, the picker itself moves past a day February
            // cannot have: so the 31st of January, then February over it.
            QTest::keyClicks(QApplication::focusWidget(), Typed(31, 1, year));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::mouseClick(EditOf(form.dtp1), Qt::LeftButton, {},
                              PointAtCursorPosition(EditOf(form.dtp1), 0));
            // Position 0 lies in the month here, and the click selected it, so the 2 replaces the
            // 1 and the 31 stays.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        } else {
            QTest::keyClicks(QApplication::focusWidget(), Typed(31, 2, year));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // A refused date does not hold the focus back; it is reported later, by the button.
        EXPECT_TRUE(HasFocusIn(form.se1));

        // Never the 28th, never the old date shown as if typed.
        const QString shown = EditOf(form.dtp1)->text();
        EXPECT_TRUE(shown.contains(QStringLiteral("31"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("28"))) << shown.toStdString();
        EXPECT_EQ(form.dtp1->RefusedText(), shown);
        EXPECT_EQ(EditOf(form.dtp1)->palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_FALSE(form.dtp1->toolTip().isEmpty());

        // Made before the click, because a modal box would hold mouseClick until somebody answers
        // it.
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        // Fatal, since the next check reads the first entry.
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].text,
                  QStringLiteral("Data: %1 não é uma data que existe; corrija o dia ou o mês.").arg(shown));
        EXPECT_EQ(form.ZConnection.HostName, QStringLiteral("localhost"));  // nothing connected
        // Neither the click nor the message may correct the text behind the user's back.
        EXPECT_EQ(EditOf(form.dtp1)->text(), shown);
    }
    // Mended, it is taken.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TabInto(form.EdtLocalPassword, form.dtp1);
    QTest::keyClicks(QApplication::focusWidget(), Typed(28, 2, QStringLiteral("2026")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.dtp1->date(), QDate(2026, 2, 28));
    EXPECT_TRUE(form.dtp1->RefusedText().isEmpty());
    // The red must go together with the refusal, or a valid date would still look wrong.
    EXPECT_NE(EditOf(form.dtp1)->palette().color(QPalette::Text), QColor(Qt::red));
}

// Six ways of selecting, four dates and two spellings make 48 rounds, all from the same starting
// date.
TEST_F(TypedDates, TypingOverASelectionGivesTheWholeDateTyped) {
    // From 20/09/2025: Ctrl+A, a click on any part, Tab or Shift+Tab in, then
    // a whole date typed, with and without the leading zeros.
    QLineEdit *edit = EditOf(form.dtp1);
    struct Way {
        const char *name;
        std::function<void()> select;
    };
    const Way ways[] = {
        {"Ctrl+A",
         [&] {
             form.dtp1->setFocus(Qt::TabFocusReason);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
             // A fatal failure inside these callables leaves the callable alone; the round goes on
             // and its own checks follow.
             ASSERT_EQ(edit->selectedText(), edit->text());
         }},
        {"click on the first part",
         [&] {
             // The focus is put elsewhere first, so that the click is what brings it into the
             // picker.
             form.edtLocalHostName->setFocus();
             QTest::mouseClick(edit, Qt::LeftButton, {}, PointAtCursorPosition(edit, 1));
         }},
        {"click on the second part",
         [&] {
             form.edtLocalHostName->setFocus();
             // In 20/09/2025 position 4 falls between the 0 and the 9 of the month.
             QTest::mouseClick(edit, Qt::LeftButton, {}, PointAtCursorPosition(edit, 4));
         }},
        {"click on the year",
         [&] {
             form.edtLocalHostName->setFocus();
             QTest::mouseClick(edit, Qt::LeftButton, {},
                               PointAtCursorPosition(edit, edit->text().size() - 1));
         }},
        {"Tab", [&] { TabInto(form.EdtLocalPassword, form.dtp1); }},
        {"Shift+Tab",
         [&] {
             // se1 is the control after dtp1, so one Shift+Tab from there goes back into it.
             form.se1->setFocus(Qt::TabFocusReason);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
             ASSERT_TRUE(HasFocusIn(form.dtp1));
         }},
    };
    struct Typing {
        int day, month;
        const char *year;
        QDate expected;
    };
    // Day and month swapped would still be a date in the last three (5 November would become 11
    // May), so a mix-up gives a wrong date rather than a refusal.
    const Typing typings[] = {
        {15, 9, "2025", QDate(2025, 9, 15)},
        {5, 11, "2025", QDate(2025, 11, 5)},
        {7, 10, "2025", QDate(2025, 10, 7)},
        {1, 12, "2026", QDate(2026, 12, 1)},
    };
    for (const Way &way : ways) {
        for (const Typing &t : typings) {
            for (bool zeros : {true, false}) {
                // With zeros the text has exactly the picker's display format; without them it is
                // the short form from Typed.
                const QString typed = zeros
                                          ? QLocale::system().toString(t.expected, form.dtp1->displayFormat())
                                          : Typed(t.day, t.month, QString::fromLatin1(t.year));
                SCOPED_TRACE(std::string(way.name) + " " + typed.toStdString());
                form.activateWindow();
                form.dtp1->SetDateTime(EncodeDate(QDate(2025, 9, 20)));
                way.select();
                QTest::keyClicks(QApplication::focusWidget(), typed);
                // Checked before and after Tab: the date must be complete as soon as it is typed,
                // and leaving must not change it.
                EXPECT_EQ(form.dtp1->date(), t.expected);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(form.dtp1->date(), t.expected);
                // Once left, the edit shows the display format even when the date was typed
                // without zeros.
                EXPECT_EQ(edit->text(), QLocale::system().toString(t.expected, form.dtp1->displayFormat()));
                EXPECT_TRUE(form.dtp1->RefusedText().isEmpty());
            }
        }
    }
}

// Types years over a valid date. Those outside the range must stay as typed, turn red and stop
// btn1 with a message, while both ends of the range are accepted.
TEST_F(TypedDates, AYearOutsideNineteenHundredToTwentyOneHundredIsRefusedAndNothingIsAnalysed) {
    form.edtLocalHostName->setText(QStringLiteral("127.0.0.1"));
    form.edtLocalPort->setText(QStringLiteral("1"));
    QLineEdit *edit = EditOf(form.dtp1);
    // 1899 and 2101 lie one year outside the range, 0112 has four digits but means the year 112,
    // and 202 has three digits and is not completed to a nearby year.
    for (const char *year : {"0112", "1899", "2101", "202"}) {
        SCOPED_TRACE(year);
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.dtp1->SetDateTime(EncodeDate(QDate(2025, 9, 20)));
        // The year clicked and typed over.
        form.edtLocalHostName->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton, {}, PointAtCursorPosition(edit, edit->text().size() - 1));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(year));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

        const QString shown = edit->text();
        // Compared as text, so that a lost leading zero in 0112 would be noticed.
        EXPECT_TRUE(shown.endsWith(QString::fromLatin1(year))) << shown.toStdString();
        EXPECT_EQ(form.dtp1->RefusedText(), shown);
        EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_EQ(form.dtp1->toolTip(), QStringLiteral("O ano de %1 está fora de 1900 a 2100.").arg(shown));

        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].text,
                  QStringLiteral("Data: o ano de %1 está fora de 1900 a 2100; corrija o ano.").arg(shown));
        EXPECT_EQ(form.ZConnection.HostName, QStringLiteral("localhost"));  // nothing connected
        // An empty status line shows that the click ended at the message.
        EXPECT_TRUE(form.StatusLine->text().isEmpty());                     // nothing analysed
    }
    // The edges are taken.
    for (const char *year : {"1900", "2100"}) {
        // For 1900 the edit still holds the text refused in the last round, so this also shows
        // that a valid year lifts a refusal.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.edtLocalHostName->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton, {}, PointAtCursorPosition(edit, edit->text().size() - 1));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(year));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(form.dtp1->date().year(), QString::fromLatin1(year).toInt());
        EXPECT_TRUE(form.dtp1->RefusedText().isEmpty());
    }
}

// Opens the calendar by both keys and picks a day in it, then walks through the parts with the
// arrow keys and types over the one reached.
TEST_F(TypedDates, F4AndAltDownOpenTheCalendarAndLeftRightMoveBetweenTheParts) {
    QLineEdit *edit = EditOf(form.dtp1);
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_F4, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.dtp1->SetDateTime(EncodeDate(QDate(2025, 9, 20)));
        TabInto(form.EdtLocalPassword, form.dtp1);
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCalendarWidget *calendar = form.dtp1->calendarWidget();
        ASSERT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->selectedDate(), QDate(2025, 9, 20));
        // The calendar takes the keys: the next day, picked with Enter.
        QWidget *keys = QApplication::focusWidget();
        // The arrow and Enter below are meant for the calendar; sent to the picker's edit they
        // would test something else.
        ASSERT_TRUE(keys && (keys == calendar || calendar->isAncestorOf(keys)));
        QTest::keyClick(keys, Qt::Key_Right);
        QTest::keyClick(keys, Qt::Key_Return);
        EXPECT_FALSE(calendar->isVisible());
        // One step to the right of the 20th is the 21st, so the date comes from the calendar and
        // not from the value set before.
        EXPECT_EQ(form.dtp1->date(), QDate(2025, 9, 21));
        EXPECT_TRUE(HasFocusIn(form.dtp1));
    }

    // Right and Left select the next and previous part, whole; the ends stay.
    TabInto(form.EdtLocalPassword, form.dtp1);
    // Split at the separators, whichever the locale uses. The three texts differ, so a selected
    // text tells which part is selected.
    const QStringList parts = edit->text().split(QRegularExpression(QStringLiteral("\\D")));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(edit->selectedText(), parts[0]);
    const Qt::Key moves[] = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                             Qt::Key_Left,  Qt::Key_Left,  Qt::Key_Left};
    // The index of the part after each move, starting from part 0: the third Right stays at 2 and
    // the third Left stays at 0.
    const int expected[] = {1, 2, 2, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), moves[i]);
        EXPECT_EQ(edit->selectedText(), parts[expected[i]]) << i;
    }
    // Typed over the part reached: the year.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2030"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The day and month picked in the calendar stay; typing replaced the year alone.
    EXPECT_EQ(form.dtp1->date(), QDate(2030, 9, 21));
}

// Two notches of the wheel over a control, as the platform sends them to the
// widget under the pointer.
void Wheel(QWidget *under, int notches) {
    const QPointF at = QPointF(under->rect().center());
    // Qt counts 120 units of angle for one notch, so two notches down are -240.
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Spontaneous, as from the window system: Qt then offers it to the
    // parents of a child that does not take it.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Passed to notify() directly, because sendEvent() would clear the spontaneous mark just set.
    QApplication::instance()->notify(under, &wheel);
}

// Turns the wheel over both controls while another box has the focus, where nothing may move, and
// then over each with the focus, where the value must change.
TEST_F(TypedDates, TheWheelChangesADateOrBicoOnlyWhileItHasTheFocus) {
    form.dtp2->SetDateTime(EncodeDate(QDate(2024, 2, 29)));
    form.edtLocalHostName->setFocus();
    // Sent to the inner edit, the widget that would be under the pointer, so the control has to
    // deal with an event aimed at its child.
    Wheel(EditOf(form.dtp2), -2);
    Wheel(form.se1->findChild<QLineEdit *>(), 2);
    EXPECT_EQ(form.dtp2->date(), QDate(2024, 2, 29));
    EXPECT_EQ(form.se1->Value(), 0);
    EXPECT_TRUE(HasFocusIn(form.edtLocalHostName));  // the wheel took no focus either

    // With the focus, the wheel steps them.
    form.se1->setFocus(Qt::TabFocusReason);
    Wheel(form.se1->findChild<QLineEdit *>(), 2);
    // Checks that the value moved, not by how much, so the size of a step is left open.
    EXPECT_NE(form.se1->Value(), 0);
    form.dtp2->setFocus(Qt::TabFocusReason);
    Wheel(EditOf(form.dtp2), -1);
    EXPECT_NE(form.dtp2->date(), QDate(2024, 2, 29));
}

}  // namespace
