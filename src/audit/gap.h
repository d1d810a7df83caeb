#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "audit/gap_kind.h"
#include "calc/currency.h"
#include "db/date_time.h"

// The two sales of a gap, by id: the earlier one in the chain and the later
// one. Passed as a pair, so that a statement can never get them swapped.
struct GapSales {
    std::int64_t idVendaAnterior = 0;
    std::int64_t idVendaPosterior = 0;
};

// One gap in a nozzle's chain of sales, as the analysis found it: a row of
// the gap table. The fields the grid shows keep the station database's names.
struct Gap {
    std::int32_t Bico = 0;
    // The earlier sale's date-time text, " - ", the later one's; as the table
    // holds it (8-bit text, at most TGapTable::kDataSize characters).
    QString Data;
    Currency EncerranteInicial;  // the earlier sale's final reading, rounded to two places
    Currency EncerranteFinal;    // the later sale's initial reading, rounded to two places
    std::int64_t idVendaAnterior = 0;
    std::int64_t idVendaPosterior = 0;
    GapSales Sales() const { return {idVendaAnterior, idVendaPosterior}; }
    std::optional<Currency> valUn;  // the nozzle's current price; none without tank or product
    // When the two sales were made, as the walk read them (Data holds them as text).
    std::optional<TDateTime> earlierWhen;
    std::optional<TDateTime> laterWhen;
    // The later sale's own final reading, unrounded, as the walk read it.
    std::optional<Currency> laterEncerranteFinal;

    // Computed by the table when the row is appended.
    double Qtde = 0;              // EncerranteFinal - EncerranteInicial
    std::optional<double> Total;  // valUn x Qtde rounded to two places; none without a price

    // Judged by the analysis.
    GapKind kind = GapKind::LostFueling;
    QString kindReason;                // why a discontinuity is one, with the figures
    bool runsBackwardsInTime = false;  // the earlier sale in totalizer order was made after the later one
};
