#pragma once

#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "audit/gap.h"
#include "calc/currency.h"
#include "db/date_time.h"

class TZConnection;

// A sale of the nozzle near a gap, as the operator sees it before deciding.
struct SaleAround {
    std::int64_t idVenda = 0;
    std::optional<TDateTime> when;
    std::optional<Currency> encerranteInicial;
    std::optional<Currency> encerranteFinal;
    QString tipo;
    bool ofTheGap = false;  // one of the gap's two sales
};

// How many sales are read on each side of the gap's two sales.
inline constexpr int kSalesAroundEachSide = 3;

// The statement: the three sales before the earlier sale in the nozzle's
// totalizer order (idBico, encerranteFinal, idVenda), the two sales, and the
// three after the later one, in that order, then the nozzle's open sales (no
// final reading, any date) that start from the gap's start to the later
// sale's end. Only the
// two sale ids are joined into it, as decimal digits; the chain index serves
// each part.
QStringList SalesAroundGapLines(const GapSales &sales);

// The same statement for a station without the chain index: each part
// reads the nozzle's sales once (the table in its own order where no index
// leads with idBico, `byPrimaryKey`).
QStringList SalesAroundWithoutChainIndexLines(const GapSales &sales, bool byPrimaryKey);

// Reads the station's indexes, then the sales by the statement that fits
// them, on the connection. Errors propagate.
std::vector<SaleAround> ReadSalesAround(TZConnection &connection, const Gap &gap);
