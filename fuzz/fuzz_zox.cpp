// Any bytes as a ZOX measurement: decoding, the discharge computation, the quality-issue lines,
// loading with its tables and point views, and writing the measurement back must never crash or
// hang, and a measurement written back decodes to the same points.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzScratch.h"
#include "core/compute/QualityIssues.h"
#include "core/compute/ZoxDischarge.h"
#include "core/zox/ZoxFile.h"
#include "core/present/PointLists.h"
#include "core/zox/ZoxLoader.h"

namespace {
std::string scratch(const char* name) { return fuzz::ScratchPath("fuzz_zox", name); }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::NoSyncOnWrite();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fm::PointMeasurement m;
    fm::ZoxSideData side;
    const int count = fm::DecodeZox(bytes, m, side);
    if (count < 0) return 0;
    fm::ZoxDischargeOptions options;
    options.numericalAverage = size % 2 == 0;
    fm::ComputeZoxDischarge(m.result.verticals, m, options);
    std::vector<std::string> lines;
    for (const auto& slot : m.verticals) fm::AppendQualityIssueLines(slot.infoRecord, lines, {});

    // Written back and read again: the same points.
    fm::CDischarge d;
    const std::string image = fm::EncodeZox(m, d, 0, false);
    fm::PointMeasurement again;
    fm::ZoxSideData side2;
    if (fm::DecodeZox(image, again, side2) < 0 || again.result.points != m.result.points) abort();

    // The whole load, through a file.
    const std::string path = scratch(size % 3 == 0 ? "in.QQC" : "in.ZOX");
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fm::UnitScheme units;
    fm::ZoxLoadData out;
    fm::PointLists lists;
    fm::ZoxLoadOptions load;
    load.displayUnits = size % 5 == 0 ? 2 : 1;
    fm::LoadZox(path, d, m, units, out, lists, load);
    return 0;
}
