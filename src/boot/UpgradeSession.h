#pragma once
// The upgrader window without its widgets: its settings file, the port setting, the image choice
// and its "_V" check, the busy and critical states, the close guard and the success rule. The
// window binds its controls to this; the headless mode of zox_upgrade drives it directly.
//
// Texts handed to UserInterface are UTF-8.
#include <functional>
#include <string>
#include <vector>

#include "boot/BootLink.h"
#include "support/IniFile.h"
#include "support/SerialClock.h"
#include "support/SerialPort.h"
#include "support/UserInterface.h"

namespace fm {

inline constexpr const char* kUpgradeCloseGuardText =
    "Stopping the program while upgrading might corrupt the the \nfirmware, and your device might not "
    "recover from this.\n ARE YOU SURE YOU WANT TO STOP ?";

class UpgradeSession {
public:
    UpgradeSession(SerialPort& port, SerialClock& clock, UserInterface& ui);

    TBootLink& link() { return link_; }

    // The program's own settings file: the program path with its extension replaced by ".INI",
    // beside the program when that folder is writable, else in $XDG_CONFIG_HOME/flowmere/.
    // An explicit path wins.
    static std::string SettingsPath(const std::string& programPath, const std::string& explicitPath = {});

    // [Settings] Comport, default "COM1".
    void LoadSettings(IniFile& settings);
    bool StoreSettings(IniFile& settings) const;
    std::string PortName;

    // Port list changed (or start of the program): the port is closed and named anew. A name
    // that is not among the ports gives the error box; PortName then shows the first port.
    bool SetPort(const std::string& name, const std::vector<std::string>& ports);

    // The file dialog's choice: the only way the image path is set.
    void ChooseFile(const std::string& path) { ImagePath = path; }
    std::string ImagePath;
    // Text of the file field: the directory part cut to (width / 6) - length of the name - 3
    // characters, then " .../", then the file name.
    static std::string ShortenedFileText(const std::string& path, int fieldWidthPixels);

    // "Start": checks the file, then runs the upgrade. Returns true when this run reached 100 %.
    // Does nothing (false) while an upgrade runs.
    bool Start();

    // Close requested: true when the program may end (asks first while the flash is written).
    bool CloseRequested();

    bool Busy() const { return busy_; }
    // The state the hidden Cancel button carries: enabled = closing is free.
    bool CancelEnabled() const { return cancelEnabled_; }
    std::function<void(bool enabled)> onCancelEnabled;

private:
    void setCancelEnabled(bool enabled);

    SerialPort& port_;
    UserInterface& ui_;
    TBootLink link_;
    bool busy_ = false;
    bool cancelEnabled_ = true;
};

} // namespace fm
