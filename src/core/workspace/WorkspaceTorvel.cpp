// Where a Torvel import on show is written back in the Torvel layout.
#include "core/workspace/Workspace.h"
#include "support/Paths.h"

namespace fm {

std::string Workspace::RecalcTorvelPath() const {
    return ZoxFilePath.empty() ? std::string() : ChangeFileExt(ZoxFilePath, "_recalc.tsv");
}

} // namespace fm
