// Any bytes as a Tarvo vertical data file: loading, the power-law fits, the discharge, seeking,
// writing a record back and the text output must never crash or hang, and an unchanged record
// written back leaves the file as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzScratch.h"
#include "core/compute/PowerLaw.h"
#include "core/compute/TarvoDischarge.h"
#include "core/export/TextOutput.h"
#include "core/export/TextOutputOptions.h"
#include "core/model/CDischarge.h"
#include "core/tarvo/TarvoVerticalFile.h"

namespace {
std::string scratch(const char* name) { return fuzz::ScratchPath("fuzz_tarvo_vert", name); }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::NoSyncOnWrite();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = scratch("Verticals.dat");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    fm::CDischarge d;
    d.config.cellSize = 0.05f;
    d.config.blanking = 0.2f;
    d.config.immersion = 0.05f;
    d.config.edge2Position = 10.0f;
    const int n = fm::LoadTarvoVerticalList(d, in);
    fm::DischargeResult r;
    ComputeTarvoDischarge(d, r);

    fm::TarvoVerticalReader reader(in, d);
    for (int k = std::min(n, 4) - 1; k >= 0; --k) { // backwards: records passed before are read again
        const fm::TarvoVerticalRecord* record = reader.read(k);
        if (!record) abort(); // every counted record can be found again
        const fm::TarvoProfile profile(d, *record);
        profile.FindBottom();
        profile.VerticalMeanVelocity();
        std::stringstream file(bytes, std::ios::in | std::ios::out | std::ios::binary);
        if (!fm::WriteTarvoRecord(static_cast<std::ostream&>(file), reader.recordOffset(), *record)) abort();
        if (file.str() != bytes) abort();
    }
    fm::TextOutputOptions o;
    o.profilesToSeparateFiles = false;
    o.depthPerCell = (size & 1) != 0;
    WriteTarvoTextOutput(d, in, scratch("out.txt"), o);
    return 0;
}
