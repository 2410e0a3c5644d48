/*
 * Checks the rounding, saturating conversion, parsing and decimal-value helpers against fixed
 * cases. Each case is checked on its own, and a failure prints its input.
 */
#include "support/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Numbers, RoundingRuleAndSaturation) {
    struct Case { double in; int out; } cases[] = {
        {0.5, 0}, {0.51, 1}, {1.5, 1}, {2.5000001, 3}, {-0.5, 0}, {-0.6, -1}, {1234.499, 1234}, {0, 0}};
    for (auto c : cases) EXPECT_EQ(fm::roundInt(c.in), c.out) << c.in;
    EXPECT_EQ(fm::truncInt(-1.9), -1);
    EXPECT_EQ(fm::truncInt(std::nan("")), 0);
    // Out-of-range input saturates instead of overflowing: 1e300 gives INT32_MAX, and NaN gives 0.
    EXPECT_EQ(fm::truncInt(1e300), INT32_MAX);
    EXPECT_EQ(fm::truncSat<int16_t>(-1e9), INT16_MIN);
    EXPECT_EQ(fm::roundSat<int16_t>(INFINITY), INT16_MAX);
}

TEST(Numbers, ParsingReportsFailure) {
    EXPECT_EQ(fm::parseDouble(" 1.25 "), 1.25);
    EXPECT_EQ(fm::parseDouble("-3e2"), -300.0);
    EXPECT_EQ(fm::parseDouble("+7"), 7.0);
    // The whole string must be one number. Spaces around it are accepted, as the first case shows,
    // but a comma decimal or any trailing text is reported as a failure.
    for (const char* bad : {"", " ", "abc", "1,5", "1.5x", "-", "+-1", "--1"})
        EXPECT_FALSE(fm::parseDouble(bad).has_value()) << bad;
    EXPECT_EQ(fm::parseInteger("42"), 42);
    EXPECT_FALSE(fm::parseInteger("4.2").has_value());
    // A value too large for the integer type is reported as a failure rather than wrapped.
    EXPECT_FALSE(fm::parseInteger("99999999999999999999").has_value());
}

TEST(Numbers, DecimalValueIsTheDecimalAFloatStandsFor) {
    struct Case {
        float value;
        int powerOfTen;
        double expected;
    } cases[] = {
        {0.3f, 0, 0.3},         // widened it is 0.30000001
        {0.301f, 0, 0.301},
        {0.07f, 2, 7.0},        // a share of 7 %
        {0.05f, 2, 5.0},
        {1e-5f, 3, 0.01},       // the float's own text has an exponent
        {-0.5f, 1, -5.0},
        {3.2808399f, 0, 3.28084},   // a float holds no more digits
        {123456.7f, -3, 123.4567},
        {0.0f, 2, 0.0},
    };
    // The comparison is exact. powerOfTen scales the decimal by 10^n: 0.07f with 2 gives 7.0, and
    // 123456.7f with -3 gives 123.4567.
    for (const auto& c : cases) EXPECT_EQ(fm::DecimalValue(c.value, c.powerOfTen), c.expected) << c.value;
    EXPECT_TRUE(std::isnan(fm::DecimalValue(std::nanf(""))));
    EXPECT_EQ(fm::DecimalValue(INFINITY, 2), INFINITY);
}
