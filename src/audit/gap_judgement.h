#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "audit/chain_order.h"
#include "audit/gap_kind.h"
#include "calc/currency.h"
#include "db/date_time.h"

// A sale of the nozzle without a final reading: where it starts.
struct SaleWithoutFinal {
    std::int64_t idVenda = 0;
    Currency encerranteInicial;
};

struct GapJudgement {
    GapKind kind = GapKind::LostFueling;
    QString reason;  // for a discontinuity: why, in plain Portuguese with the figures
    bool runsBackwardsInTime = false;
};

// An open sale that starts at `start` lies inside the gap from `from` to
// `to` (both rounded to two places): its start, rounded the same way, is at
// or above the gap's start and below its end. Those litres are that sale's.
bool StartsInsideGap(Currency start, Currency from, Currency to);
// Why such a gap is a discontinuity, with the sale and where it starts.
QString OpenSaleInsideReason(std::int64_t idVenda, Currency start, const QLocale &locale = QLocale::system());

// Judges the gap from `from` to `to` (both rounded to two places) between
// two sales next to each other in the nozzle's totalizer order. It is a
// discontinuity where its litres could not have left the nozzle between them:
// either sale reads backwards (final below initial), a sale of the nozzle
// without a final reading starts inside it (those litres are that sale's), or
// the litres exceed what the fastest dispenser delivers in the time between
// the two sales (no time where the earlier one was made after the later one;
// at least one minute counted). Figures in the reason follow the locale.
GapJudgement JudgeGap(const ChainSale &earlier, const ChainSale &later, Currency from, Currency to,
                      const std::vector<SaleWithoutFinal> &salesWithoutFinal,
                      const QLocale &locale = QLocale::system());

// The seconds from one date-time to another, negative when `to` is earlier.
std::int64_t SecondsBetween(TDateTime from, TDateTime to);
