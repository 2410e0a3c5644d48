#pragma once
// Tools > "ZOX Firmware &Upgrade": after the warning (OK/Cancel), the firmware upgrader
// zox_upgrade is started from Flowmere's own folder as a process of its own, without arguments
// and without waiting for it; a missing one is reported with its full path.
#include <string>

namespace fm::app {

class MainWindow;

inline constexpr const char* kUpgraderProgramName = "zox_upgrade";

// The folder searched for the upgrader: Flowmere's own, unless a test names another (with the
// trailing '/').
std::string& UpgraderFolderOverride();

// The full path of the upgrader the command starts.
std::string UpgraderProgramPath();

void StartZoxFirmwareUpgrade(MainWindow& window);

} // namespace fm::app
