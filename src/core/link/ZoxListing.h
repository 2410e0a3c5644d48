#pragma once
// The meter's file listing as the connect window shows it, and the naming rules for storing a
// downloaded file in the chosen folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/UserInterface.h"

namespace fm {

// Fields of one listing entry, read by position (columns counted from 1) and trimmed:
//   1-12 file name, 14-21 size, 23-38 created, 40-55 last access (plain listing),
//   40-60 site name (extended listing).
struct ZoxListingFields {
    std::string fileName;
    std::string sizeText;
    std::string created;
    std::string lastAccess; // plain listing only
    std::string siteName;   // extended listing only
};

ZoxListingFields ParseListingEntry(const std::string& entry, bool extended);

// True when a line of the listing has an entry's shape: a file name in columns 1-12 (printable),
// a blank in column 13, a size of decimal digits in columns 14-21 and, when the line goes on, a
// blank in column 22 (the line's own CR does not count). Noise on the line (status
// texts, stray characters) has not, and is not listed.
bool HasListingShape(const std::string& line);

// The listed size as a byte count: decimal digits only, at most maxSize. Anything else (a sign,
// hexadecimal, an absurd size the meter cannot hold) is no size.
std::optional<long long> ParseListedSize(const std::string& sizeText, long long maxSize);

// Header line above the listing (8-bit text).
std::string PlainListingHeader();
std::string ExtendedListingHeader(); // translated

// Where a download goes and what became of it.
struct ZoxStoreOutcome {
    enum Kind { Stored, Skipped, Failed } kind = Failed;
    std::string path; // the file written (Stored) or the one kept (Skipped)
};

// Stores the data of a download in directory by the naming rules: the meter's file name plus the
// suffix ("_XXX" after a failed checksum); for an extended listing with a site name of two
// characters or more, the site name plus suffix plus ".ZOX", or, for a site name that begins with
// '~', the rest of it plus suffix plus ".QQC". An existing file is overwritten only when the
// question ERRORFileExists is answered OK. When the file cannot be written, an extended listing
// tries the file name plus suffix plus ".ZOX", then the date-time name
// "yymmdd_hhnnss_XXX.ZOX" is tried (both without a question); when that fails too, the error
// ERRORFileCannotBeCreated is shown.
//
// Names from the meter are file names only: directory parts, control characters, "." and ".."
// never reach the path, so nothing is written outside directory. now is the local date-time
// (day count) for the fallback name.
ZoxStoreOutcome StoreDownloadedFile(const std::string& directory, const std::string& fileName,
                                    const std::string& siteName, const std::string& suffix, bool extended,
                                    const std::vector<uint8_t>& data, double now, UserInterface& ui);

} // namespace fm
