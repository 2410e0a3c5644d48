/*
 * Converts between calendar dates and date-time doubles, formats and parses them, and supplies the
 * program clock. Encoding counts days since 1970-01-01 with a proleptic Gregorian algorithm, then
 * shifts to the 1899-12-30 base; decoding rounds to milliseconds and reverses both steps.
 * FormatDateTime walks the pattern in runs of one letter, and ParseDateTime accepts just two fixed
 * layouts. Now takes a mutex-guarded fixed time first, then FLOWMERE_NOW, then the system clock.
 */
#include "support/DateTime.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "support/Format.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace fm {

namespace {
constexpr long long kMsPerDay = 86400000LL;
// Days from 1899-12-30 to 1970-01-01.
constexpr long long kUnixEpochDay = 25569; // 1970-01-01 as a day count

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts January and February as months of the previous year, so a leap day falls at the end
    // of the computed year.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of year counted from 1 March: 1 March gives 0, 1 January gives (153*10+2)/5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Year of the 400-year era, 0..399, with the leap days of the era removed before dividing.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next civil year, undoing the shift in daysFromCivil.
    y = static_cast<int>(yy + (m <= 2));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && isLeap(y)) ? 29 : days[m - 1];
}

const char* const kMonthShort[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::mutex clockMutex;
std::optional<double> fixedNow;
} // namespace

// E.g. 86400 seconds gives 36527, 2000-01-02 00:00.
double InstrumentSecondsToDateTime(uint32_t seconds) { return seconds / 86400.0 + kInstrumentEpochDay; }

uint32_t DateTimeToInstrumentSeconds(double dateTime) {
    double ms = std::round((dateTime - kInstrumentEpochDay) * 86400000.0);
    return truncSat<uint32_t>(std::trunc(ms / 1000.0));
}

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // Month and day are taken unchecked; e.g. 2000-01-01 gives 10957 + 25569 = 36526.
    long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDay;
    double frac = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / kMsPerDay;
    // Before day 0 the fraction counts forward from the (negative) day, as the classic format does.
    return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

std::optional<double> TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                                        int millisecond) {
    // Years 1..9999 keep the result within DecodeDateTime's bound of 3.0e6 days (9999-12-31 is
    // about 2958465).
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    return EncodeDateTime(year, month, day, hour, minute, second, millisecond);
}

DateTimeParts DecodeDateTime(double dateTime) {
    DateTimeParts p;
    // Beyond year 9999 either way the value is not a date; keep the arithmetic defined.
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 3.0e6) return p;
    // Whole days truncate toward zero and the time of day uses the absolute remainder; e.g. -1.25
    // gives day -1 and 21600000 ms, so 1899-12-29 06:00, matching the forward-counting fraction
    // that EncodeDateTime writes.
    long long ms = std::llround(dateTime * static_cast<double>(kMsPerDay));
    long long days = ms / kMsPerDay; // toward zero
    long long time = std::llabs(ms) % kMsPerDay;
    civilFromDays(days - kUnixEpochDay, p.year, p.month, p.day);
    p.hour = static_cast<int>(time / 3600000);
    p.minute = static_cast<int>(time / 60000 % 60);
    p.second = static_cast<int>(time / 1000 % 60);
    p.millisecond = static_cast<int>(time % 1000);
    return p;
}

std::string FormatDateTime(std::string_view pattern, double dateTime) {
    const DateTimeParts p = DecodeDateTime(dateTime);
    std::string out;
    char lastToken = 0;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        // Text in matching quotes is copied without the quotes; an unclosed quote copies the rest
        // of the pattern.
        if (c == '"' || c == '\'') {
            size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end < pattern.size() ? end + 1 : end;
            continue;
        }
        char token = up(c);
        size_t count = 1;
        while (i + count < pattern.size() && up(pattern[i + count]) == token) ++count;
        if (token >= 'A' && token <= 'Z') {
            // Only letters update lastToken, so in "hh:mm" the colon does not break the link and
            // "mm" prints minutes; after "dd" it stays the month.
            if (token == 'M' && lastToken == 'H') token = 'N';
            lastToken = token;
        }
        switch (token) {
        case 'Y':
            // Two or fewer letters give the year modulo 100, e.g. 2024 prints "24"; three or more
            // give four digits.
            out += count <= 2 ? strf("%02d", p.year % 100) : strf("%04d", p.year);
            break;
        case 'M':
            if (count <= 2)
                out += strf(count == 1 ? "%d" : "%02d", p.month);
            else
                out += count == 3 ? kMonthShort[p.month - 1] : kMonthLong[p.month - 1];
            break;
        case 'D':
            out += strf(count == 1 ? "%d" : "%02d", p.day);
            break;
        case 'H':
            out += strf(count == 1 ? "%d" : "%02d", p.hour);
            break;
        case 'N':
            out += strf(count == 1 ? "%d" : "%02d", p.minute);
            break;
        case 'S':
            out += strf(count == 1 ? "%d" : "%02d", p.second);
            break;
        case 'Z':
            // z and zz print unpadded, three or more pad to three digits, e.g. 7 gives "007".
            out += strf(count >= 3 ? "%03d" : "%d", p.millisecond);
            break;
        default:
            // Runs of non-letters and unused letters are copied exactly as written.
            out.append(pattern.substr(i, count));
            break;
        }
        i += count;
    }
    return out;
}

std::optional<double> ParseDateTime(std::string_view text) {
    text = trimView(text);
    auto digits = [&](size_t pos, size_t n) -> std::optional<int> {
        if (pos + n > text.size()) return std::nullopt;
        int v = 0;
        for (size_t k = pos; k < pos + n; ++k) {
            if (text[k] < '0' || text[k] > '9') return std::nullopt;
            v = v * 10 + (text[k] - '0');
        }
        return v;
    };
    // Length alone picks the layout, so "2024-1-05" or a "T" separator is rejected.
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    auto y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2);
    if (!y || !mo || !d) return std::nullopt;
    int h = 0, mi = 0, s = 0;
    if (text.size() == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
        auto hh = digits(11, 2), nn = digits(14, 2), ss = digits(17, 2);
        if (!hh || !nn || !ss) return std::nullopt;
        h = *hh;
        mi = *nn;
        s = *ss;
    }
    // Range checks happen here, so "2023-02-29" returns empty.
    return TryEncodeDateTime(*y, *mo, *d, h, mi, s);
}

std::optional<double> FixedNow() {
    {
        std::lock_guard<std::mutex> lock(clockMutex);
        // Only the injected value is read under the lock; the environment is read outside it.
        if (fixedNow) return fixedNow;
    }
    // An unparsable FLOWMERE_NOW gives empty, so Now falls back to the system clock.
    if (const char* env = std::getenv("FLOWMERE_NOW")) return ParseDateTime(env);
    return std::nullopt;
}

double Now() {
    if (auto fixed = FixedNow()) return *fixed;
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm local {};
    time_t secs = ts.tv_sec;
    // localtime_r converts to local time without the shared static result of localtime.
    localtime_r(&secs, &local);
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

void SetFixedNow(std::optional<double> dateTime) {
    std::lock_guard<std::mutex> lock(clockMutex);
    // Guarded so a Now on another thread never reads a half-written value.
    fixedNow = dateTime;
}

bool SetFixedNow(std::string_view text) {
    auto t = ParseDateTime(text);
    if (!t) return false;
    SetFixedNow(std::optional<double>(t));
    return true;
}

} // namespace fm
