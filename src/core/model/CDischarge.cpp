#include "core/model/CDischarge.h"

#include "core/model/ByteOrder.h"
#include "support/Numbers.h"

#include <cmath>

namespace fm {

CDischarge::_Cell CDischarge::_Cell::decode(const uint8_t* p) {
    _Cell c;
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

void CDischarge::_Cell::encode(uint8_t* p) const {
    le::put(p + 0, velocity);
    le::put(p + 4, beam1);
    le::put(p + 8, beam2);
    le::put(p + 12, beam3);
    le::put(p + 16, signal1);
    le::put(p + 18, signal2);
    le::put(p + 20, signal3);
    le::put(p + 22, carried);
}

bool CDischarge::SetPowerLawExponent(int exponent) {
    if (exponent == 0 || exponent == -1) return false;
    if (exponent < INT16_MIN || exponent > INT16_MAX) return false;
    powerLawExponent_ = static_cast<int16_t>(exponent);
    return true;
}

void CDischarge::AddVertical(_Vertical vertical) {
    if (vertical.valid == 0) return;
    // Positions compared in hundredths: a vertical measured again at the same place replaces the
    // earlier one. The product is a float, as the positions are.
    const int64_t newPos = roundInt(vertical.position * 100.0f);
    for (auto it = verticals_.begin(); it != verticals_.end(); ++it) {
        const int64_t pos = roundInt(it->position * 100.0f);
        if (vertical.index != -1 && pos - newPos < 1 && newPos - pos < 1) {
            *it = std::move(vertical);
            return;
        }
        if (it->position > vertical.position) {
            verticals_.insert(it, std::move(vertical));
            return;
        }
    }
    verticals_.push_back(std::move(vertical));
}

bool CDischarge::AddCell(const _Cell& cell) {
    if (std::isnan(cell.velocity)) return false;
    cells_.push_back(cell);
    return true;
}

} // namespace fm
