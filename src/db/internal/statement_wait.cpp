#include "db/internal/statement_wait.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// Often enough for a window to paint smoothly, rare enough to cost nothing.
constexpr std::chrono::milliseconds kWaitSlice(20);

}  // namespace

bool RunWhileWaiting(const std::function<void()> &work, const std::function<bool()> &keepWaiting,
                     const std::function<void()> &cancel) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr workFailure;
    std::thread helper([&] {
        try {
            work();
        } catch (...) {
            workFailure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        ended.notify_one();
    });
    const auto waitSlice = [&] {
        std::unique_lock lock(mutex);
        return ended.wait_for(lock, kWaitSlice, [&] { return done; });
    };

    bool cancelled = false;
    std::exception_ptr waitFailure;
    while (!waitSlice()) {
        try {
            if (!cancelled && !keepWaiting()) cancelled = true;
        } catch (...) {
            waitFailure = std::current_exception();
            cancelled = true;
        }
        if (cancelled) {
            try {
                cancel();
            } catch (...) {
            }
            // The server has been told; the helper ends as soon as it hears
            // back. Nothing on this thread may touch the session meanwhile.
            std::unique_lock lock(mutex);
            ended.wait(lock, [&] { return done; });
        }
    }
    helper.join();
    if (waitFailure) std::rethrow_exception(waitFailure);
    if (cancelled) return true;
    if (workFailure) std::rethrow_exception(workFailure);
    return false;
}
