/*
 * Gathers every path the measurement on show is made of and passes them, with an export's output
 * paths, to OutputReplacesInput. That function makes the comparison and returns the text for a
 * clash.
 */
#include "core/workspace/OutputGuard.h"

#include "core/tarvo/TarvoMeasurement.h"
#include "core/torvel/TorvelImport.h"
#include "core/workspace/Workspace.h"
#include "support/AtomicFile.h"

namespace fm {

std::vector<std::string> MeasurementFiles(const Workspace& ws) {
    std::vector<std::string> files;
    auto add = [&files](const std::string& path) {
        if (!path.empty()) files.push_back(path);
    };
    add(ws.SelectedPath);
    add(ws.ConfigFilePath);
    add(ws.VerticalsFilePath);
    // Both vertical data file names are derived from the configuration path whether or not the
    // files exist, so an export cannot take the name of either.
    if (!ws.ConfigFilePath.empty()) {
        add(TarvoVerticalsPath(ws.ConfigFilePath, false));
        add(TarvoVerticalsPath(ws.ConfigFilePath, true));
    }
    add(ws.ZoxFilePath);
    // An import read in memory: the .ZOX the window reads it from is still this measurement's.
    if (TraitsOf(ws.origin).torvelImport) add(TorvelZoxPath(ws.SelectedPath));
    // The side settings file is set only once a measurement has been opened; until then the
    // optional is empty and adds nothing.
    if (ws.MeasurementSettings) add(ws.MeasurementSettings->path());
    add(ws.ProgramSettings.path());
    return files;
}

std::string OutputReplacesMeasurement(const Workspace& workspace, const std::vector<std::string>& outputs) {
    return OutputReplacesInput(outputs, MeasurementFiles(workspace));
}

} // namespace fm
