#pragma once

#include "audit/audit_period.h"

#include <QString>
#include <QStringList>

#include "audit/command_hooks.h"
#include "audit/date_time_text.h"
#include "audit/sql_date_literal.h"
#include "calc/currency.h"
#include "db/date_time.h"

class TGapTable;
class TZConnection;
class TZQuery;
struct ConnectionSettings;

// The lines of the analysis query for a period.
QStringList AnalysisQueryLines(const AuditPeriod &period);

// How an Analyze command ended without an error.
enum class AnalysisEnd {
    Finished,   // the table holds the period's gaps
    Cancelled,  // the operator cancelled a statement: the table holds the rows from before
};

// The Analyze command: empties the table, reconnects with the settings, runs
// the query and appends one row per gap. Errors propagate after the clean-up
// (table on its first row, display updates on, cursor reset).
AnalysisEnd AnalyzeGaps(TZConnection &connection, TGapTable &table, const ConnectionSettings &settings,
                        const AuditPeriod &period, const CommandHooks &hooks);
