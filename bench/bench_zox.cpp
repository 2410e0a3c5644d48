// Decode + compute of a 40-vertical ZOX measurement with 10 points per vertical and raw samples,
// and the whole load (file, tables, point views).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/compute/ZoxDischarge.h"
#include "core/zox/ZoxBuilder.h"
#include "core/zox/ZoxFile.h"
#include "core/present/PointLists.h"
#include "support/AtomicFile.h"

namespace {

// Converts metres (or any unit) to thousandths, rounded to nearest: 0.8 becomes 800, 2.4 becomes
// 2400.
int32_t milli(double v) { return static_cast<int32_t>(std::lround(v * 1000.0)); }

// A 41 m wide channel, verticals every metre, a 1/6 power-law profile sampled at 10 depths, five
// raw samples per point and an information record per vertical.
std::string measurement() {
    using namespace fm;
    PointHeader h;
    h.set<int16_t>(PointHeader::OffMeasurementMethod, 10);
    h.set<int32_t>(PointHeader::OffFirstEdgeDepth, 300);
    h.set<int32_t>(PointHeader::OffFirstEdgeFactor, 700);
    // 41000 is the 41 m channel width in thousandths, the same scale milli gives the point
    // positions 1000 to 40000.
    h.set<int32_t>(PointHeader::OffLastEdgePosition, 41000);
    h.set<int32_t>(PointHeader::OffLastEdgeDepth, 300);
    h.set<int32_t>(PointHeader::OffLastEdgeFactor, 700);
    std::string file = zox::EncodeHeader(h);
    // Each point takes a 50-unit slot of time; its samples end at t to t+4 and the point itself at
    // t+40, inside that slot.
    uint32_t t = 800000000u;
    for (int v = 1; v <= 40; ++v) {
        // Depth follows a sine that falls toward the banks: vertical 1 is about 0.55 m deep,
        // vertical 20 about 2.40 m.
        const double depth = 0.4 + 2.0 * std::sin(3.14159 * v / 41.0);
        for (int k = 0; k < 10; ++k) {
            // Point depths run from 0.05 to 0.95 of the vertical's depth, so depth minus z stays
            // positive and pow never gets zero or a negative base.
            const double z = depth * (0.05 + 0.1 * k);
            // Speed is highest near the surface: 0.8 × 0.95^(1/6) ≈ 0.79 at k = 0 and 0.8 ×
            // 0.05^(1/6) ≈ 0.49 at k = 9.
            const double vx = 0.8 * std::pow((depth - z) / depth, 1.0 / 6.0);
            PointReading p;
            p.valid = 1;
            p.pointNumber = static_cast<int16_t>(k + 1);
            p.pointDepth = milli(z);
            p.verticalDepth = milli(depth);
            p.position = milli(v);
            p.vx = milli(vx);
            p.vy = milli(0.03 * vx);
            p.stdVelocity = milli(0.04 * vx);
            p.snr1 = p.snr2 = 250;
            p.correlation1 = p.correlation2 = 85;
            p.temperature = 1250;
            p.startTime = t;
            p.endTime = t + 40;
            // Five sample records, identical to the point except for endTime, are written ahead of
            // each point's own record.
            for (int s = 0; s < 5; ++s) {
                PointReading sample = p;
                sample.endTime = t + static_cast<uint32_t>(s);
                file += zox::EncodePointRecord(sample, static_cast<int16_t>(v), 10, zox::KindSample);
            }
            file += zox::EncodePointRecord(p, static_cast<int16_t>(v), 10);
            t += 50;
        }
        zox::VerticalInfoFields info;
        info.vertical = static_cast<int16_t>(v);
        file += zox::EncodeVerticalInfo(info);
        file += zox::EncodeCoefficient(static_cast<int16_t>(v), 0.8);
    }
    return file;
}

const std::string& image() {
    // Built once on first call, so the encoding cost never falls inside a timing loop.
    static const std::string bytes = measurement();
    return bytes;
}

void DecodeAndCompute(benchmark::State& state) {
    for (auto _ : state) {
        fm::PointMeasurement m;
        fm::ZoxSideData side;
        // 40 is the number of verticals the builder writes; any other count means the image did
        // not decode as built.
        if (fm::DecodeZox(image(), m, side) != 40) state.SkipWithError("measurement not decoded");
        fm::ComputeZoxDischarge(m.result.verticals, m, {});
        benchmark::DoNotOptimize(m.result.discharge);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image().size()));
}
BENCHMARK(DecodeAndCompute);

void WholeLoad(benchmark::State& state) {
    std::string dir = "/tmp/bench_zox_XXXXXX";
    if (!mkdtemp(dir.data())) state.SkipWithError("no temporary folder");
    const std::string path = dir + "/BENCH.ZOX";
    // The image is written once before timing, and sideFolder points the loader at the same folder
    // for any side files.
    fm::writeFileAtomic(path, image());
    fm::ZoxLoadOptions options;
    options.sideFolder = dir;
    for (auto _ : state) {
        // Fresh output objects each iteration, so every load starts empty and covers the file
        // read, tables and point views.
        fm::CDischarge d;
        fm::PointMeasurement m;
        fm::UnitScheme units;
        fm::ZoxLoadData loaded;
        fm::PointLists data;
        if (fm::LoadZox(path, d, m, units, loaded, data, options) != 40) state.SkipWithError("measurement not loaded");
        benchmark::DoNotOptimize(data.verticalsTable.size());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(WholeLoad);

} // namespace
