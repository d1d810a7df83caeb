#pragma once

#include <functional>

// What a command needs from the window it runs in. Every hook may be empty.
struct CommandHooks {
    std::function<void()> setWaitCursor;
    std::function<void()> resetCursor;
    // Between the analysis query and the reading of the sales around the
    // period: where a test changes the station as another client would.
    std::function<void()> betweenStatements;
};
