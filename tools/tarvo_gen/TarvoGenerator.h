#pragma once
// Physically plausible Tarvo measurements for tests, examples and benchmarks: a channel with a bed
// shape, a power-law velocity profile per vertical with noise, beam along-velocities that give the
// intended horizontal velocity at the vertical's pitch, and signal strengths that fall with range
// and peak at the bed.
#include "core/model/TarvoConfiguration.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo_gen {

struct Options {
    uint32_t seed = 1;
    int verticals = 30;
    int cells = 60;            // cells recorded per vertical
    float width = 14.0f;       // water surface width between the edges, m
    float maxDepth = 2.4f;     // deepest point of the bed, m
    float maxVelocity = 0.9f;  // depth-averaged velocity at the deepest point, m/s
    float cellSize = 0.05f;
    float blanking = 0.2f;
    float immersion = 0.05f;
    int exponent = 6;          // power law of the generated profiles
    float noise = 0.03f;       // relative velocity noise per cell
    bool awkward = false;      // mixed record versions, invalid vertical, re-measured position, NaN
                               // cell, descending edges
    bool truncate = false;     // cut the last record short
};

struct Measurement {
    fm::TarvoConfiguration config;
    std::vector<uint8_t> verticals;    // Verticals.dat
    std::vector<uint8_t> rawVerticals; // RawVerticals.dat (same verticals, more noise)
};

Measurement Generate(const Options& options);

// Writes NAME.cfg into folder and NAME/Verticals.dat, NAME/RawVerticals.dat beside it. Returns an
// error text, empty on success.
std::string Write(const Measurement& m, const std::string& folder, const std::string& name);

} // namespace tarvo_gen
