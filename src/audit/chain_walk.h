#pragma once

#include "calc/currency.h"

class ChainSales;
class TGapTable;

// True when a sale starting at encerranteInicial cannot be a gap after a
// sale ending at previousEncerranteFinal, both before rounding: the walk then
// skips rounding them, which changes nothing it reports.
bool CannotBeAGap(Currency encerranteInicial, Currency previousEncerranteFinal);

// Walks the sales from the first, nozzle by nozzle in chain order, and
// appends one gap row per gap (chain_rules.h) before a sale of the period,
// judged a lost fueling or a discontinuity (the table is not emptied first).
// The Analyze command runs it on the analysis query's rows merged with the
// sales of other dates around them; it runs as well on rows in memory.
void WalkAnalysisRows(ChainSales &sales, TGapTable &FDMemTable1);
