/*
 * Builds a synthetic Tarvo measurement in memory and writes it as one configuration file plus two
 * vertical data files. Generate fills the configuration and lays out one plan per vertical, adding
 * the awkward or truncated cases on request. It then calls makeRecord once per plan for each of
 * two separately seeded random streams, so the processed and raw files describe the same verticals
 * with different noise. makeRecord takes each vertical's depth from bedDepth and its mean velocity
 * from meanVelocity, then draws sensor readings and cell values from its Random in a fixed order.
 * Write takes the finished Measurement and puts it on disk.
 */
#include "TarvoGenerator.h"

#include "core/model/CDischarge.h"
#include "core/tarvo/TarvoRecord.h"
#include "support/AtomicFile.h"
#include "support/DateTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo_gen {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Deg = Pi / 180.0;

// Small deterministic generator (the examples are committed, so the numbers must not depend on the
// standard library's distributions).
class Random {
public:
    // The product and sum wrap in 32-bit unsigned arithmetic before the result widens into the
    // 64-bit state.
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    double uniform() { // [0, 1)
        // Xorshift step; every value written depends on the exact number and order of calls, so
        // adding or moving a draw anywhere changes all later output.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // The shift keeps the top 53 bits, and dividing by 2^53 maps them into [0, 1).
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    double normal() { // Box-Muller
        // The floor keeps log() away from zero, which would give an infinite sample.
        const double u1 = std::max(uniform(), 1e-12);
        const double u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * Pi * u2);
    }

private:
    uint64_t state_;
};

// Bed depth across the channel: deepest a little right of the middle, shallow at the edges.
double bedDepth(const Options& o, double x) {
    const double s = std::clamp(x / o.width, 0.0, 1.0);
    // The sine peaks where s^0.85 = 0.5, so s ≈ 0.44: about 6.2 m across a 14 m channel. At s = 0
    // or 1 the shape is 0.
    const double shape = std::pow(std::sin(Pi * std::pow(s, 0.85)), 0.8);
    // Edges get 0.08 m and the peak gets maxDepth, for example 2.4 m.
    return 0.08 + (o.maxDepth - 0.08) * shape;
}

// Depth-averaged velocity: grows with depth (Manning-like), slower near the banks.
double meanVelocity(const Options& o, double depth) {
    // At D = maxDepth this gives maxVelocity; D = 0.6 of 2.4 gives 0.9 · 0.25^(2/3) ≈ 0.36 m/s.
    return o.maxVelocity * std::pow(depth / o.maxDepth, 2.0 / 3.0);
}

struct VerticalPlan {
    double position;
    int16_t number;
    int32_t valid = 1;
    int16_t version = 210;
    bool nanCell = false;
    double timeOffset = 0; // seconds since the first vertical
};

