/*
 * Reads and writes little-endian binary values, as the byte order of u64 and the writer's methods
 * show. ByteReader walks a fixed byte range with a sticky failure flag: once a read or seek would
 * pass the end, ok_ stays false and every later call returns zero, empty or false without moving.
 * ByteWriter appends values byte by byte and can overwrite a 16- or 32-bit field written earlier,
 * such as a length known only later.
 */
#include "support/BinaryIo.h"

namespace fm {

bool ByteReader::take(size_t count, const uint8_t*& at) {
    // Compared against size_ - pos_ rather than pos_ + count, so a huge count cannot wrap; pos_
    // never exceeds size_.
    if (!ok_ || count > size_ - pos_) {
        ok_ = false;
        return false;
    }
    at = data_ + pos_;
    pos_ += count;
    return true;
}

bool ByteReader::seek(size_t offset) {
    // Seeking to size_ itself, the end, is allowed; one past it fails.
    if (!ok_ || offset > size_) {
        ok_ = false;
        return false;
    }
    pos_ = offset;
    return true;
}

bool ByteReader::skip(size_t count) {
    const uint8_t* at;
    return take(count, at);
}

uint8_t ByteReader::u8() {
    const uint8_t* at;
    return take(1, at) ? at[0] : 0;
}

uint16_t ByteReader::u16() {
    const uint8_t* at;
    return take(2, at) ? loadU16(at) : 0;
}

uint32_t ByteReader::u32() {
    const uint8_t* at;
    return take(4, at) ? loadU32(at) : 0;
}

uint64_t ByteReader::u64() {
    const uint8_t* at;
    if (!take(8, at)) return 0;
    // The first four bytes are the low half.
    return static_cast<uint64_t>(loadU32(at)) | (static_cast<uint64_t>(loadU32(at + 4)) << 32);
}

float ByteReader::f32() {
    const uint8_t* at;
    return take(4, at) ? loadF32(at) : 0.0f;
}

double ByteReader::f64() {
    uint64_t u = u64();
    double d;
    std::memcpy(&d, &u, 8);
    // On failure 0.0, not the bits of a zero u64.
    return ok_ ? d : 0.0;
}

std::string ByteReader::bytes(size_t count) {
    const uint8_t* at;
    if (!take(count, at)) return {};
    return std::string(reinterpret_cast<const char*>(at), count);
}

bool ByteReader::read(void* out, size_t count) {
    const uint8_t* at;
    if (!take(count, at)) return false;
    // A zero-length read never touches out.
    if (count) std::memcpy(out, at, count);
    return true;
}

std::u16string ByteReader::u16chars(size_t count) {
    const uint8_t* at;
    // Checking count against half the remaining bytes first keeps count * 2 from wrapping: with 5
    // bytes left, count 3 fails since 3 > 2.
    if (count > (size_ - pos_) / 2 || !take(count * 2, at)) {
        ok_ = false;
        return {};
    }
    std::u16string s(count, u'\0');
    for (size_t i = 0; i < count; ++i) s[i] = static_cast<char16_t>(loadU16(at + 2 * i));
    return s;
}

void ByteWriter::u16(uint16_t v) {
    // Low byte first.
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::f32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    u32(u);
}

void ByteWriter::f64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    u64(u);
}

void ByteWriter::u16chars(std::u16string_view s) {
    for (char16_t c : s) u16(static_cast<uint16_t>(c));
}

bool ByteWriter::patchU16(size_t offset, uint16_t v) {
    // The offset is checked first so the subtraction cannot wrap; the whole field must lie inside
    // what was already written.
    if (offset > buf_.size() || buf_.size() - offset < 2) return false;
    storeU16(reinterpret_cast<uint8_t*>(buf_.data() + offset), v);
    return true;
}

bool ByteWriter::patchU32(size_t offset, uint32_t v) {
    if (offset > buf_.size() || buf_.size() - offset < 4) return false;
    storeU32(reinterpret_cast<uint8_t*>(buf_.data() + offset), v);
    return true;
}

} // namespace fm
