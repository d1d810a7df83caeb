#pragma once

#include <functional>

// Runs `work` (a statement's round trip, blocked in the client library while
// the server works) on a helper thread, while the calling thread calls
// `keepWaiting` about every 20 ms, so that it can go on with its own events.
// When `keepWaiting` returns false (or raises), `cancel` runs once on the
// calling thread and the wait goes on until `work` has ended: the helper
// never outlives the call. Returns true when the wait was cancelled, and then
// drops whatever `work` raised; otherwise raises what `work` raised.
bool RunWhileWaiting(const std::function<void()> &work, const std::function<bool()> &keepWaiting,
                     const std::function<void()> &cancel);
