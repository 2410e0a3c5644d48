/*
 * Checks cutScaled, which scales a float or double by ten to a power and cuts it toward zero into
 * an int32, and divideOrZero. The cases pin three rules: the cut follows the decimal the value
 * stands for rather than its binary product, results past the int32 range saturate at its limits,
 * and non-finite input never reaches an undefined float-to-int conversion.
 */
#include "core/export/ExportOptionsNumbers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using fm::cutScaled;

TEST(ExportCut, CutsTheDecimalTheFloatStandsFor) {
    struct Case {
        float value;
        int power;
        int32_t expected;
    } cases[] = {
        {0.29f, 2, 29},          // binary product is 28.99999…
        {1.234f, 2, 123},        // a true fraction is still cut
        {1004.187f, 2, 100418},  //
        {0.57f, 2, 57},          //
        {-0.35f, 3, -350},       // toward zero, sign kept
        {-1.999f, 2, -199},      //
        {1.25f, 2, 125},         //
        {0.0f, 2, 0},            //
        {12.0f, 3, 12000},       // exponent form of to_chars ("12", "1.2e+01") handled alike
        {1.5e-5f, 2, 0},         // exponent below zero
        {3e9f, 0, std::numeric_limits<int32_t>::max()},
        {-3e9f, 0, std::numeric_limits<int32_t>::min()},
        {1e20f, 2, std::numeric_limits<int32_t>::max()},
    };
    // Streaming the value and power as "0.29e2" names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(cutScaled(c.value, c.power), c.expected) << c.value << "e" << c.power;
}

TEST(ExportCut, NonFiniteValuesNeverReachAnUndefinedConversion) {
    // NaN has neither a sign nor a magnitude to saturate toward, so it is expected to give zero.
    EXPECT_EQ(cutScaled(std::nanf(""), 2), 0);
    EXPECT_EQ(cutScaled(std::numeric_limits<float>::infinity(), 2), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(cutScaled(-std::numeric_limits<double>::infinity(), 2), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(cutScaled(123.3, 1), 1233); // double: 123.3 × 10 is 1232.9999… in binary
}

TEST(ExportCut, DivisionByZeroGivesZero) {
    EXPECT_EQ(fm::divideOrZero(1.0, 0.0), 0.0);
    EXPECT_EQ(fm::divideOrZero(0.0, 0.0), 0.0);
    // 1e-320 is subnormal, and 1.0 divided by it exceeds the double range; the quotient is
    // expected as zero, not infinity.
    EXPECT_EQ(fm::divideOrZero(1.0, 1e-320), 0.0); // overflow to inf
    EXPECT_DOUBLE_EQ(fm::divideOrZero(1.0, 4.0), 0.25);
}
