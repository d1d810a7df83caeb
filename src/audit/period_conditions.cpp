#include "audit/period_conditions.h"

#include "audit/sql_date_literal.h"

QStringList PeriodConditionLines(const AuditPeriod &period) {
    return {QStringLiteral("WHERE dtVenda BETWEEN ") + dataMySQL(period.Start(), 0) +
                QStringLiteral(" AND ") + dataMySQL(period.End(), 0),
            !period.EveryNozzle() ? QStringLiteral("  AND idBico = ") + QString::number(period.Nozzle())
                                  : QStringLiteral("  AND idBico > 0")};
}