std::vector<uint8_t> makeRecord(const Options& o, const VerticalPlan& plan, double startTime, Random& rng,
                                double noise) {
    const double D = bedDepth(o, plan.position);
    const double h = D - o.immersion; // measured below the transducers
    const double vMean = meanVelocity(o, D);
    const double m = o.exponent;
    // Surface velocity of the power law u = vs (z/D)^(1/m), whose depth average is vs·m/(m+1);
    // with m = 6, vs ≈ 1.167 vMean, so the profile averages to vMean.
    const double vs = vMean * (m + 1) / m;
    const double pitch = rng.normal() * 2.0; // degrees
    const double roll = rng.normal() * 1.5;

    fm::TarvoIdentificationBlock id;
    // Dividing by 86400 turns the seconds offset into the day units of the time value.
    id.time = startTime + plan.timeOffset / 86400.0;
    id.valid = plan.valid;
    id.verticalNumber = plan.number;
    id.cellCount = static_cast<int16_t>(o.cells);
    id.version = plan.version;
    id.position = static_cast<float>(plan.position);
    id.instrumentMeanVelocity = static_cast<float>(vMean * (1 + 0.01 * rng.normal()));

    fm::TarvoGeometryBlock geometry;
    geometry.cellSize = o.cellSize;
    geometry.blanking = o.blanking;
    geometry.sensorSerial = 1234;

    fm::TarvoSensorBlock sensor;
    // Falls by 0.002 per minute, for example 12.575 at 750 s.
    sensor.battery = static_cast<float>(12.6 - 0.002 * plan.timeOffset / 60);
    sensor.soundSpeed = static_cast<float>(1447.0 + rng.normal() * 0.5);
    sensor.heading = static_cast<float>(90.0 + rng.normal() * 4.0);
    sensor.pitch = static_cast<float>(pitch);
    sensor.roll = static_cast<float>(roll);
    sensor.temperature = static_cast<float>(11.4 + rng.normal() * 0.05);
    sensor.depth = static_cast<float>(h + rng.normal() * 0.005);
    sensor.depthQuality = 100;

    fm::TarvoStatisticsBlock statistics;
    statistics.stdMeanVelocity = static_cast<float>(vMean * (0.02 + 0.01 * rng.uniform()));
    statistics.stdRoll = static_cast<float>(0.3 + 0.2 * rng.uniform());
    statistics.stdPitch = static_cast<float>(0.3 + 0.2 * rng.uniform());
    statistics.stdHeading = static_cast<float>(1.0 + rng.uniform());
    statistics.stdDepth = static_cast<float>(0.005 + 0.01 * rng.uniform());

    // Velocity at a depth below the surface (0 below the bed).
    auto velocityAt = [&](double depthBelowSurface) {
        const double z = D - depthBelowSurface; // height above the bed
        if (z <= 0) return 0.0;
        return vs * std::pow(z / D, 1.0 / m) * (1 + noise * rng.normal());
    };
    const double p = pitch * Deg;
    const double s1 = std::sin(25 * Deg + p), s2 = std::sin(25 * Deg - p), c3 = std::cos(20 * Deg - p);
    const double k25 = 1.0 / std::cos(25 * Deg);
    // Cell of beams 1/2 whose range reaches the bed: the echo peak.
    const double bedCell = (h - o.blanking) / (std::cos(p) * o.cellSize);

    std::vector<fm::TarvoCell> cells;
    for (int k = 1; k <= o.cells; ++k) {
        // Vertical depth of cell k along beams 1/2, with only the cell distance tilted by the
        // pitch.
        const double depth12 = std::cos(p) * k * o.cellSize + o.blanking + o.immersion;
        // Beam 3's slant range projected through cos(p + 70°), plus the immersion.
        const double depth3 = (k * o.cellSize + o.blanking) * std::cos(p + 70 * Deg) * k25 + o.immersion;
        const double u12 = velocityAt(depth12);
        const double u3 = velocityAt(depth3);
        // Along-beam velocities such that 0.5 (V2 / sin(25 - p) - V1 / sin(25 + p)) = u.
        fm::TarvoCell c;
        c.beam1 = static_cast<float>(-u12 * s1);
        c.beam2 = static_cast<float>(u12 * s2);
        c.beam3 = static_cast<float>(-u3 * c3);
        c.velocity = static_cast<float>(u12);
        const double range = (k * o.cellSize + o.blanking) * k25;
        // Signal falls 18 counts per metre of slant range from 170.
        const double fall = 170.0 - 18.0 * range;
        // Gaussian bump 70 high and 1.2 cells wide, centred on the bed cell.
        const double echo = 70.0 * std::exp(-0.5 * std::pow((k - 1 - bedCell) / 1.2, 2));
        // More than two cells past the bed, a flat 35 replaces the range fall-off, but the echo
        // bump still applies.
        const bool belowBed = k - 1 > bedCell + 2;
        auto amplitude = [&](double extra) {
            const double a = (belowBed ? 35.0 : fall) + extra + 2.0 * rng.normal();
            // Clamped to 0..255 before the cast so the noise cannot wrap the value.
            return static_cast<int16_t>(std::clamp(a, 0.0, 255.0));
        };
        c.signal1 = amplitude(echo);
        c.signal2 = amplitude(echo);
        c.signal3 = amplitude(0);
        c.carried = 0;
        cells.push_back(c);
    }
    // The size check keeps index 2 in range.
    if (plan.nanCell && cells.size() > 3) cells[2].velocity = std::numeric_limits<float>::quiet_NaN();
    return fm::EncodeTarvoRecord(id, geometry, sensor, statistics, cells);
}

} // namespace

