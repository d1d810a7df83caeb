#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>

// A point in time as days since 30 December 1899, the fraction being the
// time of day. A date alone is a whole number, a time alone lies on day 0.
// Before day 0 the whole part counts back and the fraction still counts
// forward from midnight (-1.25 is 29 December 1899, 06:00).
using TDateTime = double;

constexpr std::int64_t kMSecsPerDay = 86400000;

TDateTime EncodeDate(const QDate &date);              // invalid date: day 0
TDateTime EncodeTime(const QTime &time);              // invalid time: 0
TDateTime EncodeDateTime(const QDateTime &dateTime);  // local date and time, no zone shift
// The date plus a time of day given in milliseconds; the millisecond count
// may reach past one day (a TIME column of 30 hours gives day 1, 06:00).
TDateTime ComposeDateTime(const QDate &date, std::int64_t msecsOfDay);

// Decoding rounds the value to the nearest millisecond first, so the date
// and the time of one value always agree (23:59:59.9996 is the next midnight).
QDate DateOf(TDateTime value);          // the calendar date
QTime TimeOf(TDateTime value);          // the time of day, to the millisecond
QDateTime DateTimeOf(TDateTime value);  // both, as local time
