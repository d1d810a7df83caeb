#pragma once

#include <functional>

// What a command needs from the window it runs in. Every hook may be empty.
struct TCommandHooks {
    std::function<void()> SetWaitCursor;
    std::function<void()> ResetCursor;
};
