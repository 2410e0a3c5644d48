/*
 * Turns Torvel date and time-of-day texts into a day count and a fraction of a day. Both parsers
 * trim the text and let digitGroups split it into all-digit groups, then check the group count and
 * ranges before computing.
 */
#include "core/torvel/TorvelDateTime.h"

#include "support/DateTime.h"
#include "support/Text.h"

#include <string>
#include <vector>

namespace fm {

namespace {

// Splits at sep into pieces of 1..maxDigits digits each; false on anything else.
bool digitGroups(std::string_view text, char sep, size_t maxDigits, std::vector<int>& out) {
    out.clear();
    size_t start = 0;
    // Runs to i == size so the last group is closed like one ending at sep; "1..2" fails on its
    // empty group.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != sep) {
            if (text[i] < '0' || text[i] > '9') return false;
            continue;
        }
        size_t len = i - start;
        if (len == 0 || len > maxDigits) return false;
        int v = 0;
        for (size_t k = start; k < i; ++k) v = v * 10 + (text[k] - '0');
        out.push_back(v);
        start = i + 1;
    }
    return true;
}

} // namespace

std::optional<double> ParseTorvelDate(std::string_view text, TorvelDateOrder order) {
    std::vector<int> g;
    std::string_view t = trimView(text);
    if (!digitGroups(t, '.', 4, g) || g.size() != 3) return std::nullopt;
    // The year has two or four digits.
    size_t yearDigits = t.size() - t.rfind('.') - 1;
    if (yearDigits != 2 && yearDigits != 4) return std::nullopt;
    int year = yearDigits == 2 ? 2000 + g[2] : g[2];
    int day = order == TorvelDateOrder::DayFirst ? g[0] : g[1];
    int month = order == TorvelDateOrder::DayFirst ? g[1] : g[0];
    if (year < 1900) return std::nullopt;
    return TryEncodeDateTime(year, month, day);
}

std::optional<double> ParseTorvelTimeOfDay(std::string_view text) {
    std::vector<int> g;
    if (!digitGroups(trimView(text), ':', 2, g) || (g.size() != 2 && g.size() != 3)) return std::nullopt;
    int h = g[0], m = g[1], s = g.size() == 3 ? g[2] : 0;
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    // "12:30" gives 45000 / 86400 = 0.5208.
    return (h * 3600.0 + m * 60.0 + s) / 86400.0;
}

} // namespace fm
