/*
 * Reads and writes the header's zero-padded 8-bit text fields, each clamped to the 258-byte
 * record, and resets a measurement's vertical slots and saved states.
 */
#include "core/model/PointMeasurement.h"

#include <algorithm>

namespace fm {

std::string PointHeader::text(size_t offset, size_t length) const {
    if (offset >= Size) return {};
    // A field running past the record is cut short: offset 250 with length 20 covers only 8 bytes.
    length = std::min(length, Size - offset);
    size_t n = 0;
    while (n < length && bytes[offset + n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset), n);
}

void PointHeader::setText(size_t offset, size_t length, const std::string& value) {
    if (offset >= Size) return;
    length = std::min(length, Size - offset);
    for (size_t i = 0; i < length; ++i)
        bytes[offset + i] = i < value.size() ? static_cast<uint8_t>(value[i]) : 0;
}

void PointMeasurement::InitialiseSlots() {
    for (auto& v : verticals) v = PointVertical{};
    savedStates.fill(0);
}

} // namespace fm
