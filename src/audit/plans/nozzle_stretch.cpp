#include "audit/plans/nozzle_stretch.h"

#include <optional>

#include "audit/plans/period_rows.h"

void PeriodSalesTally::Add(std::int64_t idVenda) {
    ++sales;
    idBits ^= static_cast<std::uint64_t>(idVenda);
    idSum += idVenda;
}

std::vector<NozzleStretch> PeriodStretches(PeriodRows &rows) {
    std::vector<NozzleStretch> stretches;
    std::optional<std::int32_t> nozzle;
    // The nozzle's open sales, counted before its stretch opens.
    PeriodSalesTally openSales;
    bool stretchOpen = false;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const ChainPlace place = rows.CurrentPlace();
        const std::int32_t idBico = rows.CurrentNozzle();
        if (nozzle != idBico) {
            nozzle = idBico;
            openSales = {};
            stretchOpen = false;
        }
        // The rows come in chain order: open sales first, then the readings
        // upwards, so a nozzle's first sale with a reading opens its stretch
        // and each later one extends it.
        if (!place.encerranteFinal) {
            openSales.Add(place.idVenda);
            continue;
        }
        if (!stretchOpen) {
            stretches.push_back({idBico, place, place, 0, openSales});
            stretchOpen = true;
        }
        stretches.back().last = place;
        ++stretches.back().salesWithReading;
        stretches.back().tally.Add(place.idVenda);
    }
    rows.First();
    return stretches;
}
