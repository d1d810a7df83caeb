#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Two or more threads meet here before any goes on: each writer at its
// question before either answers. Bounded, unlike std::barrier, so that a
// writer that fails before its question fails the test instead of hanging
// it; a mutex and a condition variable, since the standard library's
// barrier and latch have no timed wait.
class Rendezvous {
public:
    explicit Rendezvous(int parties) : parties_(parties) {}

    // Whether every party arrived within the bound.
    bool ArriveAndWait(std::chrono::seconds bound = std::chrono::seconds(60)) {
        std::unique_lock lock(mutex_);
        ++arrived_;
        everyone_.notify_all();
        return everyone_.wait_for(lock, bound, [this] { return arrived_ >= parties_; });
    }

private:
    const int parties_;
    std::mutex mutex_;
    std::condition_variable everyone_;
    int arrived_ = 0;
};
