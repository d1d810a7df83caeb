#pragma once

#include "audit/audit_period.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

#include "audit/plans/chain_context.h"
#include "audit/station_indexes.h"
#include "db/background_session.h"
#include "db/date_time.h"

class TZConnection;

// Without the chain index, reading around the period is a pass over the whole
// table. A second session of the same login starts it while the analysis
// query runs on the first: it reads the station's indexes and, when the
// chain index is missing, each nozzle's lowest and highest reading in the
// period by itself (through the primary key where the period's ids lie
// close together), then the probe and the one pass around them
// (ReadAroundInOnePass), all in one snapshot of its own. The analysis uses
// that only where it holds the stretches the analysis query gave and saw the
// same sales in the period (ReadOtherDateSales), and reads anew in its own
// snapshot otherwise; should the second session fail, the first reads
// everything, as it would alone.

// The count and the lowest and highest id of the period's dates' sales,
// from the date index alone.
QStringList PeriodIdSpanLines(const AuditPeriod &period);

// Each nozzle's lowest and highest final reading among the period's sales,
// as the analysis query selects them, and the tally of those sales (open
// ones too): dates, numbers and readings only; within `span` by the primary
// key where given.
struct PeriodIdSpan {
    std::int64_t first = 0;
    std::int64_t last = 0;
};
QStringList PeriodReadingsLines(const AuditPeriod &period,
                                const std::optional<PeriodIdSpan> &span = std::nullopt);

struct ChainReadAhead {
    StationIndexes indexes;
    std::optional<ChainReadAround> around;  // none with the chain index
};

class ChainReadAheadSession {
public:
    // Starts at once, with `like`'s settings as they are now.
    ChainReadAheadSession(const TZConnection &like, const AuditPeriod &period);

    // What it read, waiting as a statement waits: keepWaiting about every
    // 20 ms, false cancels (EZStatementCancelled). None when the session
    // failed: the caller then reads on its own session. Called once.
    std::optional<ChainReadAhead> Take(const std::function<bool()> &keepWaiting);

    // False once the session has found the chain index: it then reads
    // nothing around the period, and no tally is compared with its own.
    bool MayReadAround() const;

private:
    ChainReadAhead read_;
    std::atomic<bool> readsAround_ = true;
    TZBackgroundSession session_;  // last: stopped and joined before read_ goes
};
