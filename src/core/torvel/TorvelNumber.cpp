#include "core/torvel/TorvelNumber.h"

#include "support/Numbers.h"

#include <string>

namespace fm {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isWordCharacter(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}
} // namespace

double TorvelNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text == "-" || text == "0") return 0.0;

    // Find where the number starts: a digit, a sign right before a digit or ".digit", or a '.'
    // right before a digit that does not end a word (".8" is 0.8, while "Nr. 5" and "Nr.5" are 5).
    size_t start = text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (isDigit(c)) {
            start = i;
            break;
        }
        if ((c == '.' || c == ',') && i + 1 < text.size() && isDigit(text[i + 1]) &&
            (i == 0 || !isWordCharacter(text[i - 1]))) {
            start = i;
            break;
        }
        if (c == '-' || c == '+') {
            auto at = [&](size_t k) { return k < text.size() ? text[k] : '\0'; };
            if (isDigit(at(i + 1)) || ((at(i + 1) == '.' || at(i + 1) == ',') && isDigit(at(i + 2)))) {
                start = i;
                break;
            }
        }
    }
    if (start == text.size()) return 0.0;

    std::string number;
    size_t i = start;
    if (text[i] == '-' || text[i] == '+') number += text[i++];
    if (text[i] == '.' || text[i] == ',') number += '0'; // ".5" and "-.5"
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (isDigit(c))
            number += c;
        else if (c == '.' || c == ',')
            number += '.';
        else
            break;
    }
    // "12." reads as 12; "1.2.3" (a date, say) does not read at all.
    if (!number.empty() && number.back() == '.') number.pop_back();
    auto value = parseDouble(number);
    return value ? *value : 0.0;
}

int32_t TorvelScaled(double value, double scale) {
    double v = value * scale;
    // Round to nearest, ties away from zero; a decimal text never sits exactly on .5 after the
    // binary product except where the text itself says .5.
    return truncSat<int32_t>(v < 0 ? v - 0.5 : v + 0.5);
}

} // namespace fm
