#pragma once
// Date-times are day counts with a fraction (double), day 0 = 1899-12-30, so 2000-01-01 00:00 is
// 36526. Instruments store unsigned 32-bit seconds since 2000-01-01 00:00:00.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fm {

constexpr double kInstrumentEpochDay = 36526.0; // 2000-01-01 as a day count

// seconds / 86400 + 36526
double InstrumentSecondsToDateTime(uint32_t seconds);
// (dateTime - 36526) * 86400, truncated toward zero, saturated to 0..UINT32_MAX. The product is
// first rounded to whole milliseconds so that a day count made from whole seconds gives the same
// seconds back (plain truncation would lose a second to floating-point error on many values).
uint32_t DateTimeToInstrumentSeconds(double dateTime);

struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Day count of a calendar date and time; no range check beyond what the arithmetic needs.
double EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int millisecond = 0);
// Validating form: empty when a field is out of range (month 1..12, day within the month, ...).
std::optional<double> TryEncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0, int millisecond = 0);
// The date-time is rounded to whole milliseconds first. Non-finite or absurd values decode as
// day 0 (1899-12-30 00:00:00).
DateTimeParts DecodeDateTime(double dateTime);

// Formats with the classic pattern letters, case-insensitive:
//   y/yy two-digit year, yyy/yyyy four-digit year; m/mm month (minutes right after an hour
//   specifier, e.g. "hh:mm"); mmm/mmmm English month name; d/dd day; h/hh hour; n/nn minute;
//   s/ss second; z/zzz milliseconds; text in '...' or "..." is literal; every other character is
//   copied. Examples: "dd-mm-yyyy", "MM/DD/YYYY", "hh:nn:ss", "yyyy-mm-dd hh:mm", "YYDDMM",
//   "dd/mm/yyyy hh:mm", "yyyyMMddhhmm00".
std::string FormatDateTime(std::string_view pattern, double dateTime);

// Parses "YYYY-MM-DD hh:mm:ss" (or "YYYY-MM-DD") exactly; empty on any other text or invalid date.
std::optional<double> ParseDateTime(std::string_view text);

// The program's clock, local time as a day count. An injected fixed time wins; else the
// environment variable FLOWMERE_NOW ("YYYY-MM-DD hh:mm:ss") when it parses; else the system clock.
double Now();
// The fixed time Now() gives, when the clock is fixed (injected or FLOWMERE_NOW); empty when Now()
// reads the system clock. Outputs that stamp their own time (a PDF's creation date) use it to be
// reproducible.
std::optional<double> FixedNow();
// Fixes the clock (std::nullopt = back to FLOWMERE_NOW / system clock).
void SetFixedNow(std::optional<double> dateTime);
// Fixes the clock from "YYYY-MM-DD hh:mm:ss"; false (and nothing changed) when the text does not parse.
bool SetFixedNow(std::string_view text);

} // namespace fm
