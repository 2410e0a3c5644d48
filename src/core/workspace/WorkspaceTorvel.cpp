// The Torvel branch of the opening flow.
#include "core/workspace/Workspace.h"
#include "support/UserInterface.h"

namespace fm {

bool Workspace::ImportTorvel(const std::string& path) {
    ui.message(MessageKind::Error, "Error", "Torvel import is not available in this build: " + path);
    return false;
}

} // namespace fm
