// Load + compute of the clean Tarvo example (30 verticals of 60 cells), and its parts.
#include "core/compute/TarvoDischarge.h"
#include "core/export/TextOutput.h"
#include "core/export/TextOutputOptions.h"
#include "core/tarvo/TarvoMeasurement.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// Built from FLOWMERE_SOURCE_DIR, so the example is read from the source tree rather than from
// beside the benchmark binary.
const std::string Config = std::string(FLOWMERE_SOURCE_DIR) + "/examples/tarvo/clean/MEAS.cfg";

void LoadAndCompute(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh discharge and result each iteration, so every load starts from an empty model
        // and the timing covers file reading plus compute.
        fm::CDischarge d;
        fm::DischargeResult r;
        auto s = fm::LoadTarvoMeasurement(d, Config, false, r);
        if (s.status != fm::TarvoLoadStatus::Ok) state.SkipWithError("example not loadable");
        benchmark::DoNotOptimize(r.discharge);
    }
}
BENCHMARK(LoadAndCompute);

void ComputeOnly(benchmark::State& state) {
    fm::CDischarge d;
    fm::DischargeResult r;
    // Loaded once before timing, so each iteration measures only the compute, run again on the
    // same loaded data.
    fm::LoadTarvoMeasurement(d, Config, false, r);
    for (auto _ : state) benchmark::DoNotOptimize(ComputeTarvoDischarge(d, r));
}
BENCHMARK(ComputeOnly);

void TextOutput(benchmark::State& state) {
    fm::CDischarge d;
    fm::DischargeResult r;
    auto s = fm::LoadTarvoMeasurement(d, Config, false, r);
    std::string dir = "/tmp/bench_tarvo_XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so afterwards dir holds the name of the folder
    // actually made.
    if (!mkdtemp(dir.data())) state.SkipWithError("no temporary folder");
    fm::TextOutputOptions o;
    // Each iteration overwrites the same MEAS.TXT.
    for (auto _ : state) benchmark::DoNotOptimize(WriteTarvoTextOutput(d, s.verticalsPath, dir + "/MEAS.TXT", o));
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing at the end of the run.
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(TextOutput);
} // namespace
