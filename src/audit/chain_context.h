#pragma once

#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "calc/currency.h"
#include "db/date_time.h"

class TZConnection;
class TZField;
class TZQuery;

// A nozzle's chain runs through all its sales, whatever their date: the
// period's first sale follows the sale just before it in totalizer order,
// and a sale of another date that sorts between two of the period's stands
// between them. The analysis query reads the period's sales; what lies around
// them is read here and merged in.

// One sale as the walk reads it.
struct ChainSale {
    std::int32_t idBico = 0;
    std::int64_t idVenda = 0;
    std::optional<TDateTime> dtHrVenda;         // no date: reads as day zero
    std::optional<Currency> encerranteInicial;  // NULL: reads as 0
    std::optional<Currency> encerranteFinal;    // NULL: no reading
    bool ofPeriod = false;                      // only a sale of the period is the later sale of a gap
};

// The chain order of the analysis query: nozzle, final totalizer with NULL
// first, idVenda.
bool ChainBefore(const ChainSale &a, const ChainSale &b);

// The first and the last sale of a nozzle in the period, in chain order.
struct NozzleStretch {
    std::int32_t idBico = 0;
    std::int64_t firstIdVenda = 0;
    std::int64_t lastIdVenda = 0;
};

// Each nozzle's stretch, from one pass over the rows of the open analysis
// query (left on its first row).
std::vector<NozzleStretch> PeriodStretches(TZQuery &zqAbs);

// The statement that reads, for each nozzle's stretch, the sale just before
// it and the sales of other dates inside it; only the period's dates and the
// sales' ids go into its text. Empty for no stretches.
QStringList OtherDatesQueryLines(TDateTime periodStart, TDateTime periodEnd,
                                 const std::vector<NozzleStretch> &stretches);

// Runs that statement on the open session and returns its sales in chain
// order. Sends nothing for no stretches.
std::vector<ChainSale> ReadOtherDateSales(TZConnection &connection, TDateTime periodStart,
                                          TDateTime periodEnd, const std::vector<NozzleStretch> &stretches);

// The rows of an open analysis query and the other dates' sales, merged into
// one sequence in chain order.
class ChainSales {
public:
    explicit ChainSales(TZQuery &periodRows, std::vector<ChainSale> otherDates = {});

    void First();
    bool Eof() const { return current_ == nullptr; }
    void Next();
    const ChainSale &Current() const { return *current_; }

    // The nozzle's price (ValVenda of the current period row): read it for a
    // sale of the period.
    const TZField &ValVenda() const { return *valVenda_; }

private:
    void ReadPeriodRow();
    void Choose();

    TZQuery &periodRows_;
    std::vector<ChainSale> otherDates_;
    std::size_t nextOther_ = 0;
    ChainSale periodSale_;
    bool periodEof_ = true;
    const ChainSale *current_ = nullptr;
    const TZField *dtHrVenda_ = nullptr;
    const TZField *idBico_ = nullptr;
    const TZField *idVenda_ = nullptr;
    const TZField *encerranteInicial_ = nullptr;
    const TZField *encerranteFinal_ = nullptr;
    const TZField *valVenda_ = nullptr;
};
