// Adding n verticals to the list: in order, in reverse order (a measurement from the far bank) and
// shuffled, all at once (AddVerticals, what the readers do) and one by one (AddVertical). The batch
// grows as n log n; one by one grows as n squared.
//
// Figures of 2026-12-15 (2 shared cores, busy machine; wall time):
//   all at once, ascending    1 024: 0.23 ms   16 384:   5.9 ms   262 144:  147 ms
//   all at once, descending   1 024: 0.23 ms   16 384:   5.0 ms   262 144:   75 ms
//   all at once, shuffled     1 024: 0.13 ms   16 384:   9.2 ms   262 144: 1659 ms
//   one by one, descending    1 024: 0.90 ms   16 384:   322 ms   (262 144: hours)
// The shuffled batch does n log n steps, but past a few thousand verticals its tree no longer fits
// the processor's caches and every step waits for memory: a plain std::multimap fed the same
// shuffled positions slows from about 100 ns to 3 us per insert on the same machine, so the
// fitted curve of that row looks steeper than n log n. Real files hold at most a few hundred
// verticals, in the order they were measured.
#include "core/model/CDischarge.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {
enum Order { Ascending, Descending, Shuffled };

std::vector<fm::MeasuredVertical> Verticals(size_t n, Order order) {
    std::vector<fm::MeasuredVertical> list(n);
    for (size_t i = 0; i < n; ++i) {
        list[i].valid = 1;
        list[i].index = static_cast<int16_t>(i % 30000);
        list[i].position = static_cast<float>(i) * 0.05f;
    }
    if (order == Descending) std::reverse(list.begin(), list.end());
    if (order == Shuffled) std::shuffle(list.begin(), list.end(), std::mt19937(1));
    return list;
}

void AllAtOnce(benchmark::State& state, Order order) {
    const auto list = Verticals(static_cast<size_t>(state.range(0)), order);
    for (auto _ : state) {
        fm::CDischarge d;
        d.AddVerticals(list);
        benchmark::DoNotOptimize(d.VerticalCount());
    }
    state.SetComplexityN(state.range(0));
}

void OneByOne(benchmark::State& state, Order order) {
    const auto list = Verticals(static_cast<size_t>(state.range(0)), order);
    for (auto _ : state) {
        fm::CDischarge d;
        for (const auto& v : list) d.AddVertical(v);
        benchmark::DoNotOptimize(d.VerticalCount());
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK_CAPTURE(AllAtOnce, ascending, Ascending)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();
BENCHMARK_CAPTURE(AllAtOnce, descending, Descending)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();
BENCHMARK_CAPTURE(AllAtOnce, shuffled, Shuffled)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();
BENCHMARK_CAPTURE(OneByOne, descending, Descending)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity();
} // namespace
