#pragma once
namespace fm {
// Version of the Flowmere core, shown by --version and the about box.
const char* coreVersion();
} // namespace fm
