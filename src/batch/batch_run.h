#pragma once

#include <functional>
#include <vector>

#include "batch/station_audit.h"
#include "batch/station_list.h"

// Audits every station, `parallel` at a time, each on its own thread and
// connection; a station that fails stops none of the others. `ended` hears of
// each station as it ends, one at a time. The outcomes stand in the list's
// order. Each thread holds one station's gap list at a time.
std::vector<StationOutcome> AuditStations(const std::vector<StationEntry> &stations, const StationJob &job,
                                          int parallel,
                                          const std::function<void(const StationOutcome &)> &ended = {});
