/*
 * Converts between text and numbers independent of the C locale and without exceptions: the
 * parsers accept only plain decimal text and report failure as an empty optional, and DecimalValue
 * turns a float into the double its shortest decimal text names, scaled by a power of ten.
 */
#include "support/Numbers.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <string>

namespace fm {

namespace {
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}
} // namespace

double DecimalValue(float value, int powerOfTen) {
    if (!std::isfinite(value)) return value;
    char buffer[48];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (written.ec != std::errc()) return value;
    std::string text(buffer, written.ptr);
    // The scaling goes into the exponent of the text, so it is exact decimal arithmetic.
    int exponent = powerOfTen;
    if (auto e = text.find('e'); e != std::string::npos) {
        int own = 0;
        // from_chars takes no '+' sign, so a '+' after 'e' is stepped over.
        std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), own);
        exponent += own;
        text.resize(e);
    }
    if (exponent != 0) text += "e" + std::to_string(exponent);
    double result = value;
    // If this parse fails, result keeps the plain widened value.
    std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::general);
    return result;
}

std::optional<double> parseDouble(std::string_view text) {
    std::string_view s = trimBlanks(text);
    if (s.empty()) return std::nullopt;
    // from_chars rejects a leading '+', so one is removed here; a second '+' or "+-" anywhere in
    // the text fails.
    if (s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+' || (text.find("+-") != std::string_view::npos)) return std::nullopt;
    // Plain decimal notation only: no "inf", "nan" or hexadecimal forms.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // A text that converts only in part, such as "1..2", fails instead of giving its prefix.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<float> parseFloat(std::string_view text) {
    auto d = parseDouble(text);
    if (!d) return std::nullopt;
    return static_cast<float>(*d);
}

std::string NotAFloatMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}

std::optional<long long> parseInteger(std::string_view text) {
    std::string_view s = trimBlanks(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    // An overflowing text, such as one with 20 digits, reports out-of-range and so gives no value.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

} // namespace fm
