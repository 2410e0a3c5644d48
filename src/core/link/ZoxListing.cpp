/*
 * Reads the meter's file listing, whose lines have fixed columns counted from 1, checks a line's
 * shape and its size field, builds the two header lines, and stores a downloaded file in a folder.
 * The shape check and the field split share the same column positions through columns().
 * StoreDownloadedFile picks a path from the listing fields, asks before overwriting, then falls
 * back through other names until one write succeeds.
 */
#include "core/link/ZoxListing.h"

#include "core/lang/Translator.h"
#include "support/AtomicFile.h"
#include "support/DateTime.h"
#include "support/Format.h"
#include "support/Paths.h"
#include "support/Text.h"

namespace fm {

namespace {

// Columns first..last (counted from 1) of an entry, as far as they exist, trimmed.
std::string columns(const std::string& entry, size_t first, size_t last) {
    // An entry shorter than the first column gives an empty field; a shorter tail is clamped by
    // substr, so a 16-character entry read as columns 14-21 yields columns 14-16.
    if (entry.size() < first) return std::string();
    return trim(entry.substr(first - 1, last - first + 1));
}

} // namespace

ZoxListingFields ParseListingEntry(const std::string& entry, bool extended) {
    ZoxListingFields f;
    f.fileName = columns(entry, 1, 12);
    f.sizeText = columns(entry, 14, 21);
    f.created = columns(entry, 23, 38);
    if (extended)
        f.siteName = columns(entry, 40, 60);
    else
        f.lastAccess = columns(entry, 40, 55);
    return f;
}

bool HasListingShape(const std::string& lineIn) {
    std::string line = lineIn;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // The trailing CR and LF are stripped first. At least 14 characters are needed so that column
    // 14 exists; line[12] is column 13, and line[21], column 22, is checked only when the line
    // reaches past column 21.
    if (line.size() < 14 || line[12] != ' ' || (line.size() > 21 && line[21] != ' ')) return false;
    for (size_t i = 0; i < 12; ++i)
        if (static_cast<unsigned char>(line[i]) < 0x20 || line[i] == 0x7F) return false;
    if (columns(line, 1, 12).empty()) return false;
    const std::string size = columns(line, 14, 21);
    if (size.empty()) return false;
    for (char c : size)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<long long> ParseListedSize(const std::string& sizeText, long long maxSize) {
    // The limit of 18 digits keeps v within long long: 18 nines, about 1e18, stay below its
    // maximum of about 9.2e18, so v * 10 cannot overflow.
    if (sizeText.empty() || sizeText.size() > 18) return std::nullopt;
    long long v = 0;
    for (char c : sizeText) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > maxSize) return std::nullopt;
    return v;
}

std::string PlainListingHeader() {
    return strf("   %12s|%8s|%16s|%16s", "FileName  ", "Size   ", "Created    ", "Last Access  ");
}

std::string ExtendedListingHeader() {
    return Translator{}("FormZOXConnect_lblFileHeaderLong", "     FileName  | Size   |     Created    |   Site Name    ");
}

ZoxStoreOutcome StoreDownloadedFile(const std::string& directory, const std::string& fileName,
                                    const std::string& siteName, const std::string& suffix, bool extended,
                                    const std::vector<uint8_t>& data, double now, UserInterface& ui) {
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    const std::string name = SanitizeFileName(fileName);
    std::string path = JoinPath(directory, name + suffix);
    // A site name of one character is ignored. A '~' name such as "~RIVER" becomes "RIVER" plus
    // suffix plus ".QQC", using at most 20 characters after the '~'.
    if (extended && siteName.size() > 1) {
        if (siteName[0] == '~')
            path = JoinPath(directory, SanitizeFileName(siteName.substr(1, 20)) + suffix + ".QQC");
        else
            path = JoinPath(directory, SanitizeFileName(siteName) + suffix + ".ZOX");
    }

    ZoxStoreOutcome outcome;
    // Only the chosen path is asked about; the fallback names below are written without a
    // question.
    if (fileExists(path)) {
        std::string question = Translator{}("ERRORFileExists", "File already exists. Overwrite ? ");
        Answer a = ui.ask(MessageKind::Warning, "Warning", cp1252ToUtf8(question), {Answer::Ok, Answer::Cancel});
        if (a != Answer::Ok) {
            outcome.kind = ZoxStoreOutcome::Skipped;
            outcome.path = path;
            return outcome;
        }
    }
    std::vector<std::string> attempts{path};
    if (extended) attempts.push_back(JoinPath(directory, name + suffix + ".ZOX"));
    attempts.push_back(JoinPath(directory, FormatDateTime("yymmdd_hhnnss", now) + "_XXX.ZOX"));
    // The first write that succeeds decides the stored path.
    for (const std::string& p : attempts) {
        if (writeFileAtomic(p, bytes)) {
            outcome.kind = ZoxStoreOutcome::Stored;
            outcome.path = p;
            return outcome;
        }
    }
    ui.message(MessageKind::Error, "Error",
               cp1252ToUtf8(Translator{}("ERRORFileCannotBeCreated", "File cannot be created.")));
    // The outcome kind is left at its default, Failed.
    return outcome;
}

} // namespace fm
