// The Torvel branch of the opening flow: import the TSV file into the point records, write them as
// a ZOX file beside it and load that file like any ZOX measurement.
#include "core/torvel/TorvelReader.h"
#include "core/workspace/Workspace.h"
#include "core/zox/ZoxFile.h"
#include "support/Paths.h"
#include "support/UserInterface.h"

namespace fm {

bool Workspace::ImportTorvel(const std::string& path) {
    torvel = std::make_unique<TorvelReader>(&discharge, &point.result, &point, &ui);
    if (!torvel->LoadTorvelFile(path)) return false; // the reader showed why
    SelectedFileName = torvel->FileName();
    pages.verticalChartPage = "Velocities";
    pages.exportTextfile = false;
    measurementKind = MeasurementKind::Point;
    pointSource = PointSource::TorvelImport;
    return true;
}

OpenResult Workspace::OpenTorvel(const std::string& path) {
    if (!ImportTorvel(path)) return OpenResult::Failed;
    // Only the last extension is replaced: a.b.tsv -> a.b.ZOX. The writer goes through a temporary
    // file, so a failure leaves no truncated measurement.
    const std::string zoxPath = ChangeFileExt(path, ".ZOX");
    ZoxWriteOptions o;
    o.torvelOrigin = true;
    o.ui = &ui;
    o.translate = [this](const std::string& key, const std::string& text) {
        return Translate(key.c_str(), text.c_str());
    };
    if (WriteZoxFile(zoxPath, point, discharge, o) != ZoxWriteOk) return OpenResult::Failed;
    caption = zoxPath;
    return LoadPointFile(zoxPath);
}

std::string Workspace::RecalcTorvelPath() const {
    return ZoxFilePath.empty() ? std::string() : ChangeFileExt(ZoxFilePath, "_recalc.tsv");
}

} // namespace fm
