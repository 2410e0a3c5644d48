// Line efficiency of the two serial protocols on a simulated, paced line: a 1 MiB download from
// the stand-in meter at 38400 baud and a 1 MiB firmware upload to the stand-in board at 115200
// baud (8N1: ten bits a byte). The line and the clock are simulated, so protocol time is exact
// and a run takes well under a second; the counters report
//   efficiency = bytes moved per second of protocol time / (baud / 10)
// which is 1 for a line that never idles. The wall time measures the engines' own cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../tools/board_standin/BoardModel.h"
#include "../tools/zox_standin/MeterModel.h"
#include "boot/BootLink.h"
#include "core/link/ZoxLink.h"
#include "support/SerialMemory.h"

namespace {

constexpr size_t kBytes = 1 << 20;

void BM_ZoxDownloadAt38400(benchmark::State& state) {
    const double lineBytesPerSecond = 38400 / 10.0;
    double transferSeconds = 0, wholeSeconds = 0;
    for (auto _ : state) {
        fm::ManualSerialClock clock(0);
        fm::MemorySerialPort port(clock);
        port.bytesPerSecond = lineBytesPerSecond;
        port.open();
        fm::TZOXLink link(port, clock);
        standin::MeterModel meter({});
        meter.files.push_back({"BIG.ZOX", standin::generatedContents("BIG.ZOX", kBytes), "", "", ""});
        int64_t commandAt = 0;
        port.onHostWrite = [&](const uint8_t* d, size_t n) {
            commandAt = clock.nowMs();
            meter.feed(d, n, clock.nowMs());
        };
        meter.send = [&](const std::vector<uint8_t>& b) { port.deliverAt(b, port.lineFreeAtMs()); };
        fm::ZoxDownload d = link.ReceiveFile("BIG.ZOX", static_cast<long long>(kBytes));
        if (!d.checksumOk) state.SkipWithError("download failed");
        wholeSeconds = clock.nowMs() / 1000.0;
        transferSeconds = (clock.nowMs() - commandAt) / 1000.0;
    }
    state.counters["efficiency"] = kBytes / wholeSeconds / lineBytesPerSecond;
    state.counters["efficiency_after_command"] = kBytes / transferSeconds / lineBytesPerSecond;
    state.counters["protocol_seconds"] = wholeSeconds;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_ZoxDownloadAt38400)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirmwareUploadAt115200(benchmark::State& state) {
    const double lineBytesPerSecond = 115200 / 10.0;
    const std::string image = (std::filesystem::temp_directory_path() / "bench_link_ZOX_V1.bin").string();
    {
        std::vector<uint8_t> bytes = standin::generatedContents("image", kBytes);
        std::ofstream(image, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    double uploadSeconds = 0;
    for (auto _ : state) {
        fm::ManualSerialClock clock(0);
        fm::MemorySerialPort port(clock);
        port.bytesPerSecond = lineBytesPerSecond;
        standin::BoardModel board({});
        fm::TBootLink link(port, clock);
        port.onHostWrite = [&](const uint8_t* d, size_t n) { board.feed(d, n, clock.nowMs()); };
        // The board sees a packet once its last byte has crossed the line.
        board.send = [&](const std::vector<uint8_t>& b, int delayMs) {
            port.deliverAt(b, port.lineFreeAtMs() + delayMs);
        };
        int64_t start = 0, end = 0;
        link.events.criticalPhase = [&](bool c) {
            if (c) start = clock.nowMs();
        };
        link.events.log = [&](const std::string& line) {
            if (line == "Download Complete.") end = clock.nowMs();
        };
        if (link.RunUpgrade(image) != 100) state.SkipWithError("upgrade failed");
        uploadSeconds = (end - start) / 1000.0;
    }
    std::remove(image.c_str());
    state.counters["efficiency"] = kBytes / uploadSeconds / lineBytesPerSecond;
    state.counters["upload_protocol_seconds"] = uploadSeconds;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_FirmwareUploadAt115200)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
