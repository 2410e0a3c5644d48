// Any bytes as a Tarvo vertical data file: loading, the power-law fits, the discharge, seeking,
// writing a record back and the text output must never crash or hang, and an unchanged record
// written back leaves the file as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/export/TextOutputOptions.h"
#include "core/model/CDischarge.h"
#include "support/SafeFiles.h"

namespace {
std::string scratch(const char* name) {
    static const std::string dir = [] {
        // Memory-backed when possible: every written file is synced to disk.
        std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        tmpl += "/fuzz_tarvo_vert_XXXXXX";
        const char* d = mkdtemp(tmpl.data());
        return std::string(d ? d : "/tmp");
    }();
    return dir + "/" + name;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The text output is written atomically each run; flushing it to disk is most of a run's time.
    fm::SetSyncOnWrite(false);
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
    const int n = d.LoadVerticals(in);
    fm::DischargeResult r;
    d.ComputeDischarge(r);

    for (int k = 0; k < n && k < 4; ++k) {
        std::stringstream file(bytes, std::ios::in | std::ios::out | std::ios::binary);
        const long long offset = d.SeekVertical(file, k);
        if (offset < 0) abort(); // every counted record can be found again
        d.FindBottom();
        d.VerticalMeanVelocity();
        if (!d.WriteVerticalBlock(static_cast<std::ostream&>(file), offset)) abort();
        if (file.str() != bytes) abort();
    }
    fm::TextOutputOptions o;
    o.profilesToSeparateFiles = false;
    o.depthPerCell = (size & 1) != 0;
    d.WriteTextOutput(in, scratch("out.txt"), o);
    return 0;
}
