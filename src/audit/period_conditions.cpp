/*
 * Builds the WHERE lines that pick sales by date range and nozzle.
 */
#include "audit/period_conditions.h"

#include "audit/sql_date_literal.h"

QStringList PeriodConditionLines(TDateTime periodStart, TDateTime periodEnd, int nozzle) {
    // BETWEEN keeps both end dates; a nozzle of 0 or less selects every idBico above 0.
    return {QStringLiteral("WHERE dtVenda BETWEEN ") + dataMySQL(periodStart, 0) + QStringLiteral(" AND ") +
                dataMySQL(periodEnd, 0),
            nozzle > 0 ? QStringLiteral("  AND idBico = ") + QString::number(nozzle)
                       : QStringLiteral("  AND idBico > 0")};
}
