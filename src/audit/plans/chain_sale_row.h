#pragma once

#include <cstdint>
#include <optional>

#include "audit/chain_order.h"

class TZField;
class TZQuery;

// A sale as the chain reads it from the current row of an open query whose
// columns are named idBico, idVenda, DtHrVenda, encerranteInicial and
// encerranteFinal (the analysis query and the statements around it): one
// reading of a row into a ChainSale for all of them.
class ChainSaleRow {
public:
    explicit ChainSaleRow(TZQuery &query);  // the query open, with a row
    ChainSale Sale() const;                 // ofPeriod left false
    // The nozzle, the place and the initial reading alone, without reading the rest.
    std::int32_t Nozzle() const;
    ChainPlace Place() const;
    std::optional<Currency> InitialReading() const;

private:
    const TZField &idBico_;
    const TZField &idVenda_;
    const TZField &dtHrVenda_;
    const TZField &encerranteInicial_;
    const TZField &encerranteFinal_;
};
