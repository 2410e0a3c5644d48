// Where a Torvel import on show is written back in the Torvel layout.
#include "core/workspace/Workspace.h"
#include "support/Paths.h"

namespace fm {

std::string Workspace::RecalcTorvelPath() const {
    if (!ZoxFilePath.empty()) return ChangeFileExt(ZoxFilePath, "_recalc.tsv");
    // An import read in memory: beside the Torvel file, where its .ZOX would be.
    return TraitsOf(origin).torvelImport ? ChangeFileExt(SelectedPath, "_recalc.tsv") : std::string();
}

} // namespace fm
