/*
 * Settles the reason from the flag and the period first, and asks the server for a count only when
 * those two leave it open.
 */
#include "audit/empty_list_reason.h"

#include "audit/audit_period.h"
#include "db/connection.h"
#include "db/query.h"

QStringList NozzleCountLines(int nozzle) {
    return {
        QStringLiteral("SELECT COUNT(*) AS Bicos"),
        QStringLiteral("FROM bicos"),
        QStringLiteral("WHERE idBico = %1").arg(nozzle),
    };
}

EmptyListReason WhyTheListIsEmpty(TZConnection &connection, const AuditPeriod &period, bool periodHasSales) {
    if (periodHasSales) return EmptyListReason::NoGap;
    if (period.EveryNozzle()) return EmptyListReason::NoSales;
    TZQuery query(&connection);
    query.SQL().SetLines(NozzleCountLines(period.Nozzle()));
    query.Open();
    // COUNT(*) without GROUP BY returns one row even when nothing matches, so the field is read
    // without an Eof check.
    return query.FieldByName(QStringLiteral("Bicos")).AsInteger() > 0 ? EmptyListReason::NoSales
                                                                      : EmptyListReason::NoSuchNozzle;
}
