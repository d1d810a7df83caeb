#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "calc/currency.h"

#include "audit/gap.h"

class TZConnection;

// An open sale (no final reading) of the nozzle that starts inside a gap.
struct OpenSaleInside {
    std::int64_t idVenda = 0;
    Currency encerranteInicial;
};

// Why a listed gap is no longer open.
struct GapClosed {
    // The first sale of the nozzle that now stands between the two sales in
    // the analysis order, when that is the reason.
    std::optional<std::int64_t> closedBy;
    // The gap is a discontinuity: an open sale starts inside it.
    std::optional<OpenSaleInside> openSale;
};

// The statements of the check, each a list of lines; only sale and nozzle
// ids are joined into them, as decimal digits.
QStringList LockLaterSaleLines(std::int64_t idVendaPosterior);
QStringList EarlierSaleLines(std::int64_t idVendaAnterior);
QStringList SalesAgainstTheGapLines(const GapSales &sales);

// Inside the transaction that writes the lost fueling: locks the later
// sale's row, so that a second writer on the same gap waits here until the
// first one has committed, then tells whether the gap is still open: both
// sales still exist on the listed nozzle with the readings the row was built
// from, in that order, and no sale of the nozzle stands between them in the
// analysis order (idBico, encerranteFinal, idVenda), whatever its date, nor
// anywhere with exactly the readings this gap's lost fueling would have, nor
// an open sale of the nozzle, of any date, that starts inside the gap.
// Returns why it is not, or nothing when it is open. Errors propagate.
std::optional<GapClosed> CheckGapStillOpen(TZConnection &connection, const Gap &gap);
