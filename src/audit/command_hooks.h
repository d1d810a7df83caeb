#pragma once

#include <functional>

// What a command needs from the window it runs in. Every hook may be empty.
struct CommandHooks {
    std::function<void()> setWaitCursor;
    std::function<void()> resetCursor;
};
