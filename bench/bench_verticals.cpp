// Adding n verticals to the list: in order, in reverse order (a measurement from the far bank) and
// shuffled, all at once (AddVerticals, what the readers do) and one by one (AddVertical). The batch
// grows as n log n; one by one grows as n squared.
#include "core/model/CDischarge.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {
enum Order { Ascending, Descending, Shuffled };

std::vector<fm::CDischarge::_Vertical> Verticals(size_t n, Order order) {
    std::vector<fm::CDischarge::_Vertical> list(n);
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
