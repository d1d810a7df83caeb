#include "app/date_time_picker.h"

#include <QEvent>
#include <QLocale>

namespace {

// The locale's short date, always with a four-digit year: a two-digit year
// ("M/d/yy") cannot be typed without guessing the century.
QString ShortDateFormat(const QLocale &locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

}  // namespace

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

void TDateTimePicker::ApplyLocaleFormat() {
    setDisplayFormat(ShortDateFormat(QLocale::system()));
}
