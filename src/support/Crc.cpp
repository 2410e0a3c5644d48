#include "support/Crc.h"

#include <array>

namespace fm {

namespace {
// Eight tables, so that eight bytes are folded in per step (the record CRCs of large measurement
// files are checked at file-reading speed); table 0 is the classic byte table.
using Tables = std::array<std::array<uint16_t, 256>, 8>;
constexpr Tables makeTables() {
    Tables t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
        t[0][i] = c;
    }
    for (size_t k = 1; k < t.size(); ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    return t;
}
constexpr Tables kTables = makeTables();
} // namespace

uint16_t CalcCrc16(const uint8_t* data, size_t length, uint16_t crc) {
    const auto& t = kTables;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        const uint8_t* d = data + i;
        crc = static_cast<uint16_t>(t[7][(d[0] ^ crc) & 0xFF] ^ t[6][(d[1] ^ (crc >> 8)) & 0xFF] ^ t[5][d[2]] ^
                                    t[4][d[3]] ^ t[3][d[4]] ^ t[2][d[5]] ^ t[1][d[6]] ^ t[0][d[7]]);
    }
    for (; i < length; ++i) crc = static_cast<uint16_t>((crc >> 8) ^ t[0][(crc ^ data[i]) & 0xFF]);
    return crc;
}

uint16_t CalcCrc16(std::string_view bytes, uint16_t crc) {
    return CalcCrc16(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), crc);
}

} // namespace fm
