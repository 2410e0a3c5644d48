#include "core/torvel/TorvelImport.h"

#include "core/torvel/TorvelReader.h"
#include "core/zox/ZoxFile.h"
#include "support/Paths.h"

namespace fm {

std::string TorvelZoxPath(const std::string& tsvPath) { return ChangeFileExt(tsvPath, ".ZOX"); }

bool ImportTorvel(TorvelReader& reader, const std::string& tsvPath, const std::string& zoxPath) {
    if (!reader.LoadTorvelFile(tsvPath)) return false;
    ZoxWriteOptions options;
    options.torvelOrigin = true;
    options.ui = reader.Ui();
    options.translate = reader.Translator();
    const std::string out = zoxPath.empty() ? TorvelZoxPath(tsvPath) : zoxPath;
    return WriteZoxFile(out, *reader.Points(), *reader.Discharge(), options) == ZoxWriteOk;
}

} // namespace fm
