/*
 * Keeps an INI file as a vector of parsed lines plus two maps from upper-cased names to line
 * numbers, and rewrites the whole file when a write changes it. Reads go through refreshIfChanged,
 * which compares a stat stamp and re-parses when the file changed on disk. Writes copy the lines,
 * edit the copy and hand it to commit, which writes the file atomically or, while an IniUpdate is
 * open on the store, keeps the change in memory and marks it pending. The update table is one
 * process-wide map keyed by store address, guarded by one mutex.
 */
#include "support/IniFile.h"
#include "support/IniUpdate.h"

#include <map>
#include <mutex>

#include <charconv>
#include <sys/stat.h>

#include "support/AtomicFile.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace fm {

namespace {
// The open IniUpdates, by store: writes to a store with an open update stay in the store until
// the update commits. (Kept here so that a store carries no extra state.)
struct UpdateState {
    // Number of IniUpdates open on the store; nested updates raise it, and only the commit that
    // brings it to zero writes the file.
    int depth = 0;
    // Set when a write landed in memory only, so the file still needs the rewrite.
    bool pending = false;
};
std::mutex& updatesMutex() {
    static std::mutex m;
    return m;
}
// Keyed by object address, so two stores on one file are tracked apart.
std::map<const IniFile*, UpdateState>& updates() {
    static std::map<const IniFile*, UpdateState> m;
    return m;
}
bool UpdateOpen(const IniFile* ini) {
    std::lock_guard<std::mutex> lock(updatesMutex());
    return updates().count(ini) > 0;
}
bool UpdatePending(const IniFile* ini) {
    std::lock_guard<std::mutex> lock(updatesMutex());
    auto it = updates().find(ini);
    return it != updates().end() && it->second.pending;
}
void MarkUpdatePending(const IniFile* ini) {
    std::lock_guard<std::mutex> lock(updatesMutex());
    updates()[ini].pending = true;
}
} // namespace


namespace {
// A value quoted with '"' at both ends, or with '\'' at both ends, loses that one pair; mixed
// quotes or a single quote character are kept as they are.
std::string unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return std::string(v.substr(1, v.size() - 2));
    return std::string(v);
}

std::string withoutChars(std::string_view s, std::string_view drop) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (drop.find(c) == std::string_view::npos) out += c;
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
} // namespace

IniFile::IniFile(std::string path) { open(std::move(path)); }

IniFile IniFile::fromText(std::string_view text) {
    IniFile ini;
    ini.parse(text);
    return ini;
}

void IniFile::open(std::string path) {
    path_ = std::move(path);
    reload();
}

IniFile::FileStamp IniFile::stampOf() const {
    FileStamp s;
    struct stat st {};
    if (path_.empty() || ::stat(path_.c_str(), &st) != 0) return s;
    s.exists = true;
    s.dev = static_cast<unsigned long long>(st.st_dev);
    s.ino = static_cast<unsigned long long>(st.st_ino);
    s.size = static_cast<unsigned long long>(st.st_size);
    s.mtimeSec = static_cast<long long>(st.st_mtim.tv_sec);
    s.mtimeNsec = static_cast<long long>(st.st_mtim.tv_nsec);
    return s;
}

// A missing file reads as empty and stays writable; an existing file that readFile gives no data
// for is marked unreadable_, so writeRaw and eraseKey refuse to replace it.
void IniFile::reload() {
    lines_.clear();
    loaded_ = false;
    unreadable_ = false;
    stamp_ = stampOf();
    if (stamp_.exists) {
        if (auto data = readFile(path_, kMaxFileSize)) {
            parse(*data);
            loaded_ = true;
            return;
        }
        unreadable_ = true;
    }
    parse({});
}

// Skipped while an update has pending in-memory writes, because a reload would replace them with
// the file's older content; the const_cast lets const readers pick up outside edits.
void IniFile::refreshIfChanged() const {
    if (path_.empty() || UpdatePending(this)) return;
    if (stampOf() == stamp_) return;
    const_cast<IniFile*>(this)->reload();
}

