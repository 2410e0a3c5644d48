#include "core/Version.h"
namespace fm {
const char* coreVersion() { return "0.1.0"; }
} // namespace fm
