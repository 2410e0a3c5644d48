/*
 * Formats printf-style text into a std::string with the calling thread switched to a "C" locale
 * for the call, so numbers do not follow LC_NUMERIC; strf gathers its arguments and hands them to
 * vstrf.
 */
#include "support/Format.h"

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <vector>

namespace fm {

namespace {
// A per-thread "C" locale so formatting never depends on LC_NUMERIC.
locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}
} // namespace

std::string vstrf(const char* format, va_list args) {
    locale_t previous = uselocale(cLocale());
    va_list copy;
    // The first vsnprintf uses up a copy, so args is still unused for the second pass when the
    // text needs more than 256 bytes.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    std::string out;
    if (n < 0) {
        out.clear();
    } else if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, args);
        out.assign(big.data(), static_cast<size_t>(n));
    }
    // Every branch falls through to here, so the thread's earlier locale is always restored.
    uselocale(previous);
    return out;
}

std::string strf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = vstrf(format, args);
    va_end(args);
    return s;
}

} // namespace fm
