#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A bound on how long a statement may wait for the server's reply. A
// watchdog thread, started on first use and kept for the owner's life, runs
// `cut` (which ends the session's traffic, so that the blocked call fails)
// when the work has not returned within the limit; no thread is made per
// statement.
class ReadDeadline {
public:
    ReadDeadline() = default;
    ~ReadDeadline();
    ReadDeadline(const ReadDeadline &) = delete;
    ReadDeadline &operator=(const ReadDeadline &) = delete;

    // Runs `work` on the calling thread. True when the limit ran out and
    // `cut` ran (on the watchdog's thread); what `work` raised is then the
    // caller's to replace. Otherwise raises what `work` raised.
    bool Run(std::chrono::milliseconds limit, const std::function<void()> &work,
             const std::function<void()> &cut);

private:
    void Watch();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread watchdog_;
    bool stopping_ = false;
    bool armed_ = false;
    bool fired_ = false;
    std::chrono::steady_clock::time_point deadline_;
    const std::function<void()> *cut_ = nullptr;
};
