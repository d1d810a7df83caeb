// Rounding a Currency to two places, as the analysis does twice per sale:
// To Double, TCalculo::Arredondamento with Digit -2, back to Currency.
// Heap allocations inside the timed loop are counted and reported; they
// must stay at zero.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "calc/calculo.h"
#include "calc/currency.h"
#include "calc/round_abnt.h"

namespace {
std::atomic<std::int64_t> heapAllocations{0};
}

// Not inlined, so that g++ does not pair malloc and free across the
// replacement operators and warn about a mismatch.
[[gnu::noinline]] void *operator new(std::size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void *memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void *memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void *memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

// Totalizer-like readings with four decimals, a quarter of them on a tie.
std::vector<Currency> SampleReadings() {
    std::mt19937_64 random(1);
    std::uniform_int_distribution<std::int64_t> raw(0, 9'999'999'999'999);
    std::vector<Currency> readings;
    for (int i = 0; i < 4096; ++i) {
        std::int64_t value = raw(random);
        if (i % 4 == 0) value = value / 100 * 100 + 50;
        readings.push_back(Currency::FromRaw(value));
    }
    return readings;
}

void BM_RoundCurrencyToTwoPlaces(benchmark::State &state) {
    const std::vector<Currency> readings = SampleReadings();
    std::size_t next = 0;
    const std::int64_t allocationsBefore = heapAllocations.load();
    for (auto _ : state) {
        const Currency reading = readings[next++ & 4095];
        const Currency rounded = TCalculo::Arredondamento(reading.ToDouble(), -2).ToCurrency();
        benchmark::DoNotOptimize(rounded);
    }
    state.counters["heap_allocations"] = static_cast<double>(heapAllocations.load() - allocationsBefore);
}
BENCHMARK(BM_RoundCurrencyToTwoPlaces);

void BM_RoundABNT(benchmark::State &state) {
    const std::vector<Currency> readings = SampleReadings();
    std::size_t next = 0;
    for (auto _ : state) {
        const double rounded = RoundABNT(readings[next++ & 4095].ToDouble(), -2, 0.00001);
        benchmark::DoNotOptimize(rounded);
    }
}
BENCHMARK(BM_RoundABNT);

}  // namespace
