#include "app/date_time_picker.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLocale>

#include "audit/date_time_text.h"

TDateTimePicker::TDateTimePicker(QWidget *parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    // The widest range a date edit takes: in effect no limits.
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    ApplyLocaleFormat();
}

TDateTime TDateTimePicker::DateTime() const {
    const TDateTime day = EncodeDate(date());
    const TDateTime time = EncodeTime(timeOfDay_);
    // Before day zero the time of day still counts forward from midnight.
    return day >= 0 ? day + time : day - time;
}

void TDateTimePicker::SetDateTime(TDateTime value) {
    timeOfDay_ = TimeOf(value);
    setDate(DateOf(value));
}

void TDateTimePicker::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LocaleChange) ApplyLocaleFormat();
    QDateEdit::changeEvent(event);
}

bool TDateTimePicker::focusNextPrevChild(bool next) {
    // Tab goes to the next control, not to the next part of the date.
    return QWidget::focusNextPrevChild(next);
}

void TDateTimePicker::keyPressEvent(QKeyEvent *event) {
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!typed) {
        movedOnByDigit_ = false;
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (text.at(0).isDigit()) {
        const int sectionBefore = currentSectionIndex();
        QDateEdit::keyPressEvent(event);
        movedOnByDigit_ = currentSectionIndex() != sectionBefore;
        return;
    }
    // The date edit moves on to the next part through focusNextPrevChild,
    // which here leaves the picker (for Tab): so the picker moves on itself.
    if (!movedOnByDigit_) SelectNextSection();
    movedOnByDigit_ = false;
    event->accept();
}

void TDateTimePicker::focusInEvent(QFocusEvent *event) {
    movedOnByDigit_ = false;
    QDateEdit::focusInEvent(event);
}

void TDateTimePicker::mousePressEvent(QMouseEvent *event) {
    movedOnByDigit_ = false;
    QDateEdit::mousePressEvent(event);
}

void TDateTimePicker::SelectNextSection() {
    const int next = currentSectionIndex() + 1;
    if (next >= sectionCount()) return;
    setCurrentSectionIndex(next);
    setSelectedSection(currentSection());
}

void TDateTimePicker::ApplyLocaleFormat() {
    setDisplayFormat(ShortDateFormat(QLocale::system()));
}
