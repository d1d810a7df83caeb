#include "audit/period_conditions.h"

#include "audit/sql_date_literal.h"

QString PeriodDatesCondition(const AuditPeriod &period) {
    return QStringLiteral("dtVenda BETWEEN ") + dataMySQL(period.Start(), 0) + QStringLiteral(" AND ") +
           dataMySQL(period.End(), 0);
}

QStringList PeriodConditionLines(const AuditPeriod &period) {
    return {QStringLiteral("WHERE ") + PeriodDatesCondition(period),
            !period.EveryNozzle() ? QStringLiteral("  AND idBico = ") + QString::number(period.Nozzle())
                                  : QStringLiteral("  AND idBico > 0")};
}
