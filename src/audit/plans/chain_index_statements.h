#pragma once

#include "audit/audit_period.h"

#include <QStringList>
#include <vector>

#include "audit/plans/nozzle_stretch.h"
#include "db/date_time.h"

// With an index that leads with (idBico, encerranteFinal): an index-only
// count of each stretch's readings, then one statement of index dives: each
// nozzle's open sales, the sale just before its stretch, and the sales of
// other dates inside the stretches whose count says that there are some.
// Only dates, nozzle numbers, sale ids and readings go into the texts.
QStringList StretchCountLines(const std::vector<NozzleStretch> &stretches);
QStringList ChainDivesLines(const AuditPeriod &period, const std::vector<NozzleStretch> &stretches,
                            const std::vector<NozzleStretch> &withOtherDatesInside);
