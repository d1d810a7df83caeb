#pragma once

#include <functional>

struct StationIndexes;
enum class EmptyListReason;

// What a command needs from the window it runs in. Every hook may be empty.
struct CommandHooks {
    std::function<void()> setWaitCursor;
    std::function<void()> resetCursor;
    // The analysis's wait for the server: called about every 20 ms while a
    // statement runs, so that the window keeps painting; false cancels the
    // analysis, which then leaves the list as it was.
    std::function<bool()> keepWaiting;
    // The indexes of the station's table of sales, when the analysis has read them.
    std::function<void(const StationIndexes &)> stationIndexesRead;
    // Once the analysis query's rows have come, before the wait for the
    // second session: a test knows that a wait from here on is that one.
    std::function<void()> analysisQueryRead;
    // Between the analysis query and the reading of the sales around the
    // period: where a test changes the station as another client would.
    std::function<void()> betweenStatements;
    // An analysis that found no gap: why (the station's nozzle counted only
    // for a period without sales of one nozzle). Without it nothing more is sent.
    std::function<void(EmptyListReason)> listEmpty;
};
