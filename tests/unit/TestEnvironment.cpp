// The unit tests must not see data files of an installed Flowmere or of the user's own data folder
// (a DEFAULT.LNG there would turn recording off): the XDG data folders point nowhere unless a test
// sets them.
#include <cstdlib>

namespace {
const bool hermeticDataFolders = [] {
    ::setenv("XDG_DATA_HOME", "/nonexistent/flowmere-unit-tests/data-home", 1);
    ::setenv("XDG_DATA_DIRS", "/nonexistent/flowmere-unit-tests/data-dirs", 1);
    return true;
}();
} // namespace
