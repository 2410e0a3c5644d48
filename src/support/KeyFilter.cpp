/*
 * Filters number-field input: FilterNumericKey judges one keystroke against the current text, and
 * FilterNumericText replays a whole text through a filter, checking each character against what it
 * has built so far.
 */
#include "support/KeyFilter.h"

namespace fm {

char FilterNumericKey(std::string_view field, char typed, char sep) {
    if ((typed >= '0' && typed <= '9') || typed == '\b') return typed;
    // A '-' may go anywhere, but only once.
    if (typed == '-') return field.find('-') == std::string_view::npos ? '-' : '\0';
    if (typed == '.' || typed == ',') return field.find(sep) == std::string_view::npos ? sep : '\0';
    return '\0';
}

std::string FilterNumericText(std::string_view text, NumericKeyFilter filter) {
    std::string out;
    for (const char c : text) {
        if (c == '\b') continue;
        // A backspace, from the input or from the filter, is never stored.
        if (const char k = filter(out, c); k != '\0' && k != '\b') out += k;
    }
    return out;
}

} // namespace fm
