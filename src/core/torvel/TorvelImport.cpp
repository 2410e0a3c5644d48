/*
 * Converts a Torvel TSV file into a ZOX file, on disk or as bytes in memory. Both ways load the
 * file with the reader first, then hand its point measurement and discharge to the ZOX writer,
 * with options that mark the Torvel origin and carry the reader's UI and translator.
 */
#include "core/torvel/TorvelImport.h"

#include "core/torvel/TorvelReader.h"
#include "core/zox/ZoxFile.h"
#include "support/AtomicFile.h"
#include "support/Paths.h"
#include "support/UserInterface.h"

namespace fm {

std::string TorvelZoxPath(const std::string& tsvPath) { return ChangeFileExt(tsvPath, ".ZOX"); }

namespace {

ZoxWriteOptions importWriteOptions(TorvelReader& reader) {
    ZoxWriteOptions options;
    options.torvelOrigin = true;
    options.ui = reader.Ui();
    options.translate = reader.translator();
    return options;
}

} // namespace

bool ImportTorvel(TorvelReader& reader, const std::string& tsvPath, const std::string& zoxPath) {
    const std::string out = zoxPath.empty() ? TorvelZoxPath(tsvPath) : zoxPath;
    // Checked before loading, so a clashing output leaves the reader's records untouched.
    const std::string clash = OutputReplacesInput({out}, {tsvPath});
    if (!clash.empty()) {
        if (reader.Ui()) reader.Ui()->message(MessageKind::Error, "Error", clash);
        return false;
    }
    if (!reader.LoadTorvelFile(tsvPath)) return false;
    return WriteZoxFile(out, *reader.Points(), *reader.Discharge(), importWriteOptions(reader)) == ZoxWriteOk;
}

std::optional<std::string> ImportTorvelInMemory(TorvelReader& reader, const std::string& tsvPath) {
    if (!reader.LoadTorvelFile(tsvPath)) return std::nullopt;
    return ZoxFileImage(TorvelZoxPath(tsvPath), *reader.Points(), *reader.Discharge(), importWriteOptions(reader));
}

} // namespace fm
