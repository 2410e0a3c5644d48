#pragma once
// Number rules shared by every part of the program.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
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

// The decimal a float stands for: its shortest text that reads back as the same float, read as a
// double and scaled by 10^powerOfTen on the text (0.3f -> 0.3, not the 0.30000001 a plain widening
// gives; 0.07f with 2 -> 7). Stored decimals are compared with decimal limits on this value, so a
// value that sits exactly on a limit is treated as on it. NaN and infinities stay what they are.
double DecimalValue(float value, int powerOfTen = 0);

// Locale-independent parsing of a whole text ('.' decimal separator, optional sign, optional
// exponent, surrounding blanks allowed). Failure is an empty optional, never an exception.
std::optional<double> parseDouble(std::string_view text);
std::optional<long long> parseInteger(std::string_view text);
// Parse as float (the 32-bit value the program keeps).
std::optional<float> parseFloat(std::string_view text);

// The standard conversion error of a text that is not a number: "'TEXT' is not a valid floating
// point value".
std::string NotAFloatMessage(std::string_view text);

} // namespace fm
