/*
 * Groups the period's rows into one stretch per nozzle that has a final reading, in a single pass
 * over the cursor. Open sales wait in a running tally, which the first sale with a final reading
 * copies into the new stretch; later sales then add to the stretch itself. The pass relies on each
 * nozzle's rows standing together, open sales first.
 */
#include "audit/plans/nozzle_stretch.h"

#include <optional>

#include "audit/plans/period_rows.h"

void PeriodSalesTally::Add(std::int64_t idVenda, std::optional<Currency> initial,
                           std::optional<Currency> final) {
    ++sales;
    idBits ^= static_cast<std::uint64_t>(idVenda);
    idSum += idVenda;
    if (initial) initialSum += initial->Raw();
    if (final) finalSum += final->Raw();
    // Moving readings between two sales leaves the plain sums alike but changes this one: raw
    // readings 100 and 150 add 1750 on sale 7, but 2000 on sale 8. The casts come first so that
    // neither the sum nor the product overflows 64 bits.
    if (initial && final)
        readingsById +=
            static_cast<__int128>(idVenda) * (static_cast<__int128>(initial->Raw()) + final->Raw());
}

std::vector<NozzleStretch> PeriodStretches(PeriodRows &rows, TallyOf tallyOf) {
    std::vector<NozzleStretch> stretches;
    std::optional<std::int32_t> nozzle;
    const bool withReadings = tallyOf == TallyOf::SalesAndReadings;
    PeriodSalesTally empty;
    empty.readingsCounted = withReadings;
    // The nozzle's open sales, counted before its stretch opens.
    PeriodSalesTally openSales = empty;
    std::optional<Currency> lowestInitial;
    bool stretchOpen = false;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const ChainPlace place = rows.CurrentPlace();
        const std::int32_t idBico = rows.CurrentNozzle();
        // Empty before the first row, so that row always starts a nozzle.
        if (nozzle != idBico) {
            nozzle = idBico;
            openSales = empty;
            lowestInitial.reset();
            stretchOpen = false;
        }
        // The rows come in chain order: open sales first, then the readings
        // upwards, so a nozzle's first sale with a reading opens its stretch
        // and each later one extends it.
        const std::optional<Currency> initial =
            withReadings ? rows.CurrentInitialReading() : std::optional<Currency>();
        const std::optional<Currency> final =
            withReadings ? place.encerranteFinal : std::optional<Currency>();
        if (initial && (!lowestInitial || *initial < *lowestInitial)) lowestInitial = initial;
        if (!place.encerranteFinal) {
            openSales.Add(place.idVenda, initial, final);
            continue;
        }
        if (!stretchOpen) {
            // Starts with 0 sales with a reading, since the lines below count this row too.
            stretches.push_back({idBico, place, place, 0, openSales, lowestInitial});
            stretchOpen = true;
        }
        stretches.back().lowestInitial = lowestInitial;
        stretches.back().last = place;
        ++stretches.back().salesWithReading;
        stretches.back().tally.Add(place.idVenda, initial, final);
    }
    rows.First();
    return stretches;
}
