#pragma once
// Little-endian field access on byte images of file records. Records are kept as bytes where
// padding and unknown fields must survive byte for byte; these helpers read and write one field.
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace fm::le {

template <typename T>
T get(const uint8_t* p) {
    static_assert(std::is_arithmetic_v<T>);
    using U = std::conditional_t<sizeof(T) == 1, uint8_t,
              std::conditional_t<sizeof(T) == 2, uint16_t,
              std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    U u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    T v;
    std::memcpy(&v, &u, sizeof(T));
    return v;
}

template <typename T>
void put(uint8_t* p, T v) {
    static_assert(std::is_arithmetic_v<T>);
    using U = std::conditional_t<sizeof(T) == 1, uint8_t,
              std::conditional_t<sizeof(T) == 2, uint16_t,
              std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    U u;
    std::memcpy(&u, &v, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// A record's layout written once, as a function layout(block, field) that calls field(offset,
// member) for every member, serves both directions: layout(block, Reader{bytes}) fills the block,
// layout(block, Writer{bytes}) writes it. Arrays of bytes are copied as they are, arrays of
// 16-bit characters one little-endian unit each.
struct Reader {
    const uint8_t* p;
    template <typename T> void operator()(size_t offset, T& v) const { v = get<T>(p + offset); }
    template <size_t N> void operator()(size_t offset, std::array<uint8_t, N>& a) const {
        std::memcpy(a.data(), p + offset, N);
    }
    template <size_t N> void operator()(size_t offset, std::array<char16_t, N>& a) const {
        for (size_t i = 0; i < N; ++i) a[i] = static_cast<char16_t>(get<uint16_t>(p + offset + 2 * i));
    }
};

struct Writer {
    uint8_t* p;
    template <typename T> void operator()(size_t offset, const T& v) const { put(p + offset, v); }
    template <size_t N> void operator()(size_t offset, const std::array<uint8_t, N>& a) const {
        std::memcpy(p + offset, a.data(), N);
    }
    template <size_t N> void operator()(size_t offset, const std::array<char16_t, N>& a) const {
        for (size_t i = 0; i < N; ++i) put<uint16_t>(p + offset + 2 * i, static_cast<uint16_t>(a[i]));
    }
};

} // namespace fm::le
