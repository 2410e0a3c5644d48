/*
 * Builds bootloader packets as bytes and rebuilds packets from received bytes. EncodeBootPacket
 * lays out the header and data, then appends a PacketCheck word. BootPacketReader is a three-phase
 * state machine: hunting for the start flag, reading the header, then reading data plus check
 * word. Its phase, partial bytes and timestamps are shared by feed, expire and nextExpiry. feed
 * never drops a packet for lateness; only expire does, at the time nextExpiry reports.
 */
#include "boot/BootPacket.h"

#include <algorithm>
#include <limits>

namespace fm {

// Each byte step swaps the two bytes of c, folds the data byte into the high byte, then mixes the
// high byte back in by two shifts; the final result is byte-swapped once more and inverted.
uint16_t PacketCheck(const uint8_t* bytes, size_t count, uint16_t initial) {
    if (count == 0) return 0;
    uint16_t c = initial;
    for (size_t i = 0; i < count; ++i) {
        c = static_cast<uint16_t>(((c & 0x00FF) << 8) | (c >> 8));
        c = static_cast<uint16_t>(c ^ (bytes[i] << 8));
        c = static_cast<uint16_t>(c ^ (((c & 0xFF00) << 4) & 0xFFFF));
        c = static_cast<uint16_t>(c ^ ((c & 0xFF00) >> 5));
    }
    c = static_cast<uint16_t>(((c & 0x00FF) << 8) | (c >> 8));
    return static_cast<uint16_t>(c ^ 0xFFFF);
}

std::vector<uint8_t> EncodeBootPacket(const BootPacket& packet) {
    // Data beyond kBootMaxData is left out, so the length field and the check word cover only what
    // is sent; 3 data bytes give 9 + 3 + 2 = 14 bytes.
    size_t n = std::min(packet.data.size(), kBootMaxData);
    std::vector<uint8_t> out;
    out.reserve(n + kBootHeaderSize + 2);
    out.push_back(kBootStartFlag);
    out.push_back(packet.type);
    out.push_back(packet.subCode);
    out.push_back(static_cast<uint8_t>(n & 0xFF));
    out.push_back(static_cast<uint8_t>(n >> 8));
    // Little-endian: a value of 0x12345678 goes out as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(packet.value >> shift));
    out.insert(out.end(), packet.data.begin(), packet.data.begin() + static_cast<std::ptrdiff_t>(n));
    // The check word covers bytes 0 to 8 + n, start flag included, and goes last, low byte first.
    uint16_t check = PacketCheck(out.data(), out.size());
    out.push_back(static_cast<uint8_t>(check & 0xFF));
    out.push_back(static_cast<uint8_t>(check >> 8));
    return out;
}

void BootPacketReader::startPhase(Phase phase, int64_t nowMs) {
    phase_ = phase;
    phaseStart_ = nowMs;
    lastByte_ = nowMs;
    phaseGotByte_ = false;
}

void BootPacketReader::expire(int64_t nowMs) {
    if (phase_ == Phase::Hunting) return;
    if (nowMs - phaseStart_ > totalMs || (phaseGotByte_ && nowMs - lastByte_ > interCharMs)) {
        phase_ = Phase::Hunting;
        bytes_.clear();
    }
}

int64_t BootPacketReader::nextExpiry() const {
    if (phase_ == Phase::Hunting) return std::numeric_limits<int64_t>::max();
    // The +1 matches the strict > in expire: with phaseStart_ 1000 and totalMs 1000, expire acts
    // at 2001, not at 2000.
    int64_t t = phaseStart_ + totalMs + 1;
    if (phaseGotByte_) t = std::min(t, lastByte_ + interCharMs + 1);
    return t;
}

void BootPacketReader::feed(const uint8_t* data, size_t count, int64_t nowMs) {
    // No expiry here: bytes handed over now were waiting already, and a busy machine that read
    // them late must not drop a packet that came in time. The timer (expire) decides when
    // nothing more has come.
    for (size_t i = 0; i < count; ++i) {
        uint8_t b = data[i];
        if (phase_ == Phase::Hunting) {
            if (b != kBootStartFlag) continue;
            bytes_.assign(1, b);
            // The start flag is already held, so 8 header bytes remain; startPhase clears
            // phaseGotByte_, so the gap between bytes is timed only from the first of them.
            need_ = kBootHeaderSize - 1;
            startPhase(Phase::Header, nowMs);
            continue;
        }
        bytes_.push_back(b);
        phaseGotByte_ = true;
        lastByte_ = nowMs;
        if (--need_ > 0) continue;
        if (phase_ == Phase::Header) {
            size_t n = bytes_[3] | (bytes_[4] << 8);
            if (n > kBootMaxData) {
                // Not read further; what follows is examined for the next start flag.
                phase_ = Phase::Hunting;
                bytes_.clear();
                continue;
            }
            // Data plus the two check bytes; with n = 0 only the check word follows.
            need_ = n + 2;
            startPhase(Phase::Body, nowMs);
            continue;
        }
        finishPacket();
    }
}

void BootPacketReader::finishPacket() {
    phase_ = Phase::Hunting;
    // Recovers n from the size: 9 header bytes + n + 2 check bytes.
    size_t n = bytes_.size() - kBootHeaderSize - 2;
    uint16_t received = static_cast<uint16_t>(bytes_[kBootHeaderSize + n] | (bytes_[kBootHeaderSize + n + 1] << 8));
    if (PacketCheck(bytes_.data(), kBootHeaderSize + n) != received) {
        bytes_.clear();
        if (onCheckError) onCheckError();
        return;
    }
    BootPacket p;
    p.type = bytes_[1];
    p.subCode = bytes_[2];
    p.value = static_cast<uint32_t>(bytes_[5]) | (static_cast<uint32_t>(bytes_[6]) << 8) |
              (static_cast<uint32_t>(bytes_[7]) << 16) | (static_cast<uint32_t>(bytes_[8]) << 24);
    p.data.assign(bytes_.begin() + kBootHeaderSize, bytes_.begin() + static_cast<std::ptrdiff_t>(kBootHeaderSize + n));
    bytes_.clear();
    if (onPacket) onPacket(p);
}

} // namespace fm
