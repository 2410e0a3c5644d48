/*
 * Cuts a scaled float or double to whole units by working on its shortest decimal text rather than
 * on the binary product, and guards divisions for the exports. cutScaledImpl settles NaN and
 * infinities, formats the value with to_chars, and cutDecimalText moves the decimal point by the
 * text's exponent plus the power of ten, then reads the digits before it with saturation at the
 * int32 range.
 */
#include "core/export/ExportOptionsNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace fm {

namespace {

// Cuts the decimal text of to_chars (digits, optional '.', optional exponent) after scaling.
int32_t cutDecimalText(const char* first, const char* last, int powerOfTen) {
    bool negative = false;
    if (first < last && *first == '-') {
        negative = true;
        ++first;
    }
    // digits holds every digit with the point dropped; integerDigits counts those before it:
    // "1.234" gives "1234" and 1.
    std::string digits;
    int integerDigits = 0;
    bool seenPoint = false;
    int exponent = 0;
    for (const char* p = first; p < last; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits += *p;
            if (!seenPoint) ++integerDigits;
        } else if (*p == '.') {
            seenPoint = true;
        } else if (*p == 'e' || *p == 'E') {
            int e = 0;
            // A '+' after the exponent letter is skipped because from_chars does not take one:
            // "1e+20" gives exponent 20.
            std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, e);
            exponent = e;
            break;
        }
    }
    // Digits before the decimal point once scaled.
    long long pointAt = static_cast<long long>(integerDigits) + exponent + powerOfTen;
    // With the point at or before the first digit the magnitude is below one, so it cuts to 0.
    if (pointAt <= 0) return 0;
    const long long limit = std::numeric_limits<int32_t>::max();
    long long whole = 0;
    // Digits past the text count as zeros: 0.29f becomes "0.29", digits "029", pointAt 1 + 0 + 2 =
    // 3, whole 29.
    for (long long i = 0; i < pointAt; ++i) {
        int d = i < static_cast<long long>(digits.size()) ? digits[static_cast<size_t>(i)] - '0' : 0;
        whole = whole * 10 + d;
        // Stopping just above the int32 maximum keeps whole from overflowing; anything above the
        // maximum saturates below.
        if (whole > limit + 1) break;
    }
    if (negative) return whole > limit ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(-whole);
    return whole > limit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(whole);
}

template <typename Real>
int32_t cutScaledImpl(Real value, int powerOfTen) {
    // NaN has no decimal text to cut, so it gives 0.
    if (std::isnan(value)) return 0;
    if (std::isinf(value))
        return value > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return 0;
    return cutDecimalText(buffer, result.ptr, powerOfTen);
}

} // namespace

int32_t cutScaled(float value, int powerOfTen) { return cutScaledImpl(value, powerOfTen); }
int32_t cutScaled(double value, int powerOfTen) { return cutScaledImpl(value, powerOfTen); }

double divideOrZero(double numerator, double denominator) {
    // A zero divisor and a non-finite quotient, such as 1e308 / 1e-308, both give 0.
    if (denominator == 0) return 0;
    double q = numerator / denominator;
    return std::isfinite(q) ? q : 0;
}

} // namespace fm
