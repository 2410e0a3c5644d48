// Any bytes as the board's answers, arriving in pieces with gaps: the packet receiver and the
// reply handling of the upgrader must never crash, read out of bounds or hang, and a packet made
// by the encoder must always come back whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "boot/BootLink.h"
#include "boot/BootPacket.h"
#include "support/SerialMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    const uint8_t* body = data + 1;
    const size_t n = size - 1;

    fm::ManualSerialClock clock(0);
    fm::MemorySerialPort port(clock);
    fm::TBootLink link(port, clock);

    // Pieces of varying length with gaps around the read time-outs.
    size_t at = 0;
    unsigned step = selector;
    while (at < n) {
        step = step * 1103515245u + 12345u;
        size_t piece = 1 + (step >> 16) % 64;
        piece = std::min(piece, n - at);
        link.ComPortRxChar(body + at, piece);
        at += piece;
        clock.advance(static_cast<int64_t>((step >> 8) % 150));
        link.runTimers(clock.nowMs());
    }
    clock.advance(5000);
    link.runTimers(clock.nowMs());

    // Round trip of an encoded packet behind the noise.
    fm::BootPacket p;
    p.type = static_cast<uint8_t>(selector % 10);
    p.subCode = 6;
    p.value = static_cast<uint32_t>(n * 2654435761u);
    p.data.assign(body, body + std::min(n, fm::kBootMaxData));
    std::vector<uint8_t> bytes = fm::EncodeBootPacket(p);
    fm::BootPacketReader reader;
    int got = 0;
    reader.onPacket = [&](const fm::BootPacket& q) {
        if (q.type == p.type && q.value == p.value && q.data == p.data) ++got;
    };
    reader.feed(body, n, 0);
    reader.expire(10000); // whatever the noise left half-read is dropped
    reader.feed(bytes.data(), bytes.size(), 10001);
    if (got != 1) __builtin_trap();
    return 0;
}
