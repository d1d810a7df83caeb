#pragma once

#include "audit/audit_period.h"

#include <QStringList>

#include "db/date_time.h"

// Which sales are the period's: the WHERE of the analysis query, dates and
// the nozzle number only, as every statement that reads the period's sales
// selects them ("all nozzles" is nozzle 0: every nozzle above 0).
QStringList PeriodConditionLines(const AuditPeriod &period);

// Its dates alone ("dtVenda BETWEEN ..."), which the date index reads by itself.
QString PeriodDatesCondition(const AuditPeriod &period);
