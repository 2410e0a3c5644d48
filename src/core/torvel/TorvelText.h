#pragma once
// The lines of a Torvel file and the conversion of its texts into the model's encodings. A Torvel
// meter writes UTF-8; the parse works on the bytes as read, and only the texts that go into the
// model are converted (8-bit Windows-1252, or 16-bit). A file that is not valid UTF-8 is an older
// export in the Windows code page, and its bytes are taken as they are.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fm {

struct TorvelLines {
    std::vector<std::string> lines; // without line ends; a leading UTF-8 byte-order mark removed
    bool byteOrderMark = false;     // the file began with one (it is written back)
    bool utf8 = true;               // the whole file is valid UTF-8
};

// Unreadable: it exists but cannot be read, or is larger than any Torvel file.
enum class TorvelReadStatus { Ok, NotFound, Unreadable };

// A Torvel file holds a few hundred lines; anything above this is not one, and is refused before
// it is read into memory.
constexpr uintmax_t kTorvelMaxFileSize = 256ull * 1024 * 1024;

// Reads the file and splits it into lines at CR LF, LF or a lone CR. A last line end gives no empty
// line after it. A path that is not a regular file counts as not found.
// Unreadable: *why gets "Cannot read PATH: reason".
TorvelReadStatus ReadTorvelLines(const std::string& path, TorvelLines& out, std::string* why = nullptr);
// The same splitting on text already in memory (tests, fuzzing).
TorvelLines SplitTorvelText(std::string_view text);

bool IsValidUtf8(std::string_view text);

// A text of the file -> the model's 8-bit text (Windows-1252; characters without a byte there
// become '?'), or 16-bit text.
std::string TorvelTextTo8Bit(std::string_view text, bool fileIsUtf8);
std::u16string TorvelTextTo16Bit(std::string_view text, bool fileIsUtf8);
// A model 8-bit text -> the encoding of the file being written.
std::string TorvelTextFrom8Bit(std::string_view text, bool fileIsUtf8);

} // namespace fm
