#include "db/date_time.h"

#include <cmath>

// The values are computed in the x87 extended format and stored as double
// once, so they match the TDateTime arithmetic the station's tools share.
using Extended = long double;

namespace {

const QDate &DayZero() {
    static const QDate zero(1899, 12, 30);
    return zero;
}

struct TimeStamp {
    std::int64_t days;   // signed day count
    std::int64_t msecs;  // 0 .. kMSecsPerDay - 1
};

TimeStamp Decompose(TDateTime value) {
    if (!std::isfinite(value)) return {0, 0};
    // Round-to-nearest, ties to even: the process's default rounding mode.
    const std::int64_t total = std::llrint(std::fabs(static_cast<Extended>(value)) * kMSecsPerDay);
    const std::int64_t days = total / kMSecsPerDay;
    return {value < 0 ? -days : days, total % kMSecsPerDay};
}

}  // namespace

TDateTime EncodeDate(const QDate &date) {
    if (!date.isValid()) return 0;
    return static_cast<TDateTime>(date.toJulianDay() - DayZero().toJulianDay());
}

TDateTime EncodeTime(const QTime &time) {
    if (!time.isValid()) return 0;
    return static_cast<TDateTime>(static_cast<Extended>(time.msecsSinceStartOfDay()) / kMSecsPerDay);
}

TDateTime ComposeDateTime(const QDate &date, std::int64_t msecsOfDay) {
    const Extended days =
        date.isValid() ? static_cast<Extended>(date.toJulianDay() - DayZero().toJulianDay()) : 0;
    const Extended time = static_cast<Extended>(msecsOfDay) / kMSecsPerDay;
    return static_cast<TDateTime>(days < 0 ? days - time : days + time);
}

TDateTime EncodeDateTime(const QDateTime &dateTime) {
    if (!dateTime.isValid()) return 0;
    return ComposeDateTime(dateTime.date(), dateTime.time().msecsSinceStartOfDay());
}

QDate DateOf(TDateTime value) {
    return DayZero().addDays(Decompose(value).days);
}

QTime TimeOf(TDateTime value) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(Decompose(value).msecs));
}

QDateTime DateTimeOf(TDateTime value) {
    return QDateTime(DateOf(value), TimeOf(value));
}
