#pragma once
// Small text helpers shared by every part: splitting, trimming, case-insensitive compare and the
// code-page conversions. 8-bit texts of files are Windows-1252 bytes (std::string), 16-bit texts
// are std::u16string; UTF-8 is used only at the terminal/GUI boundary.
#include <string>
#include <string_view>
#include <vector>

namespace fm {

// Splits text at every character of delimiters; empty pieces (two delimiters in a row, or a
// delimiter at either end) are dropped. Replaces the contents of pieces and returns their number.
int SplitAtDelimiters(std::string_view text, std::string_view delimiters, std::vector<std::string>& pieces);
// Convenience form returning the pieces.
std::vector<std::string> SplitAtDelimiters(std::string_view text, std::string_view delimiters);

// Blanks are ' ', '\t', '\r', '\n'.
std::string_view trimView(std::string_view s);
std::string trim(std::string_view s);

// ASCII-only case folding (enough for keys, codes and extensions; 8-bit letters stay as they are).
std::string toUpperAscii(std::string_view s);
std::string toLowerAscii(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// Windows-1252 bytes -> UTF-8. The five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// C1 control of the same value, so every byte sequence converts and converts back unchanged.
std::string cp1252ToUtf8(std::string_view bytes);
// UTF-8 -> Windows-1252. Characters without a 1252 byte, and malformed UTF-8, become '?'.
std::string utf8ToCp1252(std::string_view utf8);

// UTF-16 -> UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
// UTF-8 -> UTF-16; malformed sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);

} // namespace fm
