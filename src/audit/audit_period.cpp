/*
 * Builds audit periods, with a day's end taken as its last millisecond.
 */
#include "audit/audit_period.h"

#include <QTime>

TDateTime EndOfDay(QDate day) {
    return EncodeDate(day) + EncodeTime(QTime(23, 59, 59, 999));
}

// A nozzle of -3 is stored as 0, so EveryNozzle needs one comparison only.
AuditPeriod::AuditPeriod(TDateTime start, TDateTime end, int nozzle)
    : start_(start), end_(end), nozzle_(nozzle > 0 ? nozzle : kEveryNozzle) {}

AuditPeriod AuditPeriod::OfDays(QDate first, QDate last, int nozzle) {
    return AuditPeriod(EncodeDate(first), EndOfDay(last), nozzle);
}
