/*
 * Turns the bytes of a Torvel file into lines and converts their text between UTF-8 and the 8-bit
 * code page. ReadTorvelLines reads the file up to a size cap and hands the bytes to
 * SplitTorvelText. That function strips a UTF-8 byte order mark, notes whether the rest is valid
 * UTF-8, and splits at CR, LF or CR LF. The three conversion functions choose their direction from
 * a fileIsUtf8 flag such as that one.
 */
#include "core/torvel/TorvelText.h"

#include "support/AtomicFile.h"
#include "support/SafeFiles.h"
#include "support/Text.h"


namespace fm {

TorvelLines SplitTorvelText(std::string_view text) {
    TorvelLines out;
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        out.byteOrderMark = true;
        text.remove_prefix(3);
    }
    out.utf8 = IsValidUtf8(text);
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n') continue;
        out.lines.emplace_back(text.substr(start, i - start));
        // A CR directly followed by LF ends one line, not two: "a\r\nb" gives "a","b", while
        // "a\r\rb" gives "a","","b".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a terminator is kept, and a trailing terminator adds no empty line.
    if (start < text.size()) out.lines.emplace_back(text.substr(start));
    return out;
}

TorvelReadStatus ReadTorvelLines(const std::string& path, TorvelLines& out, std::string* why) {
    // Cleared first, so a failed read leaves no lines from an earlier call.
    out = TorvelLines{};
    if (!fileExists(path)) return TorvelReadStatus::NotFound;
    ReadError error;
    auto text = readFile(path, kTorvelMaxFileSize, &error);
    if (!text) {
        if (why) *why = CannotReadText(path, error);
        // A file that is missing when read still reports NotFound rather than Unreadable.
        return error.missing ? TorvelReadStatus::NotFound : TorvelReadStatus::Unreadable;
    }
    out = SplitTorvelText(*text);
    return TorvelReadStatus::Ok;
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra;
        uint32_t cp;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        // The continuation bytes must fit, so a two-byte lead in the last position fails.
        if (i + static_cast<size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Rejects overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values past
        // 0x10FFFF.
        static constexpr uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

std::string TorvelTextTo8Bit(std::string_view text, bool fileIsUtf8) {
    // Text from an 8-bit file passes through unchanged.
    return fileIsUtf8 ? utf8ToCp1252(text) : std::string(text);
}

std::u16string TorvelTextTo16Bit(std::string_view text, bool fileIsUtf8) {
    return utf8ToUtf16(fileIsUtf8 ? std::string(text) : cp1252ToUtf8(text));
}

std::string TorvelTextFrom8Bit(std::string_view text, bool fileIsUtf8) {
    return fileIsUtf8 ? cp1252ToUtf8(text) : std::string(text);
}

} // namespace fm
