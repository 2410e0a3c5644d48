#pragma once
// CRC-16/ARC: reflected polynomial 0x8005 (0xA001), initial value 0, no final XOR.
// "123456789" gives 0xBB3D.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fm {

// crc continues a running value, so a record can be fed in pieces.
uint16_t CalcCrc16(const uint8_t* data, size_t length, uint16_t crc = 0);
uint16_t CalcCrc16(std::string_view bytes, uint16_t crc = 0);

} // namespace fm
