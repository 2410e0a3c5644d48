#include "core/model/TarvoVerticalBlocks.h"

#include "core/model/ByteOrder.h"

#include <algorithm>
#include <cmath>

namespace fm {

void TarvoIdentificationBlock::decode(const uint8_t* p) {
    time = le::get<double>(p + 0);
    valid = le::get<int32_t>(p + 8);
    verticalNumber = le::get<int16_t>(p + 12);
    carried14 = le::get<int16_t>(p + 14);
    cellCount = le::get<int16_t>(p + 16);
    version = le::get<int16_t>(p + 18);
    position = le::get<float>(p + 20);
    carried24 = le::get<float>(p + 24);
    carried28 = le::get<float>(p + 28);
    instrumentMeanVelocity = le::get<float>(p + 32);
    std::copy(p + 36, p + 40, carried36.begin());
}

void TarvoIdentificationBlock::encode(uint8_t* p) const {
    le::put(p + 0, time);
    le::put(p + 8, valid);
    le::put(p + 12, verticalNumber);
    le::put(p + 14, carried14);
    le::put(p + 16, cellCount);
    le::put(p + 18, version);
    le::put(p + 20, position);
    le::put(p + 24, carried24);
    le::put(p + 28, carried28);
    le::put(p + 32, instrumentMeanVelocity);
    std::copy(carried36.begin(), carried36.end(), p + 36);
}

void TarvoGeometryBlock::decode(const uint8_t* p) {
    cellSize = le::get<float>(p + 0);
    blanking = le::get<float>(p + 4);
    carried8 = le::get<float>(p + 8);
    carried12 = le::get<float>(p + 12);
    sensorSerial = le::get<int16_t>(p + 16);
    carried18 = le::get<int16_t>(p + 18);
}

void TarvoGeometryBlock::encode(uint8_t* p) const {
    le::put(p + 0, cellSize);
    le::put(p + 4, blanking);
    le::put(p + 8, carried8);
    le::put(p + 12, carried12);
    le::put(p + 16, sensorSerial);
    le::put(p + 18, carried18);
}

void TarvoSensorBlock::decode(const uint8_t* p) {
    battery = le::get<float>(p + 0);
    soundSpeed = le::get<float>(p + 4);
    heading = le::get<float>(p + 8);
    std::copy(p + 12, p + 20, carried12.begin());
    pitch = le::get<float>(p + 20);
    roll = le::get<float>(p + 24);
    temperature = le::get<float>(p + 28);
    depth = le::get<float>(p + 32);
    depthQuality = le::get<int16_t>(p + 36);
    std::copy(p + 38, p + 40, carried38.begin());
}

void TarvoSensorBlock::encode(uint8_t* p) const {
    le::put(p + 0, battery);
    le::put(p + 4, soundSpeed);
    le::put(p + 8, heading);
    std::copy(carried12.begin(), carried12.end(), p + 12);
    le::put(p + 20, pitch);
    le::put(p + 24, roll);
    le::put(p + 28, temperature);
    le::put(p + 32, depth);
    le::put(p + 36, depthQuality);
    std::copy(carried38.begin(), carried38.end(), p + 38);
}

void TarvoStatisticsBlock::decode(const uint8_t* p) {
    std::copy(p + 0, p + 8, carried0.begin());
    stdMeanVelocity = le::get<float>(p + 8);
    stdRoll = le::get<float>(p + 12);
    stdPitch = le::get<float>(p + 16);
    stdHeading = le::get<float>(p + 20);
    stdDepth = le::get<float>(p + 24);
    std::copy(p + 28, p + 32, carried28.begin());
}

void TarvoStatisticsBlock::encode(uint8_t* p) const {
    std::copy(carried0.begin(), carried0.end(), p + 0);
    le::put(p + 8, stdMeanVelocity);
    le::put(p + 12, stdRoll);
    le::put(p + 16, stdPitch);
    le::put(p + 20, stdHeading);
    le::put(p + 24, stdDepth);
    std::copy(carried28.begin(), carried28.end(), p + 28);
}

TarvoCell TarvoCell::decode(const uint8_t* p) {
    TarvoCell c;
    c.velocity = le::get<float>(p + 0);
    c.beam1 = le::get<float>(p + 4);
    c.beam2 = le::get<float>(p + 8);
    c.beam3 = le::get<float>(p + 12);
    c.signal1 = le::get<int16_t>(p + 16);
    c.signal2 = le::get<int16_t>(p + 18);
    c.signal3 = le::get<int16_t>(p + 20);
    c.carried = le::get<int16_t>(p + 22);
    return c;
}

void TarvoCell::encode(uint8_t* p) const {
    le::put(p + 0, velocity);
    le::put(p + 4, beam1);
    le::put(p + 8, beam2);
    le::put(p + 12, beam3);
    le::put(p + 16, signal1);
    le::put(p + 18, signal2);
    le::put(p + 20, signal3);
    le::put(p + 22, carried);
}

bool TarvoVerticalRecord::AddCell(const TarvoCell& cell) {
    if (std::isnan(cell.velocity)) return false;
    cells.push_back(cell);
    return true;
}

} // namespace fm
