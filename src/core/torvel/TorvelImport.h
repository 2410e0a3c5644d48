#pragma once
// The core of opening a Torvel file: read it into the records and write them as a ZOX file, which
// the opening flow then loads like any ZOX file; or, for a batch that must leave the folder as it
// was, make the bytes of that ZOX file in memory only.
#include <optional>
#include <string>

namespace fm {

class TorvelReader;

// The ZOX file of a Torvel file: beside it, only the last extension replaced ("a.b.tsv" -> "a.b.ZOX").
std::string TorvelZoxPath(const std::string& tsvPath);

// Loads tsvPath with the reader (into its records) and, when that succeeded, writes the point
// measurement with the ZOX writer (Torvel origin: no raw or coefficient records) to zoxPath, or to
// TorvelZoxPath(tsvPath) when zoxPath is empty; the file is replaced atomically. An output that is
// the Torvel file itself (SameFile) is refused before anything is read or written. Returns false when
// either step failed; its message went to the reader's UI. A failed read writes nothing.
bool ImportTorvel(TorvelReader& reader, const std::string& tsvPath, const std::string& zoxPath = {});

// Loads tsvPath with the reader and gives the bytes ImportTorvel would write to TorvelZoxPath(tsvPath),
// writing nothing anywhere; the messages are the same as ImportTorvel's (they name that path).
// nullopt when either step failed, its message sent to the reader's UI.
std::optional<std::string> ImportTorvelInMemory(TorvelReader& reader, const std::string& tsvPath);

} // namespace fm
