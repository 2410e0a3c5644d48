#pragma once
// The bootloader's binary packet: framing, check word, and a receiver that assembles packets from
// bytes as they arrive. Shared by the upgrader and the stand-in board.
//
//   0  1  start flag 0x7E
//   1  1  packet type
//   2  1  sub-code
//   3  2  data length n (0..1492), little-endian
//   5  4  value, little-endian
//   9  n  data
//   9+n 2 check word (PacketCheck over bytes 0..8+n), little-endian
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace fm {

constexpr uint8_t kBootStartFlag = 0x7E;
constexpr size_t kBootHeaderSize = 9;
constexpr size_t kBootMaxData = 1492;

enum BootPacketType : uint8_t {
    bpStatus = 1,
    bpRamDownload = 2,
    bpXmemAlloc = 3,
    bpFlashBlock = 4,
    bpReboot = 6,
    bpUserBlock = 9,
};
constexpr uint8_t kBootAcknowledged = 6;

struct BootPacket {
    uint8_t type = 0;
    uint8_t subCode = 0;
    uint32_t value = 0;
    std::vector<uint8_t> data; // at most kBootMaxData bytes
};

// The board's check function: not one of the published CRC-16 variants. With count 0 the result
// is 0 whatever the initial value; "abc" gives 0xF76D.
uint16_t PacketCheck(const uint8_t* bytes, size_t count, uint16_t initial = 0xFFFF);

// The n + 11 bytes of a packet (data longer than kBootMaxData is cut there).
std::vector<uint8_t> EncodeBootPacket(const BootPacket& packet);

// Assembles packets from received bytes. Garbage before a start flag is skipped byte by byte; a
// partial packet is dropped when the rest does not come within the read time-outs (a gap of more
// than interCharMs between bytes, or more than totalMs for the header or for the data part); a
// length above 1492 ends that packet silently; a bad check word is reported and the packet
// dropped. Bytes after a dropped packet are examined at once.
class BootPacketReader {
public:
    int interCharMs = 100;
    int totalMs = 1000;

    std::function<void(const BootPacket&)> onPacket;
    std::function<void()> onCheckError;

    void feed(const uint8_t* data, size_t count, int64_t nowMs);
    // Drops a partial packet whose time is up. Call from the engine's timer, after everything that
    // has arrived was fed.
    void expire(int64_t nowMs);
    // When expire() has something to do next; INT64_MAX when nothing is pending.
    int64_t nextExpiry() const;
    bool idle() const { return phase_ == Phase::Hunting; }

private:
    enum class Phase { Hunting, Header, Body };
    void startPhase(Phase phase, int64_t nowMs);
    void finishPacket();

    Phase phase_ = Phase::Hunting;
    std::vector<uint8_t> bytes_; // the packet so far, from its start flag
    size_t need_ = 0;            // bytes the current phase still needs
    int64_t phaseStart_ = 0;
    int64_t lastByte_ = 0;
    bool phaseGotByte_ = false;
};

} // namespace fm
