/*
 * Tests day-number dates counted from 1899-12-30, instrument seconds counted from 2000-01-01,
 * formatting by pattern, strict parsing, and the clock behind Now(), which can be fixed in code or
 * through FLOWMERE_NOW.
 */
#include "support/DateTime.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace fm;

TEST(DateTime, InstrumentEpoch) {
    // 2000-01-01 is day 36526, the zero point of instrument seconds.
    EXPECT_DOUBLE_EQ(EncodeDateTime(2000, 1, 1), 36526.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30), 0.0);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", InstrumentSecondsToDateTime(0)), "2000-01-01 00:00:00");
    // 86400 + 43200 seconds is one and a half days, so the result is 36526 + 1.5 = 36527.5.
    EXPECT_DOUBLE_EQ(InstrumentSecondsToDateTime(86400 + 43200), 36527.5);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", InstrumentSecondsToDateTime(0xFFFFFFFFu)), "2136-02-07 06:28:15");
}

TEST(DateTime, SecondsSurviveTheRoundTrip) {
    // Plain truncation of (d - 36526) * 86400 loses a second on many of these values.
    for (uint32_t s : {1u, 59u, 3599u, 86399u, 123456789u, 700000001u, 0xFFFFFFFEu, 0xFFFFFFFFu})
        EXPECT_EQ(DateTimeToInstrumentSeconds(InstrumentSecondsToDateTime(s)), s) << s;
    // This covers every seventh second of the first 200000, a little over two days; ASSERT ends
    // the test at the first mismatch instead of reporting thousands.
    for (uint32_t s = 0; s < 200000; s += 7) ASSERT_EQ(DateTimeToInstrumentSeconds(InstrumentSecondsToDateTime(s)), s);
    // Fractions are cut toward zero; dates outside the range saturate.
    EXPECT_EQ(DateTimeToInstrumentSeconds(36526.0 + 1.7 / 86400), 1u);
    // Day 1000 lies before 2000 and saturates at 0, 1e12 days saturates at the 32-bit maximum, and
    // NaN gives 0.
    EXPECT_EQ(DateTimeToInstrumentSeconds(1000.0), 0u);
    EXPECT_EQ(DateTimeToInstrumentSeconds(1e12), 0xFFFFFFFFu);
    EXPECT_EQ(DateTimeToInstrumentSeconds(std::nan("")), 0u);
}

TEST(DateTime, Patterns) {
    double t = EncodeDateTime(2019, 3, 5, 14, 7, 9);
    struct Case {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"dd-mm-yyyy", "05-03-2019"},
        {"MM/DD/YYYY", "03/05/2019"},
        {"hh:nn:ss", "14:07:09"},
        {"yyyy-mm-dd hh:mm", "2019-03-05 14:07"},
        {"YYDDMM", "190503"},
        {"hhnnss", "140709"},
        {"dd/mm/yyyy hh:mm", "05/03/2019 14:07"},
        {"yyyyMMddhhmm00", "201903051407" "00"},
        {" > hh:nn:ss", " > 14:07:09"},
        {"d.m.yy 'at' h", "5.3.19 at 14"},
        {"mmm mmmm", "Mar March"},
    };
    // The patterns accept upper or lower case, mm right after an hour field is read as minutes,
    // single letters give unpadded fields, quoted text is copied as it stands, and mmm/mmmm give
    // the short and full month names.
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, t), c.text) << c.pattern;
    // Rounding to milliseconds keeps 59.9999 s from showing as :59 of the wrong minute.
    EXPECT_EQ(FormatDateTime("hh:nn:ss", EncodeDateTime(2019, 3, 5, 14, 8, 0) - 1e-10), "14:08:00");
    // A negative day number counts days back from the epoch, while the fraction still reads as the
    // time of day: -1.25 is 1899-12-29 plus a quarter day, which is 06:00.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -1.25), "1899-12-29 06:00");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", std::nan("")), "1899-12-30");
}

TEST(DateTime, ParseAndClock) {
    EXPECT_DOUBLE_EQ(*ParseDateTime("2026-01-02 03:04:05"), EncodeDateTime(2026, 1, 2, 3, 4, 5));
    EXPECT_DOUBLE_EQ(*ParseDateTime("2024-02-29"), EncodeDateTime(2024, 2, 29));
    // An impossible calendar day, month 13, hour 24, a 'T' separator, words and empty text are all
    // refused.
    for (const char* bad : {"2023-02-29 00:00:00", "2026-13-01 00:00:00", "2026-01-02 24:00:00", "2026-01-02T03:04:05",
                            "yesterday", ""})
        EXPECT_FALSE(ParseDateTime(bad)) << bad;

    ASSERT_TRUE(SetFixedNow("2019-03-15 14:30:00"));
    EXPECT_EQ(FormatDateTime("yyyyMMddhhmm00", Now()), "20190315143000");
    // A refused time leaves the earlier fixed one in place.
    EXPECT_FALSE(SetFixedNow("not a time"));
    EXPECT_EQ(FormatDateTime("yyyyMMddhhmm00", Now()), "20190315143000");
    // Once the fixed time is cleared, FLOWMERE_NOW decides, and an unparsable value there falls
    // back to the system clock.
    SetFixedNow(std::nullopt);
    setenv("FLOWMERE_NOW", "2026-01-02 03:04:05", 1);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()), "2026-01-02 03:04:05");
    setenv("FLOWMERE_NOW", "garbage", 1);
    EXPECT_GT(Now(), EncodeDateTime(2020, 1, 1)); // falls back to the system clock
    setenv("FLOWMERE_NOW", "2026-01-02 03:04:05", 1);
}
