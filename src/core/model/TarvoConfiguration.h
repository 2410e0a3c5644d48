#pragma once
// The 324-byte configuration block of a Tarvo measurement (the whole ".cfg" file). Every byte of the
// file has a home here, padding and carried fields included, so a block read and written back is
// byte-identical.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fm {

struct TarvoConfiguration {
    static constexpr size_t Size = 324;

    int16_t softwareVersion = 0;          // 0: shown x0.001 when above 1000, else x0.01
    int16_t carried2 = 0;                 // 2
    int16_t carried4 = 0;                 // 4: converted point measurements keep the measuring time here
    std::array<uint8_t, 2> padding6{};    // 6
    float blanking = 0;                   // 8
    int16_t numberOfCells = 0;            // 12
    std::array<uint8_t, 2> padding14{};   // 14
    float cellSize = 0;                   // 16
    float maxDepth = 0;                   // 20
    float immersion = 0;                  // 24: depth of the transducers below the surface
    int16_t measuringTime = 0;            // 28: averaging time per vertical, seconds
    std::array<uint8_t, 2> padding30{};   // 30
    float edge1Position = 0;              // 32
    float carried36 = 0;                  // 36
    float spacing = 0;                    // 40: vertical spacing
    float edge2Position = 0;              // 44
    float edge1Depth = 0;                 // 48
    float edge2Depth = 0;                 // 52
    float edge1Factor = 0;                // 56
    float edge2Factor = 0;                // 60
    int16_t startEdge = 0;                // 64: 0 left bank, else right bank
    std::array<uint8_t, 2> padding66{};   // 66
    float waterLevel1 = 0;                // 68: upstream level, gauge at the start
    float waterLevel2 = 0;                // 72: downstream level, gauge at the end
    float setting76 = 6;                  // 76: carried setting; below 1 or NaN reads as 6
    float lineHeading = 0;                // 80: degrees
    std::array<char16_t, 20> operatorName{};      // 84
    std::array<char16_t, 50> notes{};             // 124
    std::array<char16_t, 21> stationNumber{};     // 224
    std::array<char16_t, 9> measurementNumber{};  // 266
    std::array<char16_t, 10> calibrationDate{};   // 284
    std::array<char16_t, 10> controlText{};       // 304: point measurements keep their quality label here

    // The 324 bytes of the file image.
    std::array<uint8_t, Size> toBytes() const;
    // Overlays the first `length` bytes (at most 324) of `data` on the block: a short file leaves the
    // rest of the block as it was. No offset-76 rule here (that belongs to loading the file).
    void fromBytes(const uint8_t* data, size_t length);

    // Text of a field up to its first zero unit or the end of the field.
    template <size_t N>
    static std::u16string text(const std::array<char16_t, N>& field) {
        size_t n = 0;
        while (n < N && field[n] != 0) ++n;
        return std::u16string(field.data(), n);
    }
    // Stores at most N units; a shorter text is ended with zeros up to the end of the field.
    template <size_t N>
    static void setText(std::array<char16_t, N>& field, const std::u16string& value) {
        field.fill(0);
        for (size_t i = 0; i < N && i < value.size(); ++i) field[i] = value[i];
    }
};

} // namespace fm
