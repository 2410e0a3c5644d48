#pragma once
// Number rules shared by every part of the program.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <cmath>

namespace fm {

// Float -> integer by truncation toward zero, saturating: NaN gives 0, +/-inf and out-of-range
// values give the type's limits. Never an undefined conversion.
template <typename Int>
Int truncSat(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(v);
}

// The program's rounding rule: up only when the fractional part exceeds 0.5 (0.5 rounds down),
// applied to the magnitude; saturating like truncSat.
template <typename Int>
Int roundSat(double v) {
    if (std::isnan(v)) return 0;
    double mag = std::fabs(v);
    double whole = std::floor(mag);
    if (mag - whole > 0.5) whole += 1.0;
    return truncSat<Int>(v < 0 ? -whole : whole);
}

inline int32_t roundInt(double v) { return roundSat<int32_t>(v); }
inline int32_t truncInt(double v) { return truncSat<int32_t>(v); }

// Locale-independent parsing of a whole text ('.' decimal separator, optional sign, optional
// exponent, surrounding blanks allowed). Failure is an empty optional, never an exception.
std::optional<double> parseDouble(std::string_view text);
std::optional<long long> parseInteger(std::string_view text);
// Parse as float (the 32-bit value the program keeps).
std::optional<float> parseFloat(std::string_view text);

} // namespace fm