void IniFile::parse(std::string_view text) {
    lines_.clear();
    // Defaults for an empty text; otherwise the line-end style follows the first line break alone.
    eol_ = "\r\n";
    finalEol_ = true;
    if (!text.empty()) {
        size_t lf = text.find('\n');
        if (lf != std::string_view::npos) eol_ = (lf > 0 && text[lf - 1] == '\r') ? "\r\n" : "\n";
        finalEol_ = text.back() == '\n';
    }
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view raw = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        // Lines split at LF only; a CR before it is dropped so both styles give the same raw text,
        // and text() adds eol_ back.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        Line line;
        line.raw = std::string(raw);
        std::string_view t = trimView(raw);
        // A '[' line without ']' stays Other and is kept verbatim; the name lies between '[' and
        // the first ']', so "[ A ] x" names section "A".
        if (!t.empty() && t.front() == '[') {
            size_t close = t.find(']');
            if (close != std::string_view::npos) {
                line.kind = LineKind::Section;
                line.name = trim(t.substr(1, close - 1));
            }
        } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
            size_t eq = t.find('=');
            // A key needs a non-blank name before its first '=', so "=x" stays an Other line; the
            // value may itself hold '='.
            if (eq != std::string_view::npos && eq > 0) {
                std::string name = trim(t.substr(0, eq));
                if (!name.empty()) {
                    line.kind = LineKind::Key;
                    line.name = std::move(name);
                    line.value = unquote(trimView(t.substr(eq + 1)));
                }
            }
        }
        lines_.push_back(std::move(line));
    }
    buildIndex();
}

// Section "Main" and key "path" give "MAIN", a newline, then "PATH"; parsed names never hold a
// newline, so no two section/key pairs share a map key.
std::string IniFile::keyOf(std::string_view section, std::string_view key) {
    std::string k = toUpperAscii(section);
    k += '\n'; // cannot occur inside a parsed name
    k += toUpperAscii(key);
    return k;
}

void IniFile::buildIndex() {
    sectionIndex_.clear();
    keyIndex_.clear();
    // Keys before the first section belong to no section and are never found.
    std::string current;
    // True only below the first header of its name, so keys under a repeated header, and keys
    // before any header, stay out of keyIndex_; emplace keeps the first line of a duplicated key.
    bool inFirstOfName = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == LineKind::Section) {
            current = toUpperAscii(l.name);
            inFirstOfName = sectionIndex_.emplace(current, i).second;
        } else if (l.kind == LineKind::Key && inFirstOfName) {
            keyIndex_.emplace(keyOf(current, l.name), i);
        }
    }
}

