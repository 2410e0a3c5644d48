// The Torvel branch of the opening flow: import the TSV file into the point records, write them as
// a ZOX file beside it and load that file like any ZOX measurement.
#include "core/torvel/TorvelImport.h"
#include "core/torvel/TorvelReader.h"
#include "core/workspace/Workspace.h"
#include "support/Paths.h"

namespace fm {

OpenResult Workspace::OpenTorvel(const std::string& path) {
    torvel = std::make_unique<TorvelReader>(&discharge, &point.result, &point, &ui,
                                            [this](const std::string& key, const std::string& text) {
                                                return Translate(key.c_str(), text.c_str());
                                            });
    // Only the last extension is replaced (a.b.tsv -> a.b.ZOX); the file is replaced atomically and
    // nothing is written when the import fails.
    const std::string zoxPath = TorvelZoxPath(path);
    if (!ImportTorvel(*torvel, path, zoxPath)) return OpenResult::Failed; // the reader showed why
    SelectedFileName = torvel->FileName();
    pages.verticalChartPage = "Velocities";
    pages.exportTextfile = false;
    origin = Origin::TorvelImport;
    caption = zoxPath;
    return LoadPointFile(zoxPath);
}

std::string Workspace::RecalcTorvelPath() const {
    return ZoxFilePath.empty() ? std::string() : ChangeFileExt(ZoxFilePath, "_recalc.tsv");
}

} // namespace fm
