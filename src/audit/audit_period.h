#pragma once

#include <QDate>

#include "db/date_time.h"

// The last moment of a day: the end of a period that ends on that day.
TDateTime EndOfDay(QDate day);

// The sales an audit looks at: those dated from the start of the period to
// its end, of one nozzle or of every nozzle. Made once, from the window's
// boxes or the batch program's options, and passed whole.
class AuditPeriod {
public:
    // Every nozzle: the nozzle 0 or less of the window's Bico box.
    static constexpr int kEveryNozzle = 0;

    // From the window's boxes as they hold them (the end as typed).
    AuditPeriod(TDateTime start, TDateTime end, int nozzle = kEveryNozzle);
    // Whole days: from the first day's start to the end of the last day.
    static AuditPeriod OfDays(QDate first, QDate last, int nozzle = kEveryNozzle);

    TDateTime Start() const { return start_; }
    TDateTime End() const { return end_; }
    bool EveryNozzle() const { return nozzle_ == kEveryNozzle; }
    // The one nozzle; kEveryNozzle when the period covers all of them.
    int Nozzle() const { return nozzle_; }
    // The calendar days it starts and ends on.
    QDate FirstDay() const { return DateOf(start_); }
    QDate LastDay() const { return DateOf(end_); }

private:
    TDateTime start_;
    TDateTime end_;
    int nozzle_;
};
