#include "core/model/TarvoConfiguration.h"

#include "core/model/ByteOrder.h"

#include <algorithm>

namespace fm {

namespace {
template <size_t N>
void putText(uint8_t* p, const std::array<char16_t, N>& field) {
    for (size_t i = 0; i < N; ++i) le::put<uint16_t>(p + 2 * i, static_cast<uint16_t>(field[i]));
}
template <size_t N>
void getText(const uint8_t* p, std::array<char16_t, N>& field) {
    for (size_t i = 0; i < N; ++i) field[i] = static_cast<char16_t>(le::get<uint16_t>(p + 2 * i));
}
} // namespace

std::array<uint8_t, TarvoConfiguration::Size> TarvoConfiguration::toBytes() const {
    std::array<uint8_t, Size> b{};
    uint8_t* p = b.data();
    le::put(p + 0, softwareVersion);
    le::put(p + 2, carried2);
    le::put(p + 4, carried4);
    std::copy(padding6.begin(), padding6.end(), p + 6);
    le::put(p + 8, blanking);
    le::put(p + 12, numberOfCells);
    std::copy(padding14.begin(), padding14.end(), p + 14);
    le::put(p + 16, cellSize);
    le::put(p + 20, maxDepth);
    le::put(p + 24, immersion);
    le::put(p + 28, measuringTime);
    std::copy(padding30.begin(), padding30.end(), p + 30);
    le::put(p + 32, edge1Position);
    le::put(p + 36, carried36);
    le::put(p + 40, spacing);
    le::put(p + 44, edge2Position);
    le::put(p + 48, edge1Depth);
    le::put(p + 52, edge2Depth);
    le::put(p + 56, edge1Factor);
    le::put(p + 60, edge2Factor);
    le::put(p + 64, startEdge);
    std::copy(padding66.begin(), padding66.end(), p + 66);
    le::put(p + 68, waterLevel1);
    le::put(p + 72, waterLevel2);
    le::put(p + 76, setting76);
    le::put(p + 80, lineHeading);
    putText(p + 84, operatorName);
    putText(p + 124, notes);
    putText(p + 224, stationNumber);
    putText(p + 266, measurementNumber);
    putText(p + 284, calibrationDate);
    putText(p + 304, controlText);
    return b;
}

void TarvoConfiguration::fromBytes(const uint8_t* data, size_t length) {
    std::array<uint8_t, Size> b = toBytes();
    std::copy(data, data + std::min(length, Size), b.begin());
    const uint8_t* p = b.data();
    softwareVersion = le::get<int16_t>(p + 0);
    carried2 = le::get<int16_t>(p + 2);
    carried4 = le::get<int16_t>(p + 4);
    std::copy(p + 6, p + 8, padding6.begin());
    blanking = le::get<float>(p + 8);
    numberOfCells = le::get<int16_t>(p + 12);
    std::copy(p + 14, p + 16, padding14.begin());
    cellSize = le::get<float>(p + 16);
    maxDepth = le::get<float>(p + 20);
    immersion = le::get<float>(p + 24);
    measuringTime = le::get<int16_t>(p + 28);
    std::copy(p + 30, p + 32, padding30.begin());
    edge1Position = le::get<float>(p + 32);
    carried36 = le::get<float>(p + 36);
    spacing = le::get<float>(p + 40);
    edge2Position = le::get<float>(p + 44);
    edge1Depth = le::get<float>(p + 48);
    edge2Depth = le::get<float>(p + 52);
    edge1Factor = le::get<float>(p + 56);
    edge2Factor = le::get<float>(p + 60);
    startEdge = le::get<int16_t>(p + 64);
    std::copy(p + 66, p + 68, padding66.begin());
    waterLevel1 = le::get<float>(p + 68);
    waterLevel2 = le::get<float>(p + 72);
    setting76 = le::get<float>(p + 76);
    lineHeading = le::get<float>(p + 80);
    getText(p + 84, operatorName);
    getText(p + 124, notes);
    getText(p + 224, stationNumber);
    getText(p + 266, measurementNumber);
    getText(p + 284, calibrationDate);
    getText(p + 304, controlText);
}

} // namespace fm
