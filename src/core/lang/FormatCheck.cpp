/*
 * Scans a text for printf conversions by walking each '%' through its flags, width, precision and
 * length modifier to the conversion letter, and reduces each one to the kind of argument it would
 * consume. SameConversions compares those lists for an English default and its translation,
 * ignoring widths and flags but not stray '%' signs.
 */
#include "core/lang/FormatCheck.h"

#include <cstring>

namespace fm {

std::vector<std::string> PrintfConversions(std::string_view text) {
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        if (text[i] != '%') {
            ++i;
            continue;
        }
        ++i;
        if (i < n && text[i] == '%') {
            ++i;
            continue;
        }
        while (i < n && std::strchr("-+#0'", text[i])) ++i;
        if (i < n && text[i] == '*') {
            out.emplace_back("*");
            ++i;
        } else {
            while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        }
        if (i < n && text[i] == '.') {
            ++i;
            if (i < n && text[i] == '*') {
                out.emplace_back("*");
                ++i;
            } else {
                while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
            }
        }
        std::string length;
        while (i < n && std::strchr("hlLqjzt", text[i]) && length.size() < 2) length += text[i++];
        // A '%' whose conversion runs past the end of the text is marked "!" and ends the scan.
        if (i >= n) {
            out.emplace_back("!");
            break;
        }
        const char c = text[i];
        const char* kind = nullptr;
        if (c == 'd' || c == 'i') kind = "d";
        else if (std::strchr("ouxX", c)) kind = "u";
        else if (std::strchr("eEfFgGaA", c)) kind = "f";
        else if (c == 'c') kind = "c";
        else if (c == 's') kind = "s";
        else if (c == 'p') kind = "p";
        if (kind) {
            out.push_back(length + kind);
            ++i;
        } else {
            out.emplace_back("!"); // "%n", "%1$d", "% )" ...: the character after is read again
        }
    }
    return out;
}

bool SameConversions(std::string_view englishDefault, std::string_view translation) {
    // A '%' that starts no conversion shows the default is plain text ("% of Total Q"); then the
    // translation may hold its own ("Anteil (%)") as long as its real conversions are the same.
    auto split = [](std::string_view text, bool& loose) {
        std::vector<std::string> valid;
        for (auto& c : PrintfConversions(text)) {
            if (c == "!") loose = true;
            else valid.push_back(std::move(c));
        }
        return valid;
    };
    bool defaultLoose = false, translationLoose = false;
    const auto expected = split(englishDefault, defaultLoose);
    const auto got = split(translation, translationLoose);
    // Example: "%d files" against "%d Dateien %" fails, because the trailing '%' makes the
    // translation loose while the default is not. "% of Total Q" against "Anteil (%)" passes: both
    // are loose and neither has a real conversion.
    return expected == got && (!translationLoose || defaultLoose);
}

} // namespace fm
