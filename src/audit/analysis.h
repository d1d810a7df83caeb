#pragma once

#include <QString>
#include <QStringList>

#include "audit/command_hooks.h"
#include "audit/date_time_text.h"
#include "calc/currency.h"
#include "db/date_time.h"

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

// Walks the rows of an open analysis query from its first row and appends
// one gap row per gap (chain_rules.h), judged as a lost fueling or a
// discontinuity (the table is not emptied first). The
// Analyze command runs it after opening the query; kept apart so that the
// walk can be measured on rows already in memory.
void WalkAnalysisRows(TZQuery &zqAbs, TGapTable &FDMemTable1);

// The Analyze command: empties the table, reconnects with the settings, runs
// the query and appends one row per gap above 0.05. Errors propagate after
// the clean-up (table on its first row, display updates on, cursor reset).
void AnalyzeGaps(TZConnection &connection, TGapTable &table, const ConnectionSettings &settings,
                 TDateTime periodStart, TDateTime periodEnd, int nozzle, const CommandHooks &hooks);
