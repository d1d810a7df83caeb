#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "calc/currency.h"
#include "db/date_time.h"

// The chain order: a nozzle's sales sorted by final totalizer reading, the
// sales without one (open sales) first, ties by idVenda. Every comparison of
// two sales' places, in C++ or in a statement, comes from here.

// One sale as the walk reads it.
struct ChainSale {
    std::int32_t idBico = 0;
    std::int64_t idVenda = 0;
    std::optional<TDateTime> dtHrVenda;         // no date: reads as day zero
    std::optional<Currency> encerranteInicial;  // NULL: reads as 0
    std::optional<Currency> encerranteFinal;    // NULL: an open sale, no reading
    bool ofPeriod = false;                      // only a sale of the period is the later sale of a gap
};

// A sale's place in its nozzle's chain.
struct ChainPlace {
    std::optional<Currency> encerranteFinal;  // none: an open sale
    std::int64_t idVenda = 0;
};

ChainPlace PlaceOf(const ChainSale &sale);

// a stands before b in the nozzle's chain (same nozzle assumed).
bool PlaceBefore(const ChainPlace &a, const ChainPlace &b);

// The whole order: nozzle first, then the place in its chain.
bool ChainBefore(const ChainSale &a, const ChainSale &b);

// The columns of the chain order, in order, as the analysis query sorts by them.
QStringList ChainOrderColumns();

// Statement fragments. `x` and `y` are table aliases of `vendas`; a place is
// joined into the text as decimal digits only. Each fragment compares the
// readings in the column's own type and is read by an index on
// (idBico, encerranteFinal, idVenda) as a range.

// x stands before the literal place p.
QString SqlBefore(const QString &x, const ChainPlace &p);
// x lies from place first to place last, both included (both with a reading).
QString SqlWithin(const QString &x, const ChainPlace &first, const ChainPlace &last);
// x stands before / after the row y.
QString SqlBeforeRow(const QString &x, const QString &y);
QString SqlAfterRow(const QString &x, const QString &y);
// ORDER BY of x in chain order, or its reverse.
QString SqlChainOrder(const QString &x, bool reverse = false);

// Literals: an id or nozzle in decimal digits, an amount as its exact
// decimal text with four places.
QString SqlInteger(std::int64_t value);
QString SqlDecimal(Currency value);
