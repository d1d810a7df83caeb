#pragma once

#include "audit/audit_period.h"

#include <QStringList>
#include <vector>

#include "audit/plans/nozzle_stretch.h"
#include "db/date_time.h"

// Without an index that leads with (idBico, encerranteFinal): one pass over
// the table for all nozzles together, reading each nozzle's open sales and
// its readings from a little below its stretch to its end (the sales of
// other dates inside it and the sale before it, nearly always); for a
// nozzle whose sale before lies further down, one more statement finds it.
// Only dates, nozzle numbers and readings go into the texts.
QStringList OnePassLines(const AuditPeriod &period, const std::vector<NozzleStretch> &stretches,
                         bool byPrimaryKey);
QStringList FarPredecessorLines(const std::vector<NozzleStretch> &stretches, bool byPrimaryKey);
