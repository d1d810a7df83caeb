#pragma once

#include <functional>

// Runs work(0) ... work(count - 1) on at most `threads` threads of its own,
// each index once, and returns when all have ended. Each thread sets up the
// arithmetic environment and the client library's state of the thread
// (db/client_threads.h) before its first piece of work. `work` must not
// throw.
void RunOnThreads(int count, int threads, const std::function<void(int)> &work);
