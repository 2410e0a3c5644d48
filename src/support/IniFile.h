#pragma once
// The INI settings store: Windows-style "[Section]" and "key=value" lines.
//
// Read rules: section and key names match without regard to (ASCII) case; blanks around keys and
// values are ignored; a value in one pair of double (or single) quotes loses them, so quoted
// texts keep their blanks; the first section of a name and the first key in it count. An absent
// key, or an integer/float text that does not convert, reads as the default. Booleans are
// integers: any non-zero value is true. Lines starting with ';' or '#' are comments.
//
// Write rules: every write reaches the file at once, atomically (temp file + rename). The rest
// of the file - comments, unknown lines, other sections, the line-end style - is kept as it was.
// CR and LF are removed from written values (a value can never add a line or key). A write that
// fails returns false with lastError() set, and the store keeps what the file still holds.
//
// The store re-reads the file when it has changed on disk since it was last read, so two stores
// on one file, or an outside edit, never see stale values. A missing file reads as empty; the
// first successful write creates it. Files that are too large, unreadable or full of binary
// garbage never crash the reader; a file that exists but cannot be read is never overwritten.
// One store is used from one thread at a time (reads may re-read the file).
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fm {

class IniFile {
public:
    IniFile() = default; // no file: reads give defaults, writes fail
    explicit IniFile(std::string path);

    // Builds a store over text only (no file; writes fail). For parsing and tests.
    static IniFile fromText(std::string_view text);

    const std::string& path() const { return path_; }
    // Points the store at another file and reads it.
    void open(std::string path);
    // Re-reads the file now (the "flush the cache" step before reading a batch of settings).
    void reload();
    // True when the file existed and was read at the last (re)load.
    bool fileLoaded() const { return loaded_; }

    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;
    double readFloat(std::string_view section, std::string_view key, double defaultValue) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    std::vector<std::string> sectionNames() const;
    // Keys of the (first) section in file order, each with its value (quotes removed).
    std::vector<std::pair<std::string, std::string>> sectionValues(std::string_view section) const;

    bool writeBool(std::string_view section, std::string_view key, bool value);    // "1" / "0"
    bool writeInteger(std::string_view section, std::string_view key, long long value);
    bool writeFloat(std::string_view section, std::string_view key, double value); // shortest exact text
    bool writeFloat(std::string_view section, std::string_view key, float value);  // shortest text of the float
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    bool eraseKey(std::string_view section, std::string_view key);

    // Why the last write failed (empty after a successful one).
    const std::string& lastError() const { return lastError_; }

    // The text the store would write now (for tests and tools).
    std::string text() const;

    // Files beyond this size read as empty (and are never overwritten).
    static constexpr size_t kMaxFileSize = 16u * 1024u * 1024u;

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        std::string raw;
        LineKind kind = LineKind::Other;
        std::string name;  // section or key name, trimmed
        std::string value; // key value, trimmed and unquoted
    };
    struct FileStamp {
        bool exists = false;
        unsigned long long dev = 0, ino = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const FileStamp&) const = default;
    };

    void parse(std::string_view text);
    void buildIndex();
    void refreshIfChanged() const;
    FileStamp stampOf() const;
    const Line* findKey(std::string_view section, std::string_view key) const;
    bool writeRaw(std::string_view section, std::string_view key, std::string_view value);
    bool commit(std::vector<Line> lines);
    static std::string keyOf(std::string_view section, std::string_view key);

    std::string path_;
    std::vector<Line> lines_;
    std::string eol_ = "\r\n";
    bool finalEol_ = true;
    bool loaded_ = false;
    bool unreadable_ = false; // exists but could not be read: never overwritten
    FileStamp stamp_;
    std::map<std::string, size_t> sectionIndex_; // upper-cased section -> line of its header
    std::map<std::string, size_t> keyIndex_;     // upper-cased section '\n' key -> line
    std::string lastError_;
};

} // namespace fm
