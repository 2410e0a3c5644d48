/*
 * Builds small Tarvo measurement files for the tests. TempDir gives each test a unique temporary
 * folder that is removed with it, and writeBytes, readBytes and readText move whole file contents.
 * Record describes one vertical that encodes itself through EncodeTarvoRecord, and join
 * concatenates records into one file image in the given order.
 */
#pragma once
// Small Tarvo measurements built in a private temporary folder for the tests.
#include "core/model/CDischarge.h"
#include "core/tarvo/TarvoRecord.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarvo_test {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp fills in the XXXXXX in place, so the template must be a writable buffer; each
        // TempDir gets a freshly created folder.
        std::string tmpl = (std::filesystem::temp_directory_path() / "fm_tarvo_XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // The error_code overload lets a failed removal be ignored instead of throwing from the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Parent folders are created first so tests can write paths such as M1/Verticals.dat directly;
    // trunc drops earlier content.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline std::string readText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// One record description; the defaults give a valid version-200 vertical with uniform cells.
struct Record {
    fm::TarvoIdentificationBlock id;
    fm::TarvoGeometryBlock geometry;
    fm::TarvoSensorBlock sensor;
    fm::TarvoStatisticsBlock statistics;
    std::vector<fm::TarvoCell> cells;

    Record(int16_t number, float position, int cellCount = 10) {
        // The time grows by 0.001 per vertical number, so each number gets its own later time.
        id.time = 45000.5 + number * 0.001;
        id.valid = 1;
        id.verticalNumber = number;
        id.cellCount = static_cast<int16_t>(cellCount);
        id.version = 200;
        id.position = position;
        geometry.cellSize = 0.1f;
        geometry.blanking = 0.2f;
        geometry.sensorSerial = 321;
        sensor.depth = 1.5f;
        sensor.heading = 90.0f;
        sensor.temperature = 12.5f;
        statistics.stdDepth = 0.01f;
        statistics.stdMeanVelocity = 0.02f;
        for (int i = 0; i < cellCount; ++i) {
            fm::TarvoCell c;
            c.velocity = 0.5f;
            c.beam1 = -0.2f;
            c.beam2 = 0.2f;
            c.beam3 = -0.4f;
            // Signals fall by one per cell from 120, and carried holds the cell index.
            c.signal1 = c.signal2 = c.signal3 = static_cast<int16_t>(120 - i);
            c.carried = static_cast<int16_t>(i);
            cells.push_back(c);
        }
    }
    std::vector<uint8_t> bytes() const { return fm::EncodeTarvoRecord(id, geometry, sensor, statistics, cells); }
};

inline std::vector<uint8_t> join(const std::vector<Record>& records) {
    std::vector<uint8_t> out;
    for (const auto& r : records) {
        auto b = r.bytes();
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

} // namespace tarvo_test
