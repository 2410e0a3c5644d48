#pragma once
// Beside AtomicFile.h: several files written all or nothing, and reads that say why they failed.
// Every atomic write (writeFileAtomic too) puts its data into an unnamed temporary file
// (O_TMPFILE) that gets a name only just before the rename, so a killed program leaves nothing;
// where the file system has no unnamed files, a named ".NAME.tmpXXXXXX" is used, and the next
// write of the same target removes the ones a killed program left.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/AtomicFile.h"

namespace fm {

// Several files, all or nothing: every file's data is written and flushed to its temporary file
// first; only when all of them are complete are they renamed into place, so a full disk or a
// failed write leaves every target as it was (and no temporary behind).
WriteResult writeFilesAtomic(const std::vector<std::pair<std::string, std::string>>& files);

// Whether atomic writes flush each file to the disk (default on). Off only where nothing written
// must survive a power cut and the flushes would cost the most: fuzz targets, benchmarks.
void SetSyncOnWrite(bool on);

// Why a file could not be read: missing (the file does not exist), otherwise reason is the
// system's text ("Permission denied", ...), "not a regular file" or "larger than N MB".
struct ReadError {
    bool missing = false;
    std::string reason;
};

// readFile that also tells why it failed.
std::optional<std::string> readFile(const std::string& path, size_t maxBytes, ReadError* error);
// "Cannot read PATH: reason" for a failed readFile.
std::string CannotReadText(const std::string& path, const ReadError& error);
// Empty when path can be opened for reading; otherwise why not (as ReadError::reason).
std::string UnreadableReason(const std::string& path);

} // namespace fm
