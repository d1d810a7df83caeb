#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "audit/gap.h"
#include "audit_write/lost_fueling_plan.h"

class TZConnection;

// Why a listed gap is not written now: what is true of it, in the operator's
// words, ending "Nada foi gravado.".
struct GapClosed {
    QString message;
};

// The statements of the check, each a list of lines; only sale and nozzle
// ids are joined into them, as decimal digits.
QStringList LockLaterSaleLines(std::int64_t idVendaPosterior);
QStringList EarlierSaleLines(std::int64_t idVendaAnterior);
QStringList SalesAgainstTheGapLines(const GapSales &sales);

// Inside the transaction that writes the lost fueling: locks the later
// sale's row, so that a second writer on the same gap waits here until the
// first one has committed, then tells whether the gap is still the one the
// operator confirmed, on what it reads under that lock, in this order: both
// sales still exist on the listed nozzle with the readings the row was built
// from, in that order; no sale of the nozzle stands between them in the
// chain order, whatever its date, nor anywhere with exactly the gap's
// readings (a lost fueling of it written before it came to end below a
// later sale without litres); the analysis's own judgement (JudgeGap, with
// the nozzle's open sales of any date near the gap) still calls it a lost
// fueling; and the plan is still the later sale's (its nozzle, date and
// time, and an end that stands before it in the chain order). Returns why
// not, or nothing when it may be written. Errors propagate.
std::optional<GapClosed> CheckGapStillOpen(TZConnection &connection, const Gap &gap,
                                           const LostFuelingPlan &plan);