const IniFile::Line* IniFile::findKey(std::string_view section, std::string_view key) const {
    refreshIfChanged();
    // Names are trimmed and upper-cased, so " main " and "MAIN" find the same key.
    auto it = keyIndex_.find(keyOf(trimView(section), trimView(key)));
    return it == keyIndex_.end() ? nullptr : &lines_[it->second];
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const { return findKey(section, key) != nullptr; }

bool IniFile::hasSection(std::string_view section) const {
    refreshIfChanged();
    return sectionIndex_.count(toUpperAscii(trimView(section))) > 0;
}

std::vector<std::string> IniFile::sectionNames() const {
    refreshIfChanged();
    // Every header in file order, repeated names included, spelled as written.
    std::vector<std::string> names;
    for (const auto& l : lines_)
        if (l.kind == LineKind::Section) names.push_back(l.name);
    return names;
}

std::vector<std::pair<std::string, std::string>> IniFile::sectionValues(std::string_view section) const {
    refreshIfChanged();
    std::vector<std::pair<std::string, std::string>> out;
    auto it = sectionIndex_.find(toUpperAscii(trimView(section)));
    if (it == sectionIndex_.end()) return out;
    // Walks from the first header of the name to the next header; duplicate keys in that stretch
    // all appear.
    for (size_t i = it->second + 1; i < lines_.size() && lines_[i].kind != LineKind::Section; ++i)
        if (lines_[i].kind == LineKind::Key) out.emplace_back(lines_[i].name, lines_[i].value);
    return out;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    const Line* l = findKey(section, key);
    return l ? l->value : std::string(defaultValue);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const Line* l = findKey(section, key);
    if (!l) return defaultValue;
    auto v = parseInteger(l->value);
    // Values outside the 32-bit range, like 3000000000, give the default rather than a wrapped
    // number.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return defaultValue;
    return static_cast<int>(*v);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const {
    // A missing or unconvertible value falls back to the default as 1 or 0; any other integer,
    // such as 2 or -1, reads as true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double defaultValue) const {
    const Line* l = findKey(section, key);
    if (!l) return defaultValue;
    auto v = parseDouble(l->value);
    return v ? *v : defaultValue;
}

bool IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    return writeRaw(section, key, value ? "1" : "0");
}

bool IniFile::writeInteger(std::string_view section, std::string_view key, long long value) {
    return writeRaw(section, key, std::to_string(value));
}

bool IniFile::writeFloat(std::string_view section, std::string_view key, double value) {
    char buf[64];
    // to_chars without a format gives the shortest text that reads back as the same value, so 0.1
    // is written as "0.1".
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return writeRaw(section, key, std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

bool IniFile::writeFloat(std::string_view section, std::string_view key, float value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return writeRaw(section, key, std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    // Example: " a" is stored inside double quotes and reads back as " a"; a value already in
    // quotes gets a second pair, so the read removes only the outer one.
    std::string v = withoutChars(value, "\r\n");
    // A value with blanks at either end, or one that is itself quoted, is written in quotes so
    // that it reads back exactly as given.
    if (!v.empty() && (isBlank(v.front()) || isBlank(v.back()) ||
                       (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())))
        v = "\"" + v + "\"";
    return writeRaw(section, key, v);
}

bool IniFile::writeRaw(std::string_view sectionIn, std::string_view keyIn, std::string_view value) {
    lastError_.clear();
    // ']' is dropped from the section and '=' from the key because either would end the name early
    // when the file is parsed again.
    std::string section = trim(withoutChars(sectionIn, "\r\n]"));
    std::string key = trim(withoutChars(keyIn, "\r\n="));
    std::string val = withoutChars(value, "\r\n");
    if (path_.empty()) {
        lastError_ = "No settings file to write to";
        return false;
    }
    // A key starting with ';', '#' or '[' would read back as a comment or a header, so it is
    // refused.
    if (key.empty() || (!key.empty() && (key.front() == ';' || key.front() == '#' || key.front() == '['))) {
        lastError_ = "Invalid settings key";
        return false;
    }
    // Refreshing first makes the edit apply to the file as it is on disk now, and lets the
    // unreadable check see the latest state.
    refreshIfChanged();
    if (unreadable_) {
        lastError_ = "Cannot read " + path_ + "; it is left unchanged";
        return false;
    }
    std::vector<Line> lines = lines_;
    Line newLine;
    newLine.raw = key + "=" + val;
    newLine.kind = LineKind::Key;
    newLine.name = key;
    // The new line gets the name and value parse would give its raw text, so reads before the next
    // reload agree with the file.
    newLine.value = unquote(trimView(val));

    auto k = keyIndex_.find(keyOf(section, key));
    if (k != keyIndex_.end()) {
        // An identical line means no rewrite, and lastError_ stays empty.
        if (lines[k->second].raw == newLine.raw) return true; // nothing to change
        lines[k->second] = std::move(newLine);
    } else {
        auto s = sectionIndex_.find(toUpperAscii(section));
        if (s != sectionIndex_.end()) {
            // After the section's last key (or its header), before trailing blank/other lines.
            size_t insertAt = s->second + 1;
            // Example: header at 3, keys at 4 and 5, a blank line at 6: insertAt ends at 6, so the
            // key goes in before the blank line.
            for (size_t i = s->second + 1; i < lines.size() && lines[i].kind != LineKind::Section; ++i)
                if (lines[i].kind == LineKind::Key) insertAt = i + 1;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(newLine));
        } else {
            // A section not yet present is appended at the end of the file, header first, then the
            // key.
            Line header;
            header.raw = "[" + section + "]";
            header.kind = LineKind::Section;
            header.name = section;
            lines.push_back(std::move(header));
            lines.push_back(std::move(newLine));
        }
    }
    return commit(std::move(lines));
}

bool IniFile::eraseKey(std::string_view section, std::string_view key) {
    lastError_.clear();
    if (path_.empty()) {
        lastError_ = "No settings file to write to";
        return false;
    }
    refreshIfChanged();
    if (unreadable_) {
        lastError_ = "Cannot read " + path_ + "; it is left unchanged";
        return false;
    }
    auto k = keyIndex_.find(keyOf(trimView(section), trimView(key)));
    // Erasing an absent key succeeds without touching the file; only the indexed first line goes,
    // so a later duplicate in that section becomes the one found.
    if (k == keyIndex_.end()) return true;
    std::vector<Line> lines = lines_;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k->second));
    return commit(std::move(lines));
}

IniUpdate::IniUpdate(IniFile& ini) : ini_(ini) {
    std::lock_guard<std::mutex> lock(updatesMutex());
    // Creates the store's entry when needed; each constructor is matched by exactly one counted
    // commit, explicit or from the destructor.
    ++updates()[&ini_].depth;
}

IniUpdate::~IniUpdate() {
    // A failed write here is not reported; call commit with an error string to learn of it.
    if (open_) commit();
}

bool IniUpdate::commit(std::string* error) {
    // A second commit on the same update does nothing and returns true.
    if (!open_) return true;
    open_ = false;
    {
        std::lock_guard<std::mutex> lock(updatesMutex());
        auto it = updates().find(&ini_);
        if (it == updates().end()) return true;
        // Inner updates return here; their writes wait in memory for the outermost one.
        if (--it->second.depth > 0) return true;
        const bool pending = it->second.pending;
        updates().erase(it);
        if (!pending) return true;
    }
    // The store holds every write of the update; the file gets them in one rewrite.
    const WriteResult written = writeFileAtomic(ini_.path(), ini_.text());
    // Reloading replaces the in-memory lines with what the file now holds, so after a failed write
    // the store shows the old content and the pending writes are gone.
    ini_.reload();
    if (!written && error) *error = written.error;
    return written.ok;
}

bool IniFile::commit(std::vector<Line> lines) {
    // Inside an update the change stays in memory and stamp_ is left alone; refreshIfChanged stays
    // off until the outermost commit reloads.
    if (UpdateOpen(this)) {
        lines_ = std::move(lines);
        finalEol_ = true;
        buildIndex();
        MarkUpdatePending(this);
        return true;
    }
    // Swapping the new lines in lets text() render them; on failure the old lines and finalEol_
    // are swapped back, and the index, not yet rebuilt, still fits them.
    std::swap(lines, lines_);
    bool hadFinalEol = finalEol_;
    finalEol_ = true; // a rewritten file always ends its last line
    std::string out = text();
    WriteResult r = writeFileAtomic(path_, out);
    if (!r) {
        std::swap(lines, lines_);
        finalEol_ = hadFinalEol;
        lastError_ = r.error;
        return false;
    }
    buildIndex();
    loaded_ = true;
    // Taking the stamp after the write keeps the store from re-reading its own write as an outside
    // change.
    stamp_ = stampOf();
    return true;
}

std::string IniFile::text() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i].raw;
        // Each line but the last ends with eol_, the last only when finalEol_ is set; no lines
        // give an empty text.
        if (i + 1 < lines_.size() || finalEol_) out += eol_;
    }
    return out;
}

} // namespace fm
