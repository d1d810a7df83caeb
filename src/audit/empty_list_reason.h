#pragma once

#include <QStringList>

class AuditPeriod;
class TZConnection;

// Why an analysis that ended well found no gap, so that an empty list can
// say so.
enum class EmptyListReason {
    NoGap,         // the period has sales, and none breaks its chain
    NoSales,       // the period has no sale (of the nozzle asked for)
    NoSuchNozzle,  // the nozzle asked for is not one of the station's
};

// The statement that counts the station's nozzles of that number; only the
// number is joined into it, as decimal digits.
QStringList NozzleCountLines(int nozzle);

// Why the period's list is empty, given whether the analysis query gave any
// sale. Only a period without sales of one nozzle sends a statement (the
// count above), on the connection; errors propagate.
EmptyListReason WhyTheListIsEmpty(TZConnection &connection, const AuditPeriod &period, bool periodHasSales);
