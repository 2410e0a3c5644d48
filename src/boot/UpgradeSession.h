#pragma once
// The upgrader window without its widgets: its settings file, the port setting, the image choice
// and its "_V" check, the busy and critical states, the close guard and the success rule. The
// window binds its controls to this and drives the link event by event (BeginStart, then pump
// turns); the headless mode of zox_upgrade waits in Start.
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

inline constexpr const char* kUpgradeSettingsFileName = "ZOX_Upgrade.INI";
inline constexpr const char* kUpgradePortErrorText =
    "Error setting up the serial port.\nThe port does not exist or is already in use.";
inline constexpr const char* kUpgradeCloseGuardText =
    "Stopping the program while upgrading might corrupt the the \nfirmware, and your device might not "
    "recover from this.\n ARE YOU SURE YOU WANT TO STOP ?";

class UpgradeSession {
public:
    UpgradeSession(SerialPort& port, SerialClock& clock, UserInterface& ui);

    TBootLink& link() { return link_; }

    // The program's own settings file, ZOX_Upgrade.INI: beside a portable program when that folder
    // is writable, else (always when installed) in $XDG_CONFIG_HOME/flowmere/ (~/.config/flowmere/;
    // support/DataFiles.h). An explicit path wins.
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

    // "Start" for an event-driven front end: checks the file, then begins the upgrade and returns
    // at once; the caller turns the link's pump until onFinished. False when the start was
    // refused or an upgrade already runs (then nothing happens at all).
    bool BeginStart();
    // The end of an upgrade begun by BeginStart: after the success box (when this run reached
    // 100 %), with Cancel enabled and the busy mark cleared.
    std::function<void(bool success)> onFinished;
    // "Start", waiting until the upgrade has ended. True when this run reached 100 %.
    bool Start();
    // The program closes during an upgrade: the link stops where it stands, the port is closed.
    void Abandon();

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
    bool lastSuccess_ = false;
};

} // namespace fm
