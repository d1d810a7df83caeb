#pragma once

#include <QString>
#include <QStringList>

#include "audit/command_hooks.h"
#include "audit/date_time_text.h"
#include "calc/currency.h"
#include "db/date_time.h"

class ChainSales;
class TGapTable;
class TZConnection;
class TZQuery;
struct ConnectionSettings;

// The date as a SQL literal: '2018-09-01' (Time is always 0 here and is ignored).
QString dataMySQL(TDateTime Date, TDateTime Time);

// True when a sale starting at encerranteInicial cannot be a gap after a
// sale ending at previousEncerranteFinal, both before rounding: the walk then
// skips rounding them, which changes nothing it reports.
bool CannotBeAGap(Currency encerranteInicial, Currency previousEncerranteFinal);

// The lines of the analysis query for a period and a nozzle (0 or less: all).
QStringList AnalysisQueryLines(TDateTime periodStart, TDateTime periodEnd, int nozzle);

// Walks the sales from the first, nozzle by nozzle in chain order, and
// appends one gap row per gap (chain_rules.h) before a sale of the period,
// judged a lost fueling or a discontinuity (the table is not emptied first).
// The Analyze command runs it on the analysis query's rows merged with the
// sales of other dates around them; kept apart so that the walk can be
// measured on rows already in memory.
void WalkAnalysisRows(ChainSales &sales, TGapTable &FDMemTable1);

// How an Analyze command ended without an error.
enum class AnalysisEnd {
    Finished,   // the table holds the period's gaps
    Cancelled,  // the operator cancelled a statement: the table holds the rows from before
};

// The Analyze command: empties the table, reconnects with the settings, runs
// the query and appends one row per gap. Errors propagate after the clean-up
// (table on its first row, display updates on, cursor reset).
AnalysisEnd AnalyzeGaps(TZConnection &connection, TGapTable &table, const ConnectionSettings &settings,
                        TDateTime periodStart, TDateTime periodEnd, int nozzle, const CommandHooks &hooks);
