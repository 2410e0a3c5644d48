// Any bytes as a Tarvo configuration file: reading, the offset-76 rule and writing back must never
// crash, and the block written back equals the bytes read (apart from the offset-76 rule).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "FuzzScratch.h"
#include "core/model/CDischarge.h"
#include "core/tarvo/TarvoConfigurationFile.h"

namespace {
std::string scratch(const char* name) { return fuzz::ScratchPath("fuzz_tarvo_cfg", name); }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::NoSyncOnWrite();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = scratch("in.cfg"), out = scratch("out.cfg");
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fm::CDischarge d;
    if (!ReadTarvoConfiguration(in, d)) return 0;
    if (!WriteTarvoConfiguration(d, out)) return 0;
    std::ifstream f(out, std::ios::binary);
    uint8_t back[fm::TarvoConfiguration::Size];
    f.read(reinterpret_cast<char*>(back), sizeof back);
    if (f.gcount() != static_cast<std::streamsize>(sizeof back)) abort();
    const size_t n = size < sizeof back ? size : sizeof back;
    for (size_t i = 0; i < n; ++i)
        if ((i < 76 || i >= 80) && back[i] != data[i]) abort();
    fm::TarvoConfiguration::text(d.config.operatorName);
    fm::TarvoConfiguration::text(d.config.notes);
    return 0;
}
