/*
 * Checks that fm::strf writes a decimal point while LC_NUMERIC is German, resets to "C" only if
 * that locale could be set, and does not cut off a 1000-character argument.
 */
#include "support/Format.h"

#include <clocale>
#include <gtest/gtest.h>

TEST(Format, UsesPointWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(fm::strf("%.3f|%5d|%-4s|", 1.5, 42, "ab"), "1.500|   42|ab  |");
    if (old) std::setlocale(LC_NUMERIC, "C");
    std::string longText(1000, 'x');
    EXPECT_EQ(fm::strf("%s!", longText.c_str()).size(), 1001u);
}
