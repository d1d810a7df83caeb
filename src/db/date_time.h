#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// A point in time as days since 30 December 1899, the fraction being the
// time of day. A date alone is a whole number, a time alone lies on day 0.
using TDateTime = double;

TDateTime EncodeDate(const QDate &date);
TDateTime EncodeTime(const QTime &time);
TDateTime EncodeDateTime(const QDateTime &dateTime);  // local date and time, no zone shift
QDate DateOf(TDateTime value);                         // the calendar date (integral part)
QTime TimeOf(TDateTime value);                         // the time of day, to the millisecond
QDateTime DateTimeOf(TDateTime value);
