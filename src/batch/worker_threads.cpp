/*
 * Spreads numbered pieces of work over a pool of threads that draw their indexes from one shared
 * counter.
 */
#include "batch/worker_threads.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "calc/extended.h"
#include "db/client_threads.h"

void RunOnThreads(int count, int threads, const std::function<void(int)> &work) {
    std::atomic<int> next{0};
    const auto worker = [&] {
        // Both belong to the thread, not to the process.
        SetArithmeticEnvironment();
        const ClientThread clientThread;
        // The atomic increment hands each index to one thread; a slow piece holds up only its own
        // thread.
        for (int index = next++; index < count; index = next++) work(index);
    };
    std::vector<std::thread> pool;
    // With 3 pieces, 8 threads become 3.
    const int size = std::clamp(threads, 1, std::max(count, 1));
    pool.reserve(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) pool.emplace_back(worker);
    for (std::thread &thread : pool) thread.join();
}
