/*
 * Runs work on the caller's thread while a watchdog thread waits to cut it off at a deadline. Run
 * arms the watchdog, does the work without the lock and disarms it again. The mutex guards the
 * flags, deadline and cut pointer they share; there is one set of these, so calls to Run must not
 * overlap.
 */
#include "db/internal/read_deadline.h"

#include <exception>

ReadDeadline::~ReadDeadline() {
    if (!watchdog_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    watchdog_.join();
}

void ReadDeadline::Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!armed_) {
            changed_.wait(lock);
            continue;
        }
        // The state is checked again because the lock is retaken after the timeout: meanwhile the
        // work may have ended, or a new Run set a later deadline.
        if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ && !fired_ &&
            std::chrono::steady_clock::now() >= deadline_) {
            // Under the lock: the work cannot be disarmed (and its session
            // freed) while its traffic is being cut.
            fired_ = true;
            try {
                (*cut_)();
            } catch (...) {
            }
        }
    }
}

bool ReadDeadline::Run(std::chrono::milliseconds limit, const std::function<void()> &work,
                       const std::function<void()> &cut) {
    {
        const std::lock_guard lock(mutex_);
        if (!watchdog_.joinable()) watchdog_ = std::thread([this] { Watch(); });
        deadline_ = std::chrono::steady_clock::now() + limit;
        cut_ = &cut;
        armed_ = true;
        fired_ = false;
    }
    changed_.notify_one();
    // Held back until the watchdog is disarmed, as cut_ points to the caller's function and must
    // not outlive this call.
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    bool fired = false;
    {
        const std::lock_guard lock(mutex_);
        armed_ = false;
        cut_ = nullptr;
        fired = fired_;
    }
    changed_.notify_one();
    if (fired) return true;
    if (failure) std::rethrow_exception(failure);
    return false;
}
