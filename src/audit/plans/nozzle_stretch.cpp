#include "audit/plans/nozzle_stretch.h"

#include <optional>

#include "audit/plans/period_rows.h"

std::vector<NozzleStretch> PeriodStretches(PeriodRows &rows) {
    std::vector<NozzleStretch> stretches;
    std::optional<std::int32_t> nozzle;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const ChainPlace place = rows.CurrentPlace();
        // The rows come in chain order: open sales first, then the readings
        // upwards, so a nozzle's first sale with a reading opens its stretch
        // and each later one extends it.
        if (!place.encerranteFinal) continue;
        const std::int32_t idBico = rows.CurrentNozzle();
        if (nozzle != idBico) {
            stretches.push_back({idBico, place, place, 0});
            nozzle = idBico;
        }
        stretches.back().last = place;
        ++stretches.back().salesWithReading;
    }
    rows.First();
    return stretches;
}