Measurement Generate(const Options& o) {
    Measurement out;
    fm::TarvoConfiguration& c = out.config;
    c.softwareVersion = 215;
    c.blanking = o.blanking;
    c.numberOfCells = static_cast<int16_t>(o.cells);
    c.cellSize = o.cellSize;
    c.maxDepth = 10.0f;
    c.immersion = o.immersion;
    c.measuringTime = 40;
    // Edges sit 0.4 m in from the left and 0.3 m in from the right.
    const double edge1 = 0.4, edge2 = o.width - 0.3;
    c.edge1Position = static_cast<float>(edge1);
    c.edge2Position = static_cast<float>(edge2);
    c.edge1Depth = static_cast<float>(bedDepth(o, edge1));
    c.edge2Depth = static_cast<float>(bedDepth(o, edge2));
    c.edge1Factor = 0.7f;
    c.edge2Factor = 0.7f;
    // Dividing by verticals + 1 keeps every vertical strictly between the edges: 13.3 m / 31 ≈
    // 0.429 m for 30 verticals on 14 m.
    c.spacing = static_cast<float>((edge2 - edge1) / (o.verticals + 1));
    c.startEdge = 0;
    c.waterLevel1 = 1.284f;
    c.waterLevel2 = 1.281f;
    c.setting76 = 6;
    c.lineHeading = 0;
    fm::TarvoConfiguration::setText(c.operatorName, u"tarvo_gen");
    fm::TarvoConfiguration::setText(c.notes, o.awkward ? u"Generated: awkward cases" : u"Generated channel");
    fm::TarvoConfiguration::setText(c.stationNumber, u"ST-0042");
    fm::TarvoConfiguration::setText(c.measurementNumber, u"M001");
    fm::TarvoConfiguration::setText(c.calibrationDate, u"2024-04-02");
    fm::TarvoConfiguration::setText(c.controlText, u"OK");
    if (o.awkward) {
        // Edges given from the right bank: descending, the computation swaps them.
        std::swap(c.edge1Position, c.edge2Position);
        // Depths swap with positions so each edge keeps its own depth.
        std::swap(c.edge1Depth, c.edge2Depth);
    }

    std::vector<VerticalPlan> plans;
    for (int i = 0; i < o.verticals; ++i) {
        VerticalPlan v;
        v.number = static_cast<int16_t>(i + 1);
        // Rounded to the centimetre, so the first of 30 verticals sits at 0.83 m.
        v.position = std::round((edge1 + c.spacing * (i + 1)) * 100.0) / 100.0;
        v.timeOffset = i * 75.0;
        plans.push_back(v);
    }
    // Indices 2 to 4 are used below, so this needs at least six verticals.
    if (o.awkward && o.verticals >= 6) {
        // Even indices, that is verticals 1, 3, 5 and so on, become version 199.
        for (size_t i = 0; i < plans.size(); ++i) plans[i].version = (i % 2 == 0) ? 199 : 210;
        plans[2].valid = 0; // an invalid vertical
        plans[4].nanCell = true;
        // Vertical 4 measured again at the end, 0.3 cm off: it replaces the first measurement.
        VerticalPlan again = plans[3];
        again.number = static_cast<int16_t>(o.verticals + 1);
        again.position = plans[3].position + 0.003;
        again.timeOffset = plans.back().timeOffset + 75.0;
        plans.push_back(again);
    }

    if (o.truncate && !plans.empty()) {
        // One more record, cut short in the middle of its cells.
        VerticalPlan extra = plans.back();
        extra.number = static_cast<int16_t>(extra.number + 1);
        extra.position += 0.2;
        extra.timeOffset += 75.0;
        plans.push_back(extra);
    }

    const double start = fm::EncodeDateTime(2024, 5, 14, 10, 0, 0);
    // A separate stream for the raw file keeps its draws from shifting the processed values.
    Random rng(o.seed), rawRng(o.seed + 1000);
    for (const auto& plan : plans) {
        // Version 199 records carry no geometry: the configured cell size and blanking apply, and
        // the generator uses the same ones.
        auto a = makeRecord(o, plan, start, rng, o.noise);
        // Raw records use twice the velocity noise.
        auto b = makeRecord(o, plan, start, rawRng, o.noise * 2);
        out.verticals.insert(out.verticals.end(), a.begin(), a.end());
        out.rawVerticals.insert(out.rawVerticals.end(), b.begin(), b.end());
    }
    if (o.truncate && !plans.empty()) {
        // Cut the last record in the middle of its cells.
        const size_t cut = static_cast<size_t>(o.cells) * fm::TarvoCellSize / 2 + 7;
        // Both streams lose the same byte count from their end, and both were built from the same
        // plans.
        out.verticals.resize(out.verticals.size() - cut);
        out.rawVerticals.resize(out.rawVerticals.size() - cut);
    }
    return out;
}

std::string Write(const Measurement& m, const std::string& folder, const std::string& name) {
    const std::string sub = folder + "/" + name;
    // The data files go into a subfolder, and the configuration sits beside it.
    if (!fm::makeDirectories(sub)) return "cannot create folder " + sub;
    const auto cfg = m.config.toBytes();
    auto put = [](const std::string& path, const uint8_t* data, size_t size) {
        auto r = fm::writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size));
        return r.ok ? std::string() : r.error;
    };
    // Stops at the first failure; files already written stay on disk.
    std::string err = put(folder + "/" + name + ".cfg", cfg.data(), cfg.size());
    if (err.empty()) err = put(sub + "/Verticals.dat", m.verticals.data(), m.verticals.size());
    if (err.empty()) err = put(sub + "/RawVerticals.dat", m.rawVerticals.data(), m.rawVerticals.size());
    return err;
}

} // namespace tarvo_gen
