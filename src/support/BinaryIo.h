#pragma once
// Little-endian reading and writing of binary records. The reader never reads past its buffer: a
// read that does not fit sets the failure flag, returns zero/empty and leaves the position where it
// was; once failed, the reader stays failed (check ok() after a group of reads). The writer keeps
// every byte it is given, so padding and unknown fields of a record survive a rewrite byte for byte.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace fm {

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
    explicit ByteReader(std::string_view bytes) : ByteReader(bytes.data(), bytes.size()) {}
    explicit ByteReader(const std::vector<uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}

    bool ok() const { return ok_; }
    size_t position() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }
    // Moves to an absolute offset; false (and failed) when it lies beyond the end.
    bool seek(size_t offset);
    bool skip(size_t count);

    uint8_t u8();
    int8_t i8() { return static_cast<int8_t>(u8()); }
    uint16_t u16();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64();
    int64_t i64() { return static_cast<int64_t>(u64()); }
    float f32();
    double f64();
    // count raw bytes (empty on failure).
    std::string bytes(size_t count);
    // Copies count bytes into out; false (out untouched) when they are not there.
    bool read(void* out, size_t count);
    // A 16-bit character text of count units (stored as-is, including any zero units).
    std::u16string u16chars(size_t count);

private:
    bool take(size_t count, const uint8_t*& at);
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool ok_ = true;
};

class ByteWriter {
public:
    const std::string& data() const { return buf_; }
    std::string take() { return std::move(buf_); }
    size_t size() const { return buf_.size(); }

    void u8(uint8_t v) { buf_.push_back(static_cast<char>(v)); }
    void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
    void u16(uint16_t v);
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v);
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u64(uint64_t v);
    void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }
    void f32(float v);
    void f64(double v);
    void bytes(std::string_view b) { buf_.append(b); }
    void bytes(const void* p, size_t n) { buf_.append(static_cast<const char*>(p), n); }
    void zeros(size_t n) { buf_.append(n, '\0'); }
    void u16chars(std::u16string_view s);
    // Overwrites already written bytes (e.g. a length or CRC filled in at the end); false when
    // the range is not inside what was written.
    bool patchU16(size_t offset, uint16_t v);
    bool patchU32(size_t offset, uint32_t v);

private:
    std::string buf_;
};

// Plain little-endian helpers on raw memory whose size the caller has already checked.
inline uint16_t loadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t loadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline float loadF32(const uint8_t* p) {
    uint32_t u = loadU32(p);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
inline void storeU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void storeU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void storeF32(uint8_t* p, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    storeU32(p, u);
}


// A fixed-size binary record kept whole, so that fields the program does not interpret (padding,
// reserved bytes) are written back exactly as they were read. Fields are read and written by
// byte offset, little-endian; an access that does not fit inside the record reads as zero and
// writes nothing.
template <size_t N>
struct FixedRecord {
    static constexpr size_t kSize = N;
    uint8_t bytes[N] = {};

    bool fits(size_t offset, size_t width) const { return offset <= N && N - offset >= width; }
    uint8_t u8(size_t off) const { return fits(off, 1) ? bytes[off] : 0; }
    uint16_t u16(size_t off) const { return fits(off, 2) ? loadU16(bytes + off) : 0; }
    int16_t i16(size_t off) const { return static_cast<int16_t>(u16(off)); }
    uint32_t u32(size_t off) const { return fits(off, 4) ? loadU32(bytes + off) : 0; }
    int32_t i32(size_t off) const { return static_cast<int32_t>(u32(off)); }
    float f32(size_t off) const { return fits(off, 4) ? loadF32(bytes + off) : 0.0f; }
    void setU8(size_t off, uint8_t v) {
        if (fits(off, 1)) bytes[off] = v;
    }
    void setU16(size_t off, uint16_t v) {
        if (fits(off, 2)) storeU16(bytes + off, v);
    }
    void setI16(size_t off, int16_t v) { setU16(off, static_cast<uint16_t>(v)); }
    void setU32(size_t off, uint32_t v) {
        if (fits(off, 4)) storeU32(bytes + off, v);
    }
    void setI32(size_t off, int32_t v) { setU32(off, static_cast<uint32_t>(v)); }
    void setF32(size_t off, float v) {
        if (fits(off, 4)) storeF32(bytes + off, v);
    }
    // 8-bit text field of width bytes: the bytes up to the first zero.
    std::string text(size_t off, size_t width) const {
        if (!fits(off, width)) return {};
        size_t n = 0;
        while (n < width && bytes[off + n] != 0) ++n;
        return std::string(reinterpret_cast<const char*>(bytes + off), n);
    }
    // Stores at most width-1 bytes and a terminating zero; the rest of the field is zeroed.
    void setText(size_t off, size_t width, std::string_view s) {
        if (!fits(off, width) || width == 0) return;
        size_t n = std::min(s.size(), width - 1);
        std::memcpy(bytes + off, s.data(), n);
        std::memset(bytes + off + n, 0, width - n);
    }
    bool readFrom(ByteReader& r) { return r.read(bytes, N); }
    void writeTo(ByteWriter& w) const { w.bytes(bytes, N); }
    std::string_view view() const { return std::string_view(reinterpret_cast<const char*>(bytes), N); }
};

} // namespace fm
