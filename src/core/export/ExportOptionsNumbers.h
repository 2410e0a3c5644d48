#pragma once
// Number rules shared by the exports: whole units of a scaled float and divisions that may meet 0.
#include <cstdint>

namespace fm {

// value × 10^powerOfTen cut toward zero, taken on the decimal the value stands for: the shortest
// text that reads back as the same float (or double). So 0.29f × 100 gives 29, not the 28 that the
// binary product 28.9999… would give, while true fractions are still cut (1.234 m → 123 cm).
// NaN gives 0; infinities and values beyond the int32 range saturate.
int32_t cutScaled(float value, int powerOfTen);
int32_t cutScaled(double value, int powerOfTen);

// numerator ÷ denominator, or 0 when the divisor is 0 or the quotient is not finite: an export
// writes 0 rather than "nan" or "inf".
double divideOrZero(double numerator, double denominator);

} // namespace fm
