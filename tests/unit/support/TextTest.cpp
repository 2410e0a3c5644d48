/*
 * Tests splitting at delimiters, ASCII case folding and trimming, and conversions between CP1252,
 * UTF-8 and UTF-16, including how bad input is replaced.
 */
#include "support/Text.h"

#include <gtest/gtest.h>

using namespace fm;

TEST(SplitAtDelimiters, DropsEmptyPiecesAndSplitsAtEveryDelimiter) {
    struct Case {
        const char* text;
        const char* delims;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,b\tc", ",\t", {"a", "b", "c"}},
        {",,a,,b,", ",", {"a", "b"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"abc", "", {"abc"}},
        {"1 ; 2", ";", {"1 ", " 2"}}, // blanks are kept: only delimiters separate
    };
    for (const auto& c : cases) {
        // out starts non-empty to show that SplitAtDelimiters clears it, and the return value is
        // the number of pieces.
        std::vector<std::string> out{"stale"};
        EXPECT_EQ(SplitAtDelimiters(c.text, c.delims, out), static_cast<int>(c.pieces.size())) << c.text;
        EXPECT_EQ(out, c.pieces) << c.text;
    }
}

TEST(Text, CaseAndTrim) {
    EXPECT_TRUE(equalsIgnoreCase("NotConnected", "notconnected"));
    EXPECT_FALSE(equalsIgnoreCase("abc", "abd"));
    // Bytes above 0x7F pass through unchanged.
    EXPECT_EQ(toUpperAscii("-cs025\xE9"), "-CS025\xE9");
    EXPECT_EQ(trim(" \t x y \r\n"), "x y");
}

TEST(CodePages, Cp1252RoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string utf8 = cp1252ToUtf8(all);
    // Every byte value survives the trip from CP1252 to UTF-8 and back.
    EXPECT_EQ(utf8ToCp1252(utf8), all);
    EXPECT_EQ(cp1252ToUtf8("\x80 \xE9\xB3"), "\u20AC \u00E9\u00B3");
    // Characters that CP1252 lacks become '?'.
    EXPECT_EQ(utf8ToCp1252("m\u00B3/s \u20AC \u4E2D"), "m\xB3/s \x80 ?");
    EXPECT_EQ(utf8ToCp1252("\xC3"), "?");         // cut sequence
    // The overlong two-byte form gives one '?' per byte.
    EXPECT_EQ(utf8ToCp1252("\xC0\xAF"), "??");    // overlong form is not '/'
}

TEST(CodePages, Utf16) {
    std::u16string s = u"Fran\u00E7ais \U0001F600";
    EXPECT_EQ(utf16ToUtf8(s), "Fran\u00E7ais \U0001F600");
    EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(s)), s);
    std::u16string lone{u'a', static_cast<char16_t>(0xD800), u'b'};
    // A lone surrogate becomes U+FFFD instead of being encoded.
    EXPECT_EQ(utf16ToUtf8(lone), "a\uFFFDb");
    // An invalid UTF-8 byte becomes U+FFFD as well.
    EXPECT_EQ(utf8ToUtf16("\xFF"), std::u16string(1, u'\uFFFD'));
}
