/*
 * Runs one audit per list entry through RunOnThreads and gathers the outcomes by index. The
 * workers share the outcome vector and a mutex that lets them into `ended` one by one.
 */
#include "batch/batch_run.h"

#include <mutex>

#include "batch/worker_threads.h"

std::vector<StationOutcome> AuditStations(const std::vector<StationEntry> &stations, const StationJob &job,
                                          int parallel,
                                          const std::function<void(const StationOutcome &)> &ended) {
    // Sized before any worker starts: a call writes only the slot of its index, so the vector
    // needs no lock.
    std::vector<StationOutcome> outcomes(stations.size());
    std::mutex telling;
    RunOnThreads(static_cast<int>(stations.size()), parallel, [&](int index) {
        const auto at = static_cast<std::size_t>(index);
        outcomes[at] = job.interrupted && job.interrupted->load() ? StationNotStarted(stations[at])
                                                                  : AuditStation(stations[at], job);
        if (!ended) return;
        const std::lock_guard<std::mutex> lock(telling);
        try {
            ended(outcomes[at]);
        } catch (...) {
            // A line that cannot be told changes nothing of the run.
        }
    });
    return outcomes;
}
